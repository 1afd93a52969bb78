// The engine's physics world on Box2D: box colliders that only ray tests see, and bodies that only spin.
#include "platform/box2d/Box2dPhysicsWorld.h"

#include "platform/box2d/BoxColliderSet.h"  // Required for: BoxColliderSet
#include "platform/box2d/PlaneMapping.h"    // Required for: toPlane, toBoxAngle, toBoxTurn
#include "platform/box2d/SpinBodySet.h"     // Required for: SpinBodySet

#include <cmath>

namespace engine {

namespace {

// Neither set hears of the other: step() advances the bodies alone, so a collider that should
// follow a spinning body has to be given the new pose through setColliderPose.
class Box2dPhysicsWorld final : public PhysicsWorld {
  public:
    // A layer outside 0..31 gives the box an empty mask, so no ray meets it until setColliderLayer
    // names a valid one.
    ColliderId createBoxCollider(void* owner, int layer, Vec3 localCenter, Vec3 size) override {
        return colliders_.create(owner, layer, localCenter, size);
    }
    // A position, yaw or scale that is not finite hides the box from rays and keeps its last good
    // pose; the next finite pose brings it back.
    void setColliderPose(ColliderId id, Vec3 position, float yawDegrees, Vec3 scale) override {
        colliders_.setPose(id, position, b2Rot(box2d::toBoxAngle(yawDegrees)), scale);
    }
    void setColliderPose(ColliderId id, Vec3 position, Heading heading, Vec3 scale) override {
        colliders_.setPose(id, position, box2d::toBoxTurn(heading), scale);
    }
    // The box keeps its pose numbers, now read in the new frame's space, so it generally jumps in
    // the world unless a new pose is set. An id that names no live frame puts it in the world's
    // space.
    void setColliderFrame(ColliderId id, FrameId frame) override { colliders_.setFrame(id, frame); }
    void setColliderEnabled(ColliderId id, bool enabled) override { colliders_.setEnabled(id, enabled); }
    void setColliderLayer(ColliderId id, int layer) override { colliders_.setLayer(id, layer); }
    void destroyCollider(ColliderId id) override { colliders_.destroy(id); }

    FrameId createFrame() override { return colliders_.createFrame(); }
    void setFramePose(FrameId id, Vec3 worldPosition, Heading heading, float scale) override {
        colliders_.setFramePose(id, worldPosition, heading, scale);
    }
    // Boxes still in the frame are not destroyed: they pass to the world's space with their pose
    // numbers unchanged.
    void destroyFrame(FrameId id) override { colliders_.destroyFrame(id); }

    BodyId createBody(const BodySettings& settings, Vec3 worldPosition, float yawDegrees) override {
        return bodies_.create(settings, worldPosition, yawDegrees);
    }
    void setBodyPose(BodyId id, Vec3 worldPosition, float yawDegrees) override {
        bodies_.setPose(id, worldPosition, yawDegrees);
    }
    void applyTorqueImpulse(BodyId id, Vec3 torque) override { bodies_.applyTorqueImpulse(id, torque); }
    Vec3 bodyPosition(BodyId id) const override { return bodies_.position(id); }
    float bodyYawDegrees(BodyId id) const override { return bodies_.yawDegrees(id); }
    float bodyYawRateDegrees(BodyId id) const override { return bodies_.yawRateDegrees(id); }
    void setBodySettings(BodyId id, const BodySettings& settings) override {
        bodies_.setSettings(id, settings);
    }
    void destroyBody(BodyId id) override { bodies_.destroy(id); }

    void step(float seconds) override { bodies_.step(seconds); }

    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit) override;

  private:
    box2d::BoxColliderSet colliders_;
    box2d::SpinBodySet bodies_;
};

bool Box2dPhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                RaycastHit& hit) {
    // Cleared before any test, so a miss never leaves the caller with an earlier hit.
    hit = RaycastHit{};
    const b2Vec2 start = box2d::toPlane(origin);
    b2Vec2 along = box2d::toPlane(direction);
    const bool valid = start.IsValid() && along.IsValid() && maxDistance >= 0;  // false for a NaN distance
    // Normalize() answers 0 for a direction too short to turn into a unit vector: a vertical one.
    if (!valid || along.Normalize() == 0.0f) return false;
    // A ray that starts inside a box reports distance 0, which makes the hit point the origin
    // itself.
    const auto found = colliders_.castRay(start, along, maxDistance, mask);
    if (!found) return false;
    // The ray runs flat at the origin's height, and distance is measured in the plane. From (1, 2,
    // 1) along (3, 5, 4) the unit direction is (0.6, 0.8), so a box met at distance 10 gives the
    // point (7, 2, 9).
    hit.point = Vec3{start.x + along.x * found->distance, origin.y, start.y + along.y * found->distance};
    hit.distance = found->distance;
    hit.collider = found->owner;
    return true;
}

}  // namespace

std::unique_ptr<PhysicsWorld> createBox2dPhysicsWorld() {
    return std::make_unique<Box2dPhysicsWorld>();
}

}  // namespace engine
