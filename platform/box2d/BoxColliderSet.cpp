#include "platform/box2d/BoxColliderSet.h"

#include "platform/box2d/PlaneMapping.h"  // Required for: toPlane, toBoxTurn

#include <box2d/b2_collision.h>      // Required for: b2RayCastInput, b2RayCastOutput
#include <box2d/b2_polygon_shape.h>  // Required for: b2PolygonShape

#include <cmath>
#include <limits>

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
    frames_[0].boxes.push_back(slot);
    reshape(slot, box.scale);
    place(slot, b2Vec2(0, 0), b2Rot(0));
    refreshLayers(slot);
    return acquired->id;
}

void BoxColliderSet::setPose(std::uint32_t id, Vec3 position, b2Rot turn, Vec3 scale) {
    const auto slot = ids_.slotOf(id);
    if (!slot) return;
    Box& box = boxes_[*slot];
    const b2Vec2 planePosition = toPlane(position);
    const b2Vec2 planeScale = toPlane(scale);
    // sin and cos of an angle that is not finite are not finite either.
    const bool finite =
        planePosition.IsValid() && std::isfinite(turn.s) && std::isfinite(turn.c) && planeScale.IsValid();
    if (box.placed != finite) {
        box.placed = finite;
        refreshLayers(*slot);
    }
    if (!finite) return;
    if (planeScale != box.scale) reshape(*slot, planeScale);
    place(*slot, planePosition, turn);
}

void BoxColliderSet::setFrame(std::uint32_t id, std::uint32_t frame) {
    const auto slot = ids_.slotOf(id);
    if (!slot) return;
    const auto frameSlot = frameIds_.slotOf(frame);
    moveToFrame(*slot, frameSlot ? *frameSlot + 1 : 0);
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
    Frame& frame = frames_[boxes_[*slot].frame];
    std::erase(frame.boxes, *slot);
    frame.summaryStale = true;
    boxes_[*slot] = Box{};
    bounds_[*slot] = Bounds{};
}

std::uint32_t BoxColliderSet::createFrame() {
    const auto acquired = frameIds_.acquire();
    if (!acquired) return 0;
    const std::size_t index = acquired->slot + 1;
    if (index == frames_.size()) frames_.emplace_back();
    frames_[index] = Frame{};
    return acquired->id;
}

void BoxColliderSet::setFramePose(std::uint32_t frame, Vec3 worldPosition, Heading heading, float scale) {
    const auto slot = frameIds_.slotOf(frame);
    if (!slot) return;
    Frame& f = frames_[*slot + 1];
    const b2Vec2 position = toPlane(worldPosition);
    f.placed = position.IsValid() && std::isfinite(heading.sine) && std::isfinite(heading.cosine) &&
               std::isfinite(scale) && scale > 0;
    if (!f.placed) return;
    f.placement.p = position;
    f.placement.q = toBoxTurn(heading);
    f.scale = scale;
}

void BoxColliderSet::destroyFrame(std::uint32_t frame) {
    const auto slot = frameIds_.release(frame);
    if (!slot) return;
    const std::vector<std::size_t> boxes = std::move(frames_[*slot + 1].boxes);
    frames_[*slot + 1] = Frame{};
    for (std::size_t box : boxes) {
        boxes_[box].frame = 0;
        frames_[0].boxes.push_back(box);
    }
    frames_[0].summaryStale = true;
}

// The boxes are visited frame by frame, yet the answer is the one a walk in slot order would give: of
// the boxes the ray starts in, the first slot; of boxes met at the same distance, the last slot.
std::optional<BoxColliderSet::RayHit> BoxColliderSet::castRay(b2Vec2 origin, b2Vec2 direction,
                                                              float maxDistance, LayerMask mask) {
    std::optional<RayHit> nearest;
    std::size_t nearestSlot = 0;
    bool startsInside = false;
    float reach = maxDistance;  // world units
    for (std::size_t index = 0; index < frames_.size(); ++index) {
        Frame& frame = frames_[index];
        if (frame.boxes.empty() || !frame.placed) continue;
        if (frame.summaryStale) summarise(frame);
        if ((frame.layers & mask) == 0) continue;
        // The ray in the frame's units; in the world's frame it stays as it is.
        b2Vec2 from = origin;
        b2Vec2 along = direction;
        float frameReach = reach / frame.scale;
        if (index > 0) {
            from = (1.0f / frame.scale) * b2MulT(frame.placement, origin);
            along = b2MulT(frame.placement.q, direction);
            if (passesBy(frame, from, along, frameReach)) continue;
        }
        for (std::size_t slot : frame.boxes) {
            const Bounds& b = bounds_[slot];
            if ((b.layers & mask) == 0) continue;
            // Where the ray passes the bounding circle: `ahead` to its centre's foot, `aside` off it.
            const b2Vec2 toCentre = b.centre - from;
            const float ahead = b2Dot(toCentre, along);
            const float aside = b2Cross(along, toCentre);
            if (aside * aside > b.radius * b.radius || ahead + b.radius < 0 || ahead - b.radius > frameReach)
                continue;
            const Box& box = boxes_[slot];
            if (contains(box, from)) {
                if (!startsInside || slot < nearestSlot) {
                    nearest = RayHit{box.owner, 0};
                    nearestSlot = slot;
                }
                startsInside = true;
                reach = frameReach = 0;  // from now on only boxes around the origin can come in
                continue;
            }
            if (startsInside) continue;
            // A segment just long enough to leave this box keeps Box2D's fraction precise and finite.
            const auto distance = entryDistance(box, from, along, std::min(frameReach, ahead + b.radius));
            if (!distance) continue;
            const float worldDistance = *distance * frame.scale;
            if (nearest && worldDistance == reach && slot < nearestSlot) continue;
            frameReach = *distance;
            reach = worldDistance;
            nearest = RayHit{box.owner, reach};
            nearestSlot = slot;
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
    frames_[box.frame].summaryStale = true;
}

void BoxColliderSet::place(std::size_t slot, b2Vec2 position, b2Rot turn) {
    Box& box = boxes_[slot];
    box.placement.q = turn;
    const b2Vec2 offset(box.localCenter.x * box.scale.x, box.localCenter.y * box.scale.y);
    box.placement.p = position + b2Mul(box.placement.q, offset);
    bounds_[slot].centre = box.placement.p;
    frames_[box.frame].summaryStale = true;
}

void BoxColliderSet::refreshLayers(std::size_t slot) {
    const Box& box = boxes_[slot];
    bounds_[slot].layers = box.enabled && box.finiteShape && box.placed ? box.layer : LayerMask{0};
    frames_[box.frame].summaryStale = true;
}

void BoxColliderSet::moveToFrame(std::size_t slot, std::size_t frame) {
    Box& box = boxes_[slot];
    if (box.frame == frame) return;
    std::erase(frames_[box.frame].boxes, slot);
    frames_[box.frame].summaryStale = true;
    box.frame = frame;
    frames_[frame].boxes.push_back(slot);
    frames_[frame].summaryStale = true;
}

void BoxColliderSet::summarise(Frame& frame) const {
    frame.reach = 0;
    frame.clearing = std::numeric_limits<float>::infinity();
    frame.layers = 0;
    for (std::size_t slot : frame.boxes) {
        const Bounds& b = bounds_[slot];
        if (!b.layers) continue;
        frame.layers |= b.layers;
        frame.reach = std::max(frame.reach, b.centre.Length() + b.radius);
        frame.clearing = std::min(frame.clearing, b.centre.Length() - b.radius);
    }
    frame.clearing = std::max(frame.clearing, 0.0f);
    frame.summaryStale = false;
}

// Whether the ray, in the frame's units, can meet none of the frame's boxes: it passes the circle
// around them all, or it ends before it leaves the clearing that they all stand around (a ray fired
// from a ring's centre and stopped by an inner ring).
bool BoxColliderSet::passesBy(const Frame& frame, b2Vec2 from, b2Vec2 along, float length) {
    const float toOrigin = -b2Dot(from, along);
    const float aside = b2Cross(along, -from);
    if (aside * aside > frame.reach * frame.reach || toOrigin + frame.reach < 0 ||
        toOrigin - frame.reach > length)
        return true;
    const float clearing = frame.clearing * frame.clearing;
    return from.LengthSquared() < clearing && (from + length * along).LengthSquared() < clearing;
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
