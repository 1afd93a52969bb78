#pragma once
// The user interface painted flat into a picture, for headless screenshots: every image that shows as
// a rectangle of its colour (its sprite's pixels left out), blended by its alpha, a horizontal fill
// showing its share, greyed inside a control that cannot be pressed, and cut to its clip like the
// window's painter (UiDrawWalk). Labels are not drawn: a headless run has no font to draw with.
#include "platform/ui/UiDrawWalk.h"

namespace engine {

struct PixelImage;

class FlatUiPainter final : public UiDrawWalk {
  public:
    // Paints over `picture` (RGB, rows from the top, the screen's size).
    explicit FlatUiPainter(PixelImage& picture) : picture_(picture) {}

  protected:
    void draw(const UiDrawnElement& element) override;

  private:
    void fill(Rect area, Color color);

    PixelImage& picture_;
};

}  // namespace engine
