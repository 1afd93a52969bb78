/*
 * Carries poses both ways between scene objects and the physics world. Components create their
 * collider or body in the world and register here; a ray test or a step then first brings the
 * colliders up to date, comparing stored version numbers and sending only what differs. A step
 * also pushes the poses of bodies that something else moved, advances the world and writes the new
 * yaws back. Colliders remember their parent's transform and look its frame up each time, since
 * frames move in memory as their list changes.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Heading.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Measured from +z towards +x, within -180 to 180: a forward of (1, 0, 0) gives 90, (-1, 0, 0)
// gives -90.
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
    Transform& transform = collider.transform();
    transform.watch();
    joinFrame(collider, transform.parent());
    place(collider, frameOf(collider.frame_));
}

void PhysicsSystem::remove(BoxCollider& collider) {
    std::erase(colliders_, &collider);
    leaveFrame(collider);
    collider.transform().unwatch();
}

void PhysicsSystem::add(RigidBody& body) {
    bodies_.push_back(&body);
}

void PhysicsSystem::remove(RigidBody& body) {
    std::erase(bodies_, &body);
}

PhysicsSystem::Frame* PhysicsSystem::frameOf(const Transform* parent) {
    if (!parent) return nullptr;
    auto found = std::find_if(frames_.begin(), frames_.end(),
                              [parent](const Frame& frame) { return frame.transform == parent; });
    return found == frames_.end() ? nullptr : &*found;
}

void PhysicsSystem::joinFrame(BoxCollider& collider, const Transform* parent) {
    collider.frame_ = parent;
    if (!parent) return;
    Frame* frame = frameOf(parent);
    if (!frame) {
        Frame added;
        added.transform = parent;
        added.id = world_->createFrame();
        frames_.push_back(std::move(added));
        frame = &frames_.back();
        // Synced while it still has no members, so this only settles the frame's pose and
        // flatness; the caller places the collider afterwards.
        syncFrame(*frame);
    }
    frame->members.push_back(&collider);
}

void PhysicsSystem::leaveFrame(BoxCollider& collider) {
    Frame* frame = frameOf(collider.frame_);
    collider.frame_ = nullptr;
    if (!frame) return;
    std::erase(frame->members, &collider);
    if (collider.placedByWorldPose_) --frame->worldPlaced;
    collider.placedByWorldPose_ = false;
    if (!frame->members.empty()) return;
    world_->destroyFrame(frame->id);
    frames_.erase(frames_.begin() + (frame - frames_.data()));
}

// In its parent's frame when both keep it flat on the plane, else by its world pose.
void PhysicsSystem::place(BoxCollider& collider, Frame* frame) {
    const Transform& transform = collider.transform();
    const bool inFrame = frame && frame->flat && turnsOnlyAboutUp(transform.localRotation());
    const bool byWorldPose = frame && !inFrame;
    // Without a frame byWorldPose is false, and so is the flag, which leaveFrame cleared; a null
    // frame is therefore never dereferenced here.
    if (byWorldPose != collider.placedByWorldPose_) {
        frame->worldPlaced += byWorldPose ? 1 : -1;
        collider.placedByWorldPose_ = byWorldPose;
    }
    // The frame goes first: the world keeps a pose's numbers when a collider changes frame, so the
    // pose that fits the new frame must follow.
    world_->setColliderFrame(collider.id_, inFrame ? frame->id : 0);
    if (byWorldPose) {
        world_->setColliderPose(collider.id_, transform.position(), headingOf(transform.rotation()),
                                transform.lossyScale());
    } else {
        // With no parent the local pose is the world pose, so this branch also serves colliders in
        // frame 0.
        world_->setColliderPose(collider.id_, transform.localPosition(), headingOf(transform.localRotation()),
                                transform.localScale());
    }
    collider.syncedLocalVersion_ = transform.localVersion();
}

void PhysicsSystem::syncFrame(Frame& frame) {
    const std::uint64_t version = frame.transform->worldVersion();
    if (version == frame.syncedVersion) return;
    frame.syncedVersion = version;
    const Quat turn = frame.transform->rotation();
    const Vec3 scale = frame.transform->lossyScale();
    // The world takes one scale for both axes in the plane: (2, 1, 2) passes as 2, while (2, 1, 3)
    // sends every member to its world pose.
    const bool flat = turnsOnlyAboutUp(turn) && scale.x == scale.z && scale.x > 0.0f;
    // Sent before members are placed, because the world's copy of the pose was not kept up while
    // the frame was not flat.
    if (flat) world_->setFramePose(frame.id, frame.transform->position(), headingOf(turn), scale.x);
    if (flat != frame.flat) {
        frame.flat = flat;
        for (BoxCollider* member : frame.members) place(*member, &frame);
    } else if (frame.worldPlaced > 0) {
        // Members placed by world pose do not follow the frame inside the world, so each move of
        // the frame sends them again; the others need nothing.
        for (BoxCollider* member : frame.members)
            if (member->placedByWorldPose_) place(*member, &frame);
    }
}

void PhysicsSystem::syncCollider(BoxCollider& collider) {
    const Transform& transform = collider.transform();
    // Checked before the local version, because a new parent changes what the pose is relative to
    // even if its numbers stay the same.
    if (transform.parent() != collider.frame_) {
        leaveFrame(collider);
        joinFrame(collider, transform.parent());
        place(collider, frameOf(collider.frame_));
    } else if (transform.localVersion() != collider.syncedLocalVersion_) {
        place(collider, frameOf(collider.frame_));
    }
    const int layer = collider.gameObject().layer();
    if (layer != collider.syncedLayer_) {
        world_->setColliderLayer(collider.id_, layer);
        collider.syncedLayer_ = layer;
    }
}

// Walks the colliders only when one of their transforms or some layer changed; the frames, a few, are
// asked every time.
void PhysicsSystem::syncColliders() {
    const std::uint64_t transformChanges = Transform::watchedChanges();
    const std::uint64_t layerChanges = GameObject::layerChanges();
    if (transformChanges != seenTransformChanges_ || layerChanges != seenLayerChanges_) {
        seenTransformChanges_ = transformChanges;
        seenLayerChanges_ = layerChanges;
        for (BoxCollider* collider : colliders_) syncCollider(*collider);
    }
    // Comes after the colliders, which may have been placed with an outdated flatness: if that
    // flips here, syncFrame places all the members again.
    for (Frame& frame : frames_) syncFrame(frame);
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
        // A version other than the one stored after the last write-back means something else moved
        // the object; only then does the world need its pose.
        if (transform.worldVersion() != body->writtenVersion_) {
            world_->setBodyPose(body->id_, transform.position(), yawDegreesOf(transform.rotation()));
        }
    }
    world_->step(seconds);
    for (RigidBody* body : bodies_) {
        Transform& transform = body->transform();
        const Vec3 euler = transform.eulerAngles();
        transform.setEulerAngles({euler.x, world_->bodyYawDegrees(body->id_), euler.z});
        // Read after the write: taken earlier, it would make the step's own change look like an
        // outside move next time.
        body->writtenVersion_ = transform.worldVersion();
    }
}

// --- components ------------------------------------------------------------------------------------

void BoxCollider::awake() {
    PhysicsWorld& world = engine().physics().world();
    // Centre and size are read only here, so later changes to them do not reach the world. The id
    // must exist before add(), which places the collider at once.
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

// Each enabling makes a new body, at rest and with the field values of this moment; the spin from
// before a disable is gone.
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
