#pragma once
// Connects scene objects to the physics world: colliders follow their objects' transforms (rings turn
// every frame), rigid bodies write their spin back to their objects after each step, and ray tests
// always see the poses of this moment.
//
// A collider whose object has a parent sits in the parent's frame: the world learns the parent's pose
// once, and the collider's pose within it only when that changes. A turning ring thus costs one frame
// pose, and its pieces' world poses are never computed for physics. Only what changed is sent: the
// colliders' transforms are watched, so one compare tells whether any of them moved. Where the frame
// does not keep a collider flat on the plane (a parent or a piece tilted, a parent scaled unevenly),
// the collider is placed by its world pose instead, as often as the frame moves.
#include "platform/base/Math.h"
#include "platform/core/FrameSystem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class BoxCollider;
class PhysicsWorld;
class RigidBody;
class Transform;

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

    // The parent transform of one or more colliders, as a frame of the world.
    struct Frame {
        const Transform* transform = nullptr;
        std::uint32_t id = 0;
        std::uint64_t syncedVersion = 0;
        bool flat = false;    // turns only about the vertical axis, at one scale across the plane
        int worldPlaced = 0;  // members placed by their world pose, which moves with the frame
        std::vector<BoxCollider*> members;
    };

    void add(BoxCollider& collider);
    void remove(BoxCollider& collider);
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void syncColliders();
    void syncCollider(BoxCollider& collider);
    void syncFrame(Frame& frame);
    void place(BoxCollider& collider, Frame* frame);
    void joinFrame(BoxCollider& collider, const Transform* parent);
    void leaveFrame(BoxCollider& collider);
    Frame* frameOf(const Transform* parent);

    std::unique_ptr<PhysicsWorld> world_;
    std::vector<BoxCollider*> colliders_;
    std::vector<Frame> frames_;
    std::vector<RigidBody*> bodies_;
    std::uint64_t seenTransformChanges_ = 0;
    std::uint64_t seenLayerChanges_ = 0;
};

// Yaw in degrees of a rotation: the angle about y of its forward axis.
float yawDegreesOf(const Quat& rotation);

}  // namespace engine
