#pragma once
// A UI text label (UTF-8), laid out inside its rectangle by the alignment. Labels let presses through
// by default, so that a button's caption does not hide the button.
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

  private:
    std::string text_;
    int fontSize_ = 14;
    TextAlignment alignment_ = TextAlignment::UpperLeft;
    bool bold_ = false;
};

}  // namespace engine
