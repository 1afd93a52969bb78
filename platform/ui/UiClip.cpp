/*
 * Computes which part of an element's screen box can be seen or pressed. of() starts a clip at a
 * root canvas, forChildren() passes it down and narrows it at running scroll views, and the other
 * methods test boxes against the result.
 */
#include "platform/ui/UiClip.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectSpace.h"
#include "platform/ui/ScrollRect.h"

namespace engine {

namespace {
constexpr float kCoverSlackPixels = 1.0f;  // rounding of anchored sizes
}

UiClip UiClip::of(const Canvas& canvas) {
    UiClip clip;
    clip.screen = canvas.screenBounds();
    clip.column = canvas.space().screenRect();
    clip.area = clip.column;
    return clip;
}

UiClip UiClip::forChildren(const GameObject& object, const RectSpace& space) const {
    const ScrollRect* scroll = object.getComponent<ScrollRect>();
    if (!scroll || !scroll->isActiveAndEnabled()) return *this;
    UiClip narrowed = *this;
    // Intersecting means nested scroll views can only narrow the area, never widen it.
    narrowed.area = area.intersection(space.screenRect());
    // Without this, a list row as large as the column would count as a backdrop and escape the
    // scroll view.
    narrowed.inColumn = false;
    return narrowed;
}

bool UiClip::coversColumn(const Rect& box) const {
    return inColumn && box.containsRect(column, kCoverSlackPixels);
}

Rect UiClip::spread(const Rect& box) const {
    return coversColumn(box) ? screen : box;
}

Rect UiClip::visiblePart(const Rect& box) const {
    return coversColumn(box) ? screen : box.intersection(area);
}

bool UiClip::showsAt(const Rect& box, Vec2 point) const {
    const Rect shown = visiblePart(box);
    return !shown.isEmpty() && shown.contains(point);
}

}  // namespace engine
