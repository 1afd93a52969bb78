/*
 * Turns an element's anchors, pivot, size delta and local position into a RectSpace, which holds
 * its origin and scale on the screen and its rectangle around its pivot. Nothing is cached:
 * space() asks parentSpace(), which climbs to the nearest rectangle or root canvas and recurses
 * from there. A walk down the tree avoids that climb by handing each parent's result to
 * uiSpaceOf() or spaceIn().
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

Vec2 RectTransform::anchoredPosition() const {
    return Vec2(transform().localPosition());
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    transform().setLocalPosition({position, transform().localPosition().z});
}

Vec3 RectTransform::localScale() const {
    return transform().localScale();
}

void RectTransform::setLocalScale(Vec3 scale) {
    transform().setLocalScale(scale);
}

RectSpace RectTransform::space() const {
    if (const Canvas* canvas = gameObject().getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        return canvas->space();
    }
    return spaceIn(parentSpace());
}

RectSpace RectTransform::spaceIn(const RectSpace& parent) const {
    const Vec2 parentSize = parent.rect.size();
    // Anchors 0 to 1 in a parent 800 wide with a size delta of -20 give 780. A negative sum is cut
    // to 0, so a size is never below zero.
    const Vec2 size = glm::max((anchorMax_ - anchorMin_) * parentSize + sizeDelta_, Vec2{0.0f});
    // The pivot's fraction is taken of the anchor box; when both anchors are equal the box is a
    // point and the pivot drops out.
    const Vec2 anchorReference =
        parent.rect.min() + parentSize * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
    const Vec3 scale = localScale();
    RectSpace own;
    own.origin = parent.toScreen(anchorReference + anchoredPosition());
    own.scale = parent.scale * Vec2{scale.x, scale.y};
    own.rect = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    return own;
}

RectSpace RectTransform::parentSpace() const {
    // Ancestors with neither component are skipped, so their own position and scale do not count.
    for (const Transform* up = transform().parent(); up; up = up->parent()) {
        const GameObject& object = up->gameObject();
        if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
            return canvas->space();
        }
        if (const RectTransform* rect = object.getComponent<RectTransform>()) return rect->space();
    }
    const Display& display = engine().display();
    return RectSpace::screen({std::max(display.width, 1), std::max(display.height, 1)}, 1.0f);
}

RectSpace uiSpaceOf(const GameObject& object, const RectSpace& parent) {
    if (const Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        return canvas->space();
    }
    if (const RectTransform* rect = object.getComponent<RectTransform>()) return rect->spaceIn(parent);
    return parent;
}

}  // namespace engine
