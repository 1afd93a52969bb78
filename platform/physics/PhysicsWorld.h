#pragma once
// Rigid-body physics with ray tests, as the game needs it: the level is a plane (the world's x-z plane),
// bullets fly at one height, and everything turns about the vertical axis only.
//
// Colliders are boxes that only ray tests see: they never collide with anything and never move by
// themselves; the engine places them whenever their owner's transform changed. A box is tested as a
// prism standing on the plane: its height (the y parts of centre, size and scale) and the ray's height
// take no part in a test.
//
// Bodies only spin: no gravity, no contacts, no linear motion; a body stays where it is put. A body's
// spin changes by torque impulses and decays by its angular drag at every step.
//
// A collider sits in a frame: the world itself (frame 0) or a frame of reference that moves as one,
// like a ring and the pieces on it. A collider's pose is given relative to its frame, so a turning ring
// is one new frame pose, not one new pose per piece, and a ray is tested against the ring's boxes in
// the ring's own frame, where they never move.
//
// Ids are never 0; 0 and ids of destroyed colliders, frames or bodies are ignored by every call
// (queries on them answer 0). All calls are made from the engine's main thread.
#include "platform/base/Math.h"        // Required for: Vec3, LayerMask
#include "platform/physics/Heading.h"  // Required for: Heading

#include <cstdint>
#include <memory>

namespace engine {

struct RaycastHit {
    Vec3 point;                // world point where the ray met the box, at the ray origin's height
    float distance = 0;        // world units from the origin, measured in the plane; 0 when it started inside
    void* collider = nullptr;  // owner tag given when the collider was created
};

struct BodySettings {
    float mass = 1;     // kilograms; kept for completeness: a body that only spins never uses it
    float inertia = 1;  // moment of inertia about the vertical axis; <= 0 or not finite: never turns
    float angularDrag =
        0.05f;  // per second: every step of h seconds multiplies the spin by 1 / (1 + h * drag)
};

class PhysicsWorld {
  public:
    using ColliderId = std::uint32_t;
    using FrameId = std::uint32_t;
    using BodyId = std::uint32_t;

    virtual ~PhysicsWorld() = default;

    // Box collider with its centre and size in the owner's local space. Until the first pose it stands at
    // the origin, unturned, at unit scale. A layer outside 0..31 puts it on no layer: no mask sees it.
    virtual ColliderId createBoxCollider(void* owner, int layer, Vec3 localCenter, Vec3 size) = 0;
    // The owner's position, yaw in degrees and scale in the collider's frame (in the world frame: world
    // position, yaw and world scale); a negative scale mirrors the centre. A pose with a value that is
    // not finite leaves the collider out of ray tests until a finite one comes.
    virtual void setColliderPose(ColliderId, Vec3 position, float yawDegrees, Vec3 scale) = 0;
    // The same with the yaw as its sine and cosine (a unit vector).
    virtual void setColliderPose(ColliderId, Vec3 position, Heading heading, Vec3 scale) = 0;
    // Moves the collider into a frame (0: the world), keeping its pose's numbers: give it its pose in the
    // new frame next. An unknown frame puts it in the world frame.
    virtual void setColliderFrame(ColliderId, FrameId frame) = 0;
    virtual void setColliderEnabled(ColliderId, bool enabled) = 0;  // disabled colliders are never hit
    virtual void setColliderLayer(ColliderId, int layer) = 0;
    virtual void destroyCollider(ColliderId) = 0;

    // A frame at the world's origin, unturned, at unit scale.
    virtual FrameId createFrame() = 0;
    // Where the frame's origin is, how it is turned, and one scale for both of its axes in the plane.
    // A pose with a value that is not finite, or a scale that is not above 0, leaves its colliders out of
    // ray tests until a good one comes.
    virtual void setFramePose(FrameId, Vec3 worldPosition, Heading heading, float scale) = 0;
    // The frame's colliders go back to the world frame, with the poses they had in it.
    virtual void destroyFrame(FrameId) = 0;

    // Body that only turns about the vertical axis, starting at rest.
    virtual BodyId createBody(const BodySettings&, Vec3 worldPosition, float yawDegrees) = 0;
    virtual void setBodyPose(BodyId, Vec3 worldPosition, float yawDegrees) = 0;  // keeps the spin
    // Instant change of angular momentum: the yaw rate grows by torque.y / inertia radians per second.
    // The spin is capped at a quarter turn per step (4500 degrees per second at 0.02 s steps).
    virtual void applyTorqueImpulse(BodyId, Vec3 torque) = 0;
    virtual Vec3 bodyPosition(BodyId) const = 0;         // where it was put: a body never moves by itself
    virtual float bodyYawDegrees(BodyId) const = 0;      // in [0, 360)
    virtual float bodyYawRateDegrees(BodyId) const = 0;  // degrees per second, growing yaw positive
    virtual void setBodySettings(BodyId, const BodySettings&) = 0;  // keeps the spin
    virtual void destroyBody(BodyId) = 0;

    // One fixed step (the engine calls it every 0.02 s); a step that is not a positive finite time is
    // skipped.
    virtual void step(float seconds) = 0;

    // Nearest enabled collider on a layer of `mask` along the ray from `origin` up to `maxDistance`.
    // `direction` is taken as a unit vector in the plane: its y is ignored, so a vertical direction (one
    // whose part in the plane is shorter than 1.2e-7) hits nothing. A ray that starts inside or touching a
    // box (within 1e-5 units, of its frame's scale) hits it at distance 0. A negative or NaN distance, or a
    // non-finite origin or direction, hits nothing; an infinite distance has no limit. On a miss `hit` is
    // reset.
    virtual bool raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& hit) = 0;
};

}  // namespace engine
