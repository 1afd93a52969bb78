/*
 * Places the active children of an element in equal cells. layout() gathers the children that have
 * a RectTransform, derives the column count from their number and the element's width, then turns
 * each index into a column and a row. Hidden children take up no cell, so later ones close the
 * gap.
 */
#include "platform/ui/GridLayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

int GridLayoutGroup::columnCount(int itemCount, float width) const {
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            return constraintCount_;
        case Constraint::FixedRowCount:
            // Rounds up so that the items fit in the given rows: 7 items in 3 rows need (7 + 2) /
            // 3 = 3 columns.
            return std::max(1, (itemCount + constraintCount_ - 1) / constraintCount_);
        case Constraint::Flexible:
            break;
    }
    const float step = cellSize_.x + spacing_.x;
    // Negative spacing can cancel the cell width; everything then goes in one row instead of
    // dividing by zero or less.
    if (step <= 0.0f) return std::max(1, itemCount);
    // n columns have only n - 1 gaps, so one spacing is added to the width: 320 with cells of 100
    // and spacing 10 gives 330 / 110 = 3. The small addend keeps a rounding error from losing a
    // column that just fits.
    return std::max(1, static_cast<int>(std::floor((width + spacing_.x) / step + 1e-4f)));
}

void GridLayoutGroup::layout() {
    const RectTransform* own = gameObject().getComponent<RectTransform>();
    if (!own) return;
    items_.clear();
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        if (RectTransform* item = child->gameObject().getComponent<RectTransform>()) items_.push_back(item);
    }
    const int columns = columnCount(static_cast<int>(items_.size()), own->rect().width);
    const Vec2 step = cellSize_ + spacing_;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        RectTransform& item = *items_[i];
        const Vec2 cell{static_cast<float>(static_cast<int>(i) % columns),
                        static_cast<float>(static_cast<int>(i) / columns)};
        const Vec2 pivot = item.pivot();
        // y grows upwards from the top-left anchor, so rows go negative. With cells of 100, no
        // spacing and a centred pivot, the second row lies at -(100 + 50) = -150.
        const Vec2 position{cell.x * step.x + cellSize_.x * pivot.x,
                            -(cell.y * step.y + cellSize_.y * (1.0f - pivot.y))};
        item.setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        item.setSizeDelta(cellSize_);
        if (item.anchoredPosition() != position) item.setAnchoredPosition(position);
    }
}

}  // namespace engine
