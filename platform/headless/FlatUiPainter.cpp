/*
 * Paints each image element of the UI walk as a rectangle: draw() settles its colour and area with
 * y pointing up, and fill() rounds that to pixels, flips the rows and blends. The picture must
 * already hold its background, since fill() mixes with the bytes there.
 */
#include "platform/headless/FlatUiPainter.h"

#include "platform/base/PixelImage.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FlatUiPainter::draw(const UiDrawnElement& element) {
    const auto* image = element.object.getComponent<Image>();
    if (!image || !image->isActiveAndEnabled()) return;
    Color color = element.disabled ? Selectable::disabledColor(image->color()) : image->color();
    color.a *= element.alpha;
    Rect area = element.box;
    if (image->fillMethod() == Image::FillMethod::Horizontal) {
        area.width *= image->fillAmount();
        // A box at x 100, 200 wide and filled to 0.25, is cut to 50 and starts at 100 + 200 - 50 =
        // 250, so the share sits at the right edge.
        if (image->fillOrigin() == 1) area.x = element.box.x + element.box.width - area.width;
    }
    // Clipped only after the share is taken, so the share is of the whole box.
    fill(area.intersection(element.shown), color);
}

void FlatUiPainter::fill(Rect area, Color color) {
    // With fewer than three channels the colour writes below would run past the pixel.
    if (area.isEmpty() || color.a <= 0.0f || picture_.channels < 3) return;
    const int h = picture_.height;
    // Both edges are rounded, not the width, so rectangles that share an edge meet without a gap.
    const int x0 = std::clamp(static_cast<int>(std::lround(area.x)), 0, picture_.width);
    const int x1 = std::clamp(static_cast<int>(std::lround(area.x + area.width)), 0, picture_.width);
    // With h 600, an area at y 100 and 50 high covers rows 450 to 499.
    const int y0 =
        std::clamp(h - static_cast<int>(std::lround(area.y + area.height)), 0, h);  // rows from the top
    const int y1 = std::clamp(h - static_cast<int>(std::lround(area.y)), 0, h);
    const float a = clamp01(color.a);
    const float source[3] = {color.r * 255.0f, color.g * 255.0f, color.b * 255.0f};
    for (int y = y0; y < y1; ++y) {
        std::uint8_t* row = &picture_.pixels[static_cast<std::size_t>(y * picture_.width + x0) *
                                             static_cast<std::size_t>(picture_.channels)];
        for (int x = x0; x < x1; ++x, row += picture_.channels) {
            for (int c = 0; c < 3; ++c)
                row[c] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(source[c] * a + row[c] * (1.0f - a), 0.0f, 255.0f)));
        }
    }
}

}  // namespace engine
