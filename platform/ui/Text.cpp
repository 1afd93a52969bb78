/*
 * Measures a label's line and places it in a box. preferredSize() works in the label's own units,
 * placeText() in whatever units its box and size share.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/core/Renderer.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace engine {

Rect placeText(Rect box, Vec2 size, TextAlignment alignment) {
    // A line of 200 by 20 in a box 100 wide becomes 100 by 10. A box without width leaves the size
    // alone.
    const float fit = box.width > 0.0f && size.x > box.width ? box.width / size.x : 1.0f;
    const float w = size.x * fit;
    const float h = size.y * fit;
    // Relies on the enum listing three columns per row: MiddleRight is 5, so column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    const float x = column == 0   ? box.x
                    : column == 1 ? box.x + (box.width - w) * 0.5f
                                  : box.x + box.width - w;
    const float y = row == 0 ? box.y + box.height - h : row == 1 ? box.y + (box.height - h) * 0.5f : box.y;
    return {x, y, w, h};
}

Vec2 Text::preferredSize() const {
    const TextMetrics& metrics = engine().renderer().textMetrics();
    const RectTransform* rect = rectTransform();
    const float unit = rect ? std::abs(rect->space().scale.y) : 0.0f;
    // A label scaled to almost nothing is measured unscaled, which avoids dividing by a tiny unit.
    if (unit < 1e-3f) return metrics.measure(text_, fontSize_);
    // Measured at the size it is drawn, as a font's hinting does not scale in proportion.
    return metrics.measure(text_, static_cast<int>(std::lround(static_cast<float>(fontSize_) * unit))) / unit;
}

}  // namespace engine
