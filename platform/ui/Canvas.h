#pragma once
// The root of a user interface drawn over the world. Its elements are laid out in canvas units on a
// reference resolution and scaled to the screen as mainstream engines do when matching width and
// height: scaleFactor = 2^lerp(log2(screen width / reference width), log2(screen height / reference
// height), match). The canvas's own rectangle covers the whole screen.
//
// Or, fitted (FitInside), the canvas keeps the reference's shape: its rectangle is the largest one of
// that shape centred on the screen (a phone's column in a wide window, or across a taller phone), one
// scale on both axes, so that nothing laid out on it is cut or squeezed at any window size. What it
// draws and what can be pressed stay inside that column, but for an element that covers the whole
// column (a backdrop, a dimming veil), which covers the whole screen (see UiClip.h).
//
// Drawing order: lower sorting orders first; equal ones in tree order, the active scene's before the
// objects kept alive across loads. Within a canvas, parents draw before their children and earlier
// siblings before later ones. A canvas below another canvas is laid out as a plain element of it.
#include "platform/base/Math.h"
#include "platform/core/Component.h"
#include "platform/ui/RectSpace.h"

#include <vector>

namespace engine {

class Canvas : public Component {
  public:
    enum class ScaleMode { MatchWidthOrHeight, FitInside };

    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 resolution);  // each side at least 1
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float match) { match_ = clamp01(match); }
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's rectangle (the whole screen, or the fitted column) in canvas units.
    RectSpace space() const;
    // The whole screen in pixels, origin at the bottom left.
    Rect screenBounds() const;
    bool isRootCanvas() const;

    // The running root canvases, in drawing order (replaces the contents of `out`).
    static void collectRootCanvases(Engine& engine, std::vector<Canvas*>& out);

  private:
    Vec2 screenPixels() const;

    Vec2 referenceResolution_{720.0f, 1280.0f};
    float match_ = 0.5f;
    ScaleMode scaleMode_ = ScaleMode::MatchWidthOrHeight;
    int sortingOrder_ = 0;
};

}  // namespace engine
