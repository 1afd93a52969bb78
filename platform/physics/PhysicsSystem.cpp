#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace engine {

float yawDegreesOf(const Quat& rotation) {
    const Vec3 forward = rotation * kWorldForward;
    return glm::degrees(std::atan2(forward.x, forward.z));
}

PhysicsSystem::PhysicsSystem(std::unique_ptr<PhysicsWorld> world) : world_(std::move(world)) {
    colliders_.reserve(256);
}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::add(BoxCollider& collider) {
    colliders_.push_back(&collider);
}

void PhysicsSystem::remove(BoxCollider& collider) {
    std::erase(colliders_, &collider);
}

void PhysicsSystem::add(RigidBody& body) {
    bodies_.push_back(&body);
}

void PhysicsSystem::remove(RigidBody& body) {
    std::erase(bodies_, &body);
}

void PhysicsSystem::syncColliders() {
    for (BoxCollider* collider : colliders_) {
        GameObject& object = collider->gameObject();
        if (!object.activeInHierarchy()) continue;
        if (object.layer() != collider->syncedLayer_) {
            world_->setColliderLayer(collider->id_, object.layer());
            collider->syncedLayer_ = object.layer();
        }
        const Transform& transform = object.transform();
        const std::uint64_t version = transform.worldVersion();
        if (version == collider->syncedVersion_) continue;
        world_->setColliderPose(collider->id_, transform.position(), yawDegreesOf(transform.rotation()),
                                transform.lossyScale());
        collider->syncedVersion_ = version;
    }
}

bool PhysicsSystem::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, PhysicsHit& hit) {
    syncColliders();
    RaycastHit raw;
    if (!world_->raycast(origin, direction, maxDistance, mask, raw)) return false;
    hit.point = raw.point;
    hit.distance = raw.distance;
    hit.collider = static_cast<BoxCollider*>(raw.collider);
    return true;
}

void PhysicsSystem::step(float seconds) {
    syncColliders();
    for (RigidBody* body : bodies_) {
        const Transform& transform = body->transform();
        if (transform.worldVersion() != body->writtenVersion_) {
            world_->setBodyPose(body->id_, transform.position(), yawDegreesOf(transform.rotation()));
        }
    }
    world_->step(seconds);
    for (RigidBody* body : bodies_) {
        Transform& transform = body->transform();
        const Vec3 euler = transform.eulerAngles();
        transform.setEulerAngles({euler.x, world_->bodyYawDegrees(body->id_), euler.z});
        body->writtenVersion_ = transform.worldVersion();
    }
}

// --- components ------------------------------------------------------------------------------------

void BoxCollider::awake() {
    PhysicsWorld& world = engine().physics().world();
    id_ = world.createBoxCollider(this, gameObject().layer(), center, size);
    syncedLayer_ = gameObject().layer();
    created_ = true;
    engine().physics().add(*this);
}

void BoxCollider::onEnable() {
    if (created_) engine().physics().world().setColliderEnabled(id_, true);
}

void BoxCollider::onDisable() {
    if (created_) engine().physics().world().setColliderEnabled(id_, false);
}

void BoxCollider::onDestroy() {
    if (!created_) return;
    engine().physics().remove(*this);
    engine().physics().world().destroyCollider(id_);
    created_ = false;
}

void RigidBody::onEnable() {
    BodySettings settings;
    settings.mass = mass;
    settings.inertia = inertia;
    settings.angularDrag = angularDrag;
    const Transform& t = transform();
    id_ = engine().physics().world().createBody(settings, t.position(), yawDegreesOf(t.rotation()));
    created_ = true;
    engine().physics().add(*this);
}

void RigidBody::onDisable() {
    if (!created_) return;
    engine().physics().remove(*this);
    engine().physics().world().destroyBody(id_);
    created_ = false;
}

void RigidBody::addTorqueImpulse(Vec3 torque) {
    if (created_) engine().physics().world().applyTorqueImpulse(id_, torque);
}

float RigidBody::angularVelocityDegrees() const {
    return created_ ? engine().physics().world().bodyYawRateDegrees(id_) : 0.0f;
}

}  // namespace engine
