#pragma once
// A UI text label (UTF-8), laid out inside its rectangle by the alignment. Labels let presses through
// by default, so that a button's caption does not hide the button. A line wider than its rectangle is
// drawn shrunk to fit it (a layout that lets that happen is at fault: see the driver's layout check).
#include "platform/base/Math.h"
#include "platform/base/Rect.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace engine {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Where a line of `size` (pixels) is drawn in `box` (screen pixels) by `alignment`: shrunk to the
// box's width when wider, then placed at the aligned side.
Rect placeText(Rect box, Vec2 size, TextAlignment alignment);

class Text : public Graphic {
  public:
    Text() : Graphic(Color{0.196f, 0.196f, 0.196f, 1.0f}, false) {}

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }  // canvas units
    void setFontSize(int size) { fontSize_ = size > 0 ? size : 1; }
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool bold() const { return bold_; }
    void setBold(bool bold) { bold_ = bold; }

    // The size of the line in its own units, as the renderer's font draws it at its size on the screen.
    Vec2 preferredSize() const;

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool bold_ = false;
};

}  // namespace engine
