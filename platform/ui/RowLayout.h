#pragma once
// Lays the active children of a UI element out side by side, left to right in sibling order, with
// `spacing` units between them, the whole row placed in the element's rectangle by `alignment`
// (its left edge, middle or right edge) and each child centred on its middle line. A child with a
// text label is as wide as its text (Text::preferredSize), so an icon beside a number keeps its gap
// whatever the number; any other child keeps its own width. Each child is anchored to the element's
// middle and sized and placed by its pivot. Refreshed in every lateUpdate() (labels change during
// the frame); layout() does it at once.
#include "platform/core/Component.h"

#include <vector>

namespace engine {

class RectTransform;

class RowLayout : public Component {
  public:
    enum class Alignment { Left, Centre, Right };

    float spacing() const { return spacing_; }
    void setSpacing(float spacing) { spacing_ = spacing; }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment) { alignment_ = alignment; }

    void layout();

  protected:
    void lateUpdate() override { layout(); }

  private:
    float widthOf(RectTransform& item) const;

    std::vector<RectTransform*> items_;  // reused by every layout, so that a frame allocates nothing
    std::vector<float> widths_;
    float spacing_ = 12.0f;
    Alignment alignment_ = Alignment::Centre;
};

}  // namespace engine
