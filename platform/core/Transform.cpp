/*
 * Keeps an object's local pose as the source and derives its world pose on demand. A setter writes
 * the local value, bumps the change counters and marks the transform and its subtree dirty; the
 * next world getter runs refreshWorld(), which first brings the ancestors up to date. World
 * setters convert to local values and go through the same local setters. One rule carries it all:
 * below a dirty transform everything is dirty, and above a clean one everything is clean.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint64_t gWorldVersionCounter = 0;   // main loop only
std::uint64_t gWatchedChangeCounter = 0;  // main loop only
}  // namespace

std::uint64_t Transform::watchedChanges() {
    return gWatchedChangeCounter;
}

void Transform::noteLocalChange() {
    // Only this transform's own change counts; children carried along by it keep their
    // localVersion_ and are just marked dirty.
    ++localVersion_;
    if (watchers_ > 0) ++gWatchedChangeCounter;
}

std::vector<Transform*>& Transform::siblings() const {
    return parent_ ? parent_->children_ : gameObject_.scene()->roots();
}

std::size_t Transform::siblingCount() const {
    return siblings().size();
}

int Transform::siblingIndex() const {
    const auto& list = siblings();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::setSiblingIndex(int index) {
    auto& list = siblings();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The transform is already out of the list, so size() is the last slot: moving A to 2 in [A,
    // B, C] leaves [B, C], and A goes in at the end.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::detachFromParent() {
    // The list has to be looked up before parent_ is cleared, since siblings() depends on it.
    auto& list = siblings();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    // isChildOf() also answers true for the transform itself, so this refuses parenting to itself
    // as well as to a descendant, which would close a loop.
    if (newParent == parent_ || (newParent && newParent->isChildOf(*this))) return;
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();
    const bool wasActive = gameObject_.activeInHierarchy();

    detachFromParent();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
    } else {
        gameObject_.scene()->roots().push_back(this);
    }
    noteLocalChange();
    markDirty();
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        // The local scale is the world scale over the parent's: 2 under a parent of 4 becomes 0.5.
        // An axis the parent flattens to about zero takes the world value unchanged.
        const Vec3 parentScale = newParent ? newParent->lossyScale() : Vec3{1.0f};
        auto safeDivide = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        setLocalScale({safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                       safeDivide(worldScale.z, parentScale.z)});
    }
    gameObject_.world().afterReparent(gameObject_, wasActive);
}

void Transform::markDirty() {
    if (dirty_) return;  // a dirty transform's whole subtree is dirty already
    dirty_ = true;
    for (Transform* child : children_) child->markDirty();
}

void Transform::setLocalPosition(Vec3 position) {
    localPosition_ = position;
    noteLocalChange();
    dirty_ = false;  // force the walk even if only the subtree was dirty
    markDirty();
}

void Transform::setLocalRotation(Quat rotation) {
    localRotation_ = glm::normalize(rotation);
    noteLocalChange();
    dirty_ = false;
    markDirty();
}

void Transform::setLocalScale(Vec3 scale) {
    localScale_ = scale;
    noteLocalChange();
    dirty_ = false;
    markDirty();
}

void Transform::refreshWorld() const {
    if (!dirty_) return;
    if (parent_) {
        parent_->refreshWorld();
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
        // A per-axis product, which leaves out the skew a rotated child gets under an unevenly
        // scaled parent; localToWorld_ does carry it.
        worldScale_ = parent_->worldScale_ * localScale_;
        worldPosition_ = Vec3(parent_->localToWorld_ * glm::vec4(localPosition_, 1.0f));
    } else {
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldPosition_ = localPosition_;
    }
    // translate * rotate * scale, composed directly.
    glm::mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.0f);
    localToWorld_ = parent_ ? parent_->localToWorld_ * local : local;
    // One counter serves the whole program, so two recomputations never share a number, even on
    // different transforms.
    worldVersion_ = ++gWorldVersionCounter;
    dirty_ = false;
}

Vec3 Transform::position() const {
    refreshWorld();
    return worldPosition_;
}

Quat Transform::rotation() const {
    refreshWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    refreshWorld();
    return worldScale_;
}

const glm::mat4& Transform::localToWorld() const {
    refreshWorld();
    return localToWorld_;
}

void Transform::setPosition(Vec3 worldPosition) {
    if (!parent_) {
        setLocalPosition(worldPosition);
        return;
    }
    const glm::mat4 inverse = glm::inverse(parent_->localToWorld());
    setLocalPosition(Vec3(inverse * glm::vec4(worldPosition, 1.0f)));
}

void Transform::setRotation(Quat worldRotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

void Transform::setForward(Vec3 direction) {
    const float length = glm::length(direction);
    if (length < 1e-6f) return;
    const Vec3 f = direction / length;
    // Yaw about y, then pitch about x (Euler order z, x, y): forward = (sinY cosX, -sinX, cosY cosX).
    const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f));
    // (1, 0, 0) gives pitch 0 and yaw 90; straight up gives pitch -90 and yaw atan2(0, 0) = 0.
    const float yaw = std::atan2(f.x, f.z);
    setRotation(quatFromEuler({glm::degrees(pitch), glm::degrees(yaw), 0.0f}));
}

}  // namespace engine
