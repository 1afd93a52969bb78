#pragma once
// A short message over the game for a moment ("the share text is on the clipboard"), drawn by the
// window's renderer in front of everything and gone after its time, in real seconds.
#include <string>

namespace engine {

class Toast {
  public:
    void show(std::string text, double seconds) {
        text_ = std::move(text);
        secondsLeft_ = seconds;
    }
    void advance(double realSeconds) {
        if (secondsLeft_ > 0.0) secondsLeft_ -= realSeconds;
    }
    bool visible() const { return secondsLeft_ > 0.0; }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
    double secondsLeft_ = 0.0;
};

}  // namespace engine
