#include "platform/box2d/SpinBodySet.h"

#include "platform/box2d/PlaneMapping.h"  // Required for: toPlane, toBoxAngle, toYawDegrees

#include <box2d/b2_body.h>  // Required for: b2Body, b2BodyDef, b2MassData

#include <cmath>
#include <numbers>

namespace engine::box2d {

namespace {
// Box2D solves no contacts here, so the solver's iteration counts do not matter; keep them minimal.
constexpr int kVelocityIterations = 1;
constexpr int kPositionIterations = 1;
constexpr float kFullTurn = 2.0f * std::numbers::pi_v<float>;

b2MassData massOf(const BodySettings& settings) {
    b2MassData mass;
    mass.mass = std::isfinite(settings.mass) && settings.mass > 0 ? settings.mass : 1.0f;
    mass.center.SetZero();
    // Box2D gives a body of no inertia no spin at all, which is the clear outcome for a bad value.
    mass.I = std::isfinite(settings.inertia) && settings.inertia > 0 ? settings.inertia : 0.0f;
    return mass;
}

// Box2D's angular damping is the drag: w *= 1 / (1 + h * drag) at every step of h seconds.
float dampingOf(const BodySettings& settings) {
    return std::isfinite(settings.angularDrag) && settings.angularDrag > 0 ? settings.angularDrag : 0.0f;
}
}  // namespace

SpinBodySet::SpinBodySet() : world_(b2Vec2(0, 0)) {
    world_.SetContinuousPhysics(false);  // nothing can tunnel through anything: there are no shapes
}

std::uint32_t SpinBodySet::create(const BodySettings& settings, Vec3 worldPosition, float yawDegrees) {
    const auto acquired = ids_.acquire();
    if (!acquired) return 0;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // A sleeping body would stop dead below Box2D's sleep speed instead of fading by its drag.
    def.allowSleep = false;
    def.angularDamping = dampingOf(settings);
    const b2Vec2 position = toPlane(worldPosition);
    if (position.IsValid()) def.position = position;
    if (std::isfinite(yawDegrees)) def.angle = toBoxAngle(yawDegrees);
    b2Body* body = world_.CreateBody(&def);
    const b2MassData mass = massOf(settings);
    body->SetMassData(&mass);
    if (acquired->slot == slots_.size()) slots_.emplace_back();
    slots_[acquired->slot] = Slot{body, std::isfinite(worldPosition.y) ? worldPosition.y : 0.0f};
    keepAngleSmall(*body);
    return acquired->id;
}

void SpinBodySet::setPose(std::uint32_t id, Vec3 worldPosition, float yawDegrees) {
    const auto slot = ids_.slotOf(id);
    const b2Vec2 position = toPlane(worldPosition);
    if (!slot || !position.IsValid() || !std::isfinite(worldPosition.y) || !std::isfinite(yawDegrees)) return;
    Slot& s = slots_[*slot];
    s.body->SetTransform(position, toBoxAngle(yawDegrees));
    s.height = worldPosition.y;
    keepAngleSmall(*s.body);
}

void SpinBodySet::applyTorqueImpulse(std::uint32_t id, Vec3 torque) {
    b2Body* body = find(id);
    if (!body || !std::isfinite(torque.y)) return;
    // A growing yaw is a negative Box2D angle.
    body->ApplyAngularImpulse(-torque.y, true);
}

Vec3 SpinBodySet::position(std::uint32_t id) const {
    const auto slot = ids_.slotOf(id);
    if (!slot) return Vec3{0};
    const b2Vec2 plane = slots_[*slot].body->GetPosition();
    return Vec3{plane.x, slots_[*slot].height, plane.y};
}

float SpinBodySet::yawDegrees(std::uint32_t id) const {
    const b2Body* body = find(id);
    if (!body) return 0;
    float yaw = std::fmod(toYawDegrees(body->GetAngle()), 360.0f);
    if (yaw < 0) yaw += 360.0f;
    return yaw < 360.0f ? yaw : 0.0f;  // a tiny negative yaw can round up to 360
}

float SpinBodySet::yawRateDegrees(std::uint32_t id) const {
    const b2Body* body = find(id);
    return body ? toYawDegrees(body->GetAngularVelocity()) : 0.0f;
}

void SpinBodySet::setSettings(std::uint32_t id, const BodySettings& settings) {
    b2Body* body = find(id);
    if (!body) return;
    const b2MassData mass = massOf(settings);
    body->SetMassData(&mass);
    body->SetAngularDamping(dampingOf(settings));
}

void SpinBodySet::destroy(std::uint32_t id) {
    const auto slot = ids_.release(id);
    if (!slot) return;
    world_.DestroyBody(slots_[*slot].body);
    slots_[*slot] = Slot{};
}

void SpinBodySet::step(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    world_.Step(seconds, kVelocityIterations, kPositionIterations);
    for (const Slot& s : slots_) {
        if (s.body) keepAngleSmall(*s.body);
    }
}

b2Body* SpinBodySet::find(std::uint32_t id) const {
    const auto slot = ids_.slotOf(id);
    return slot ? slots_[*slot].body : nullptr;
}

// Box2D lets a spinning body's angle grow without end, and a float angle of many turns loses its
// fraction; fold it back into one turn while keeping the spin.
void SpinBodySet::keepAngleSmall(b2Body& body) {
    const float angle = body.GetAngle();
    if (std::abs(angle) <= kFullTurn) return;
    body.SetTransform(body.GetPosition(), std::remainder(angle, kFullTurn));
}

}  // namespace engine::box2d
