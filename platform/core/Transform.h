#pragma once
// Position, rotation and scale of a scene object, and its place in the object tree.
// World values are cached and recomputed only after something above them changed.
// Conventions: see Math.h (left-handed, y up, Euler degrees applied z, x, y).
#include "platform/base/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return gameObject_; }

    // --- hierarchy -------------------------------------------------------------------------------
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const { return children_[index]; }
    // Moves under `newParent` (nullptr: the scene root), keeping the world pose when asked to.
    void setParent(Transform* newParent, bool keepWorldPose = true);
    // Makes room for `count` children, so that parenting that many later allocates nothing.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    bool isChildOf(const Transform& ancestor) const;

    // Sibling order decides drawing order (later siblings draw on top) and hit order.
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(siblingCount()) - 1); }

    // --- local pose ------------------------------------------------------------------------------
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat rotation);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale);

    // --- world pose ------------------------------------------------------------------------------
    Vec3 position() const;
    void setPosition(Vec3 worldPosition);
    Quat rotation() const;
    void setRotation(Quat worldRotation);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 lossyScale() const;
    const glm::mat4& localToWorld() const;

    Vec3 forward() const { return rotation() * kWorldForward; }
    Vec3 up() const { return rotation() * kWorldUp; }
    Vec3 right() const { return rotation() * kWorldRight; }
    // Turns the object so that its forward axis points along `direction` (keeping world up as up).
    void setForward(Vec3 direction);

    Vec3 transformPoint(Vec3 localPoint) const { return Vec3(localToWorld() * glm::vec4(localPoint, 1.0f)); }

    // Grows every time the cached world pose is recomputed: a cheap "has it moved" test.
    std::uint64_t worldVersion() const {
        if (dirty_) refreshWorld();
        return worldVersion_;
    }
    // Grows with every change of the local pose or of the parent: "has it moved within its parent",
    // without computing the world pose.
    std::uint64_t localVersion() const { return localVersion_; }

    // A watched transform also counts its changes (local pose, parent) in watchedChanges(), one number
    // for the whole program: whoever keeps copies of some transforms' poses learns with one compare
    // whether any of them changed. Each watch() is undone by one unwatch().
    void watch() { ++watchers_; }
    void unwatch() { --watchers_; }
    static std::uint64_t watchedChanges();

  private:
    friend class World;

    std::size_t siblingCount() const;
    std::vector<Transform*>& siblings() const;
    void markDirty();
    void noteLocalChange();
    void refreshWorld() const;
    void detachFromParent();

    GameObject& gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t localVersion_ = 0;
    int watchers_ = 0;

    mutable bool dirty_ = true;
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable std::uint64_t worldVersion_ = 0;
};

}  // namespace engine
