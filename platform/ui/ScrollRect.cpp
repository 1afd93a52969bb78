/*
 * Moves a content rectangle under a viewport by dragging, gliding and springing back. measure()
 * brings both rectangles into the units of the content's parent, and offsetFor() derives from them
 * the correction that dragging and gliding share. During a drag dragTo() sets the position and
 * lateUpdate() only samples the speed; after it, glide() spends that speed. A drag has to start
 * with beginDrag(), which records the start points dragTo() works from.
 */
#include "platform/ui/ScrollRect.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kRestingSpeed = 1.0f;  // content units per second below which motion stops

Rect toLocal(const RectSpace& space, const Rect& screen) {
    // Converted corners can swap sides under a negative scale, so they are sorted again.
    const Vec2 a = space.toLocal(screen.min());
    const Vec2 b = space.toLocal(screen.max());
    return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
}

// How far an elastic view lets the content be pulled for a pull of `overStretch` (diminishing returns).
float rubberDelta(float overStretch, float viewSize) {
    // The result keeps the pull's sign and stays below the view's size: a pull of 100 in a view of
    // 100 gives about 35.5.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize *
           std::copysign(1.0f, overStretch);
}

// A critically damped spring towards `target` (the mainstream engines' smooth damp).
float smoothDamp(float current, float target, float& speed, float smoothSeconds, float deltaSeconds) {
    // The floor keeps a smoothing time of 0 from dividing by zero.
    const float omega = 2.0f / std::max(smoothSeconds, 0.0001f);
    const float x = omega * deltaSeconds;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float pull = (speed + omega * change) * deltaSeconds;
    speed = (speed - omega * pull) * decay;
    float result = target + (change + pull) * decay;
    if ((target - current > 0.0f) == (result > target)) {  // overshot: settle on the target
        result = target;
        speed = 0.0f;
    }
    return result;
}
}  // namespace

bool ScrollRect::measure(Layout& out) const {
    const RectTransform* view = viewport ? viewport : gameObject().getComponent<RectTransform>();
    if (!content || !view) return false;
    const RectSpace parent = content->parentSpace();
    if (parent.isCollapsed()) return false;  // scaled to nothing: nothing to measure against
    // Both rectangles pass through screen pixels, so the viewport may sit anywhere in the tree and
    // still be compared in the same units.
    out.content = toLocal(parent, content->spaceIn(parent).screenRect());
    out.view = toLocal(parent, view->screenRect());
    return true;
}

Vec2 ScrollRect::offsetFor(Vec2 delta) const {
    Layout layout;
    if (movementType_ == MovementType::Unrestricted || !measure(layout)) return Vec2{0.0f};
    Vec2 low = layout.content.min() + delta;
    Vec2 high = layout.content.max() + delta;
    // Content smaller than the view keeps to the view around its own pivot.
    const Vec2 shortfall = glm::max(layout.view.size() - layout.content.size(), Vec2{0.0f});
    // Content 100 wide in a view of 300 with pivot 0.5 counts as reaching 100 further on each
    // side, so it fills the view exactly and any shift is corrected. With a pivot of 1 it is held
    // to the right or top end instead.
    low -= shortfall * content->pivot();
    high += shortfall * (Vec2{1.0f} - content->pivot());
    Vec2 offset{0.0f};
    const bool moves[2] = {horizontal_, vertical_};
    for (int axis = 0; axis < 2; ++axis) {
        if (!moves[axis]) continue;
        // The padded content is at least as large as the view, so a gap can open at one end only.
        // Content from 20 to 500 in a view from 0 to 300 gives -20.
        if (low[axis] > layout.view.min()[axis]) {
            offset[axis] = layout.view.min()[axis] - low[axis];
        } else if (high[axis] < layout.view.max()[axis]) {
            offset[axis] = layout.view.max()[axis] - high[axis];
        }
    }
    return offset;
}

void ScrollRect::moveContent(Vec2 position) {
    const Vec2 current = content->anchoredPosition();
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    // Writing is skipped when nothing changed; an axis switched off keeps its current position.
    if (position != current) content->setAnchoredPosition(position);
}

Vec2 ScrollRect::normalizedPosition() const {
    Layout layout;
    if (!measure(layout)) return Vec2{0.0f};
    Vec2 result{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float range = layout.content.size()[axis] - layout.view.size()[axis];
        const float shown = layout.view.min()[axis] - layout.content.min()[axis];
        // Content 500 wide in a view of 300 with 50 hidden on the left gives 50 / 200 = 0.25.
        // Content that barely exceeds the view, or is smaller, has no usable range and reports an
        // end instead of dividing.
        result[axis] = range <= 0.001f ? (shown > 0.0f ? 1.0f : 0.0f) : shown / range;
    }
    return result;
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
    Layout layout;
    if (!measure(layout)) return;
    Vec2 anchored = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        const float range = layout.content.size()[axis] - layout.view.size()[axis];
        // The inverse of normalizedPosition(): 0.25 of a range of 200 puts the content's low edge
        // 50 below the view's. The position is not clamped to 0..1, and both axes are written
        // whichever are enabled.
        const float wantedMin = layout.view.min()[axis] - position[axis] * range;
        anchored[axis] += wantedMin - layout.content.min()[axis];
    }
    content->setAnchoredPosition(anchored);
}

void ScrollRect::beginDrag(Vec2 screenPoint) {
    if (!content) return;
    dragging_ = true;
    velocity_ = Vec2{0.0f};
    pointerStart_ = screenPoint;
    contentStart_ = content->anchoredPosition();
    // A copy is iterated, so a handler may add or remove listeners while it runs.
    const std::vector<std::function<void()>> handlers = onBeginDrag;
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
}

void ScrollRect::dragTo(Vec2 screenPoint) {
    if (!dragging_ || !content) return;
    const RectSpace parent = content->parentSpace();
    if (parent.isCollapsed()) return;
    // Measured from the start of the drag rather than the last event, so edge corrections do not
    // add up. At a scale of 2, a move of 10 pixels is 5 units.
    Vec2 position = contentStart_ + (screenPoint - pointerStart_) / parent.scale;
    // The offset first brings the content back to the edge; an elastic view then gives part of the
    // pull back. Pulled 100 past the edge of a view of 100, it rests about 35.5 past it.
    const Vec2 offset = offsetFor(position - content->anchoredPosition());
    position += offset;
    if (movementType_ == MovementType::Elastic) {
        Layout layout;
        measure(layout);
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) position[axis] -= rubberDelta(offset[axis], layout.view.size()[axis]);
        }
    }
    moveContent(position);
}

void ScrollRect::endDrag() {
    // A repeated call does nothing, so listeners hear of each drag's end once. The velocity is
    // kept for glide().
    if (!dragging_) return;
    dragging_ = false;
    const std::vector<std::function<void()>> handlers = onEndDrag;
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
}

void ScrollRect::lateUpdate() {
    const float deltaSeconds = engine().clock().unscaledDeltaTime();
    if (!content || deltaSeconds <= 0.0f) return;
    if (!dragging_) glide(deltaSeconds);
    const Vec2 position = content->anchoredPosition();
    // Blending smooths uneven pointer events: a frame of 0.02 seconds gives the newest speed a
    // weight of 0.2.
    if (dragging_ && inertia_)
        velocity_ = lerp(velocity_, (position - previousPosition_) / deltaSeconds, deltaSeconds * 10.0f);
    // Kept up to date outside drags too, so the first sample of a drag does not span an old
    // distance.
    previousPosition_ = position;
}

void ScrollRect::glide(float deltaSeconds) {
    const Vec2 offset = offsetFor(Vec2{0.0f});
    if (offset == Vec2{0.0f} && velocity_ == Vec2{0.0f}) return;
    const Vec2 start = content->anchoredPosition();
    Vec2 position = start;
    for (int axis = 0; axis < 2; ++axis) {
        float& speed = velocity_[axis];
        // Past an edge the spring takes over the axis and starts from the speed it already has, so
        // a fast glide runs on a little before it turns back.
        if (movementType_ == MovementType::Elastic && offset[axis] != 0.0f) {
            position[axis] = smoothDamp(position[axis], position[axis] + offset[axis], speed,
                                        elasticitySeconds_, deltaSeconds);
            if (std::abs(speed) < kRestingSpeed) speed = 0.0f;
        } else if (inertia_) {
            // The power makes the slowdown independent of the frame rate: at a rate of 0.135, half
            // a second leaves about 37% of the speed.
            speed *= std::pow(decelerationRate_, deltaSeconds);
            if (std::abs(speed) < kRestingSpeed) speed = 0.0f;
            position[axis] += speed * deltaSeconds;
        } else {
            speed = 0.0f;
        }
    }
    // The content has not moved yet, so the planned step is passed as the delta to be corrected.
    if (movementType_ == MovementType::Clamped) position += offsetFor(position - start);
    moveContent(position);
}

void ScrollRect::onDisable() {
    // A drag cut off here ends without calling onEndDrag, and no speed is left to glide with on
    // the next enable.
    engine().ui().forget(*this);
    dragging_ = false;
    velocity_ = Vec2{0.0f};
}

}  // namespace engine
