#pragma once
// Connects scene objects to the physics world: colliders follow their objects' transforms (rings turn
// every frame), rigid bodies write their spin back to their objects after each step, and ray tests
// always see the poses of this moment.
#include "platform/base/Math.h"
#include "platform/core/FrameSystem.h"

#include <memory>
#include <vector>

namespace engine {

class BoxCollider;
class PhysicsWorld;
class RigidBody;

struct PhysicsHit {
    Vec3 point{0.0f};       // world point, at the ray's own height
    float distance = 0.0f;  // from the ray's origin
    BoxCollider* collider = nullptr;
};

class PhysicsSystem : public FrameSystem {
  public:
    explicit PhysicsSystem(std::unique_ptr<PhysicsWorld> world);
    ~PhysicsSystem() override;

    // Nearest collider on a layer of `mask` along the ray, up to maxDistance (the level is a plane: the
    // direction's height is ignored).
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, PhysicsHit& hit);
    void step(float seconds);
    void fixedStep(float seconds) override { step(seconds); }

    PhysicsWorld& world() { return *world_; }

  private:
    friend class BoxCollider;
    friend class RigidBody;

    void add(BoxCollider& collider);
    void remove(BoxCollider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void syncColliders();

    std::unique_ptr<PhysicsWorld> world_;
    std::vector<BoxCollider*> colliders_;
    std::vector<RigidBody*> bodies_;
};

// Yaw in degrees of a rotation: the angle about y of its forward axis.
float yawDegreesOf(const Quat& rotation);

}  // namespace engine
