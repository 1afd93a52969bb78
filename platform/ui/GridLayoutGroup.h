#pragma once
// Lays the active children of a UI element out in a grid of equal cells, in sibling order, row by row
// from the element's upper-left corner: each child is anchored to that corner, sized to the cell and
// placed by its pivot. The layout is refreshed in every lateUpdate(), so children added, removed,
// shown or hidden during a frame are in place when it is drawn; layout() does it at once.
//
// Columns: FixedColumnCount uses constraintCount columns, FixedRowCount as many columns as
// constraintCount rows need, Flexible as many as fit in the element's width (at least one).
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <vector>

namespace engine {

class RectTransform;

class GridLayoutGroup : public Component {
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 size) { cellSize_ = glm::max(size, Vec2{0.0f}); }
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 spacing) { spacing_ = spacing; }
    Constraint constraint() const { return constraint_; }
    void setConstraint(Constraint constraint) { constraint_ = constraint; }
    int constraintCount() const { return constraintCount_; }
    void setConstraintCount(int count) { constraintCount_ = count > 1 ? count : 1; }

    void layout();

  protected:
    void lateUpdate() override { layout(); }

  private:
    int columnCount(int itemCount, float width) const;

    std::vector<RectTransform*> items_;  // reused by every layout, so that a frame allocates nothing
    Vec2 cellSize_{100.0f};
    Vec2 spacing_{0.0f};
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
