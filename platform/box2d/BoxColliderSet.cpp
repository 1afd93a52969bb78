#include "platform/box2d/BoxColliderSet.h"

#include "platform/box2d/PlaneMapping.h"  // Required for: toPlane, toBoxAngle

#include <box2d/b2_collision.h>      // Required for: b2RayCastInput, b2RayCastOutput
#include <box2d/b2_polygon_shape.h>  // Required for: b2PolygonShape

#include <cmath>

namespace engine::box2d {

namespace {
// World units within which a point counts as touching a box. Box2D's polygon ray cast ignores a shape
// that contains the ray's origin, and float rounding decides for points on a face; growing every box by
// this much and testing containment first makes such rays report the box at distance 0.
constexpr float kTouchTolerance = 1e-5f;

LayerMask maskOfLayer(int layer) {
    return layer >= 0 && layer < 32 ? layerBit(layer) : LayerMask{0};
}

}  // namespace

std::uint32_t BoxColliderSet::create(void* owner, int layer, Vec3 localCenter, Vec3 size) {
    const auto acquired = ids_.acquire();
    if (!acquired) return 0;
    const std::size_t slot = acquired->slot;
    if (slot == boxes_.size()) {
        boxes_.emplace_back();
        bounds_.emplace_back();
    }
    Box& box = boxes_[slot];
    box = Box{};
    box.owner = owner;
    box.localCenter = toPlane(localCenter);
    box.size = toPlane(size);
    box.layer = maskOfLayer(layer);
    box.finiteShape = box.localCenter.IsValid() && box.size.IsValid();
    reshape(slot, box.scale);
    place(slot, b2Vec2(0, 0), 0);
    refreshLayers(slot);
    return acquired->id;
}

void BoxColliderSet::setPose(std::uint32_t id, Vec3 worldPosition, float yawDegrees, Vec3 worldScale) {
    const auto slot = ids_.slotOf(id);
    if (!slot) return;
    Box& box = boxes_[*slot];
    const b2Vec2 position = toPlane(worldPosition);
    const b2Vec2 scale = toPlane(worldScale);
    const bool finite = position.IsValid() && std::isfinite(yawDegrees) && scale.IsValid();
    if (box.placed != finite) {
        box.placed = finite;
        refreshLayers(*slot);
    }
    if (!finite) return;
    if (scale != box.scale) reshape(*slot, scale);
    place(*slot, position, toBoxAngle(yawDegrees));
}

void BoxColliderSet::setEnabled(std::uint32_t id, bool enabled) {
    const auto slot = ids_.slotOf(id);
    if (!slot) return;
    boxes_[*slot].enabled = enabled;
    refreshLayers(*slot);
}

void BoxColliderSet::setLayer(std::uint32_t id, int layer) {
    const auto slot = ids_.slotOf(id);
    if (!slot) return;
    boxes_[*slot].layer = maskOfLayer(layer);
    refreshLayers(*slot);
}

void BoxColliderSet::destroy(std::uint32_t id) {
    const auto slot = ids_.release(id);
    if (!slot) return;
    boxes_[*slot] = Box{};
    bounds_[*slot] = Bounds{};
}

std::optional<BoxColliderSet::RayHit> BoxColliderSet::castRay(b2Vec2 origin, b2Vec2 direction,
                                                              float maxDistance, LayerMask mask) const {
    std::optional<RayHit> nearest;
    float reach = maxDistance;
    for (std::size_t slot = 0; slot < bounds_.size(); ++slot) {
        const Bounds& b = bounds_[slot];
        if ((b.layers & mask) == 0) continue;
        // Where the ray passes the bounding circle: `along` to its centre's foot, `aside` off it.
        const b2Vec2 toCentre = b.centre - origin;
        const float along = b2Dot(toCentre, direction);
        const float aside = b2Cross(direction, toCentre);
        if (aside * aside > b.radius * b.radius || along + b.radius < 0 || along - b.radius > reach) continue;
        const Box& box = boxes_[slot];
        if (contains(box, origin)) return RayHit{box.owner, 0};
        // A segment just long enough to leave this box keeps Box2D's fraction precise and finite.
        const auto distance = entryDistance(box, origin, direction, std::min(reach, along + b.radius));
        if (distance) {
            reach = *distance;
            nearest = RayHit{box.owner, *distance};
        }
    }
    return nearest;
}

void BoxColliderSet::reshape(std::size_t slot, b2Vec2 scale) {
    Box& box = boxes_[slot];
    box.scale = scale;
    box.halfExtents = b2Vec2(std::abs(box.size.x * scale.x) * 0.5f + kTouchTolerance,
                             std::abs(box.size.y * scale.y) * 0.5f + kTouchTolerance);
    bounds_[slot].radius = box.halfExtents.Length();
}

void BoxColliderSet::place(std::size_t slot, b2Vec2 position, float boxAngle) {
    Box& box = boxes_[slot];
    box.placement.q.Set(boxAngle);
    const b2Vec2 offset(box.localCenter.x * box.scale.x, box.localCenter.y * box.scale.y);
    box.placement.p = position + b2Mul(box.placement.q, offset);
    bounds_[slot].centre = box.placement.p;
}

void BoxColliderSet::refreshLayers(std::size_t slot) {
    const Box& box = boxes_[slot];
    bounds_[slot].layers = box.enabled && box.finiteShape && box.placed ? box.layer : LayerMask{0};
}

bool BoxColliderSet::contains(const Box& box, b2Vec2 point) const {
    const b2Vec2 local = b2MulT(box.placement, point);
    return std::abs(local.x) <= box.halfExtents.x && std::abs(local.y) <= box.halfExtents.y;
}

std::optional<float> BoxColliderSet::entryDistance(const Box& box, b2Vec2 origin, b2Vec2 direction,
                                                   float length) const {
    // Built here, for the few boxes a ray gets near: cheaper than keeping a polygon per box up to date.
    b2PolygonShape shape;
    shape.SetAsBox(box.halfExtents.x, box.halfExtents.y);
    const b2RayCastInput input{origin, origin + length * direction, 1.0f};
    b2RayCastOutput output;
    if (!shape.RayCast(&output, input, box.placement, 0)) return std::nullopt;
    return output.fraction * length;
}

}  // namespace engine::box2d
