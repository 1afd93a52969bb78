#pragma once
// The rectangle of a UI element, anchored in its parent's rectangle as in mainstream engines.
//
//   anchorMin, anchorMax  corners of the anchor box, as fractions of the parent's rectangle
//   pivot                 the point of the element's own rectangle it is placed and scaled by (0..1)
//   anchoredPosition      the pivot's offset from the anchor reference point, in the parent's units
//   sizeDelta             the element's size minus the anchor box's size, in its parent's units
//
// On a UI element the transform's local x and y ARE the anchored position, so writing either moves the
// element; the local scale scales the element and its children around its pivot. Positions and sizes
// are canvas units until screenRect() turns them into screen pixels.
#include "platform/base/Math.h"
#include "platform/base/Rect.h"
#include "platform/core/Component.h"
#include "platform/ui/RectSpace.h"

namespace engine {

class RectTransform : public Component {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 anchor) { anchorMin_ = anchor; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 anchor) { anchorMax_ = anchor; }
    void setAnchors(Vec2 min, Vec2 max) {
        anchorMin_ = min;
        anchorMax_ = max;
    }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 pivot) { pivot_ = pivot; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 sizeDelta) { sizeDelta_ = sizeDelta; }

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    Vec3 localScale() const;
    void setLocalScale(Vec3 scale);

    // The element's rectangle in its own units, relative to its pivot.
    Rect rect() const { return space().rect; }
    // The element's rectangle in screen pixels (origin at the bottom left).
    Rect screenRect() const { return space().screenRect(); }
    bool containsScreenPoint(Vec2 screenPoint) const { return screenRect().contains(screenPoint); }

    // Where the element lies on the screen, computed through its parents up to the root canvas (a root
    // canvas's element is the whole screen; an element outside any canvas lies on the bare screen).
    RectSpace space() const;
    // The same, given the space of the element's parent: lets a walk down the tree compute every
    // element once.
    RectSpace spaceIn(const RectSpace& parent) const;
    RectSpace parentSpace() const;

  private:
    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.0f};
};

// The space of `object`'s UI element given its parent's: its own when it has a RectTransform (or is a
// root canvas), else the parent's, as a plain object inside a UI tree adds nothing to the layout.
RectSpace uiSpaceOf(const GameObject& object, const RectSpace& parent);

}  // namespace engine
