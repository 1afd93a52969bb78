#pragma once
// A UI picture: a sprite (or a plain rectangle without one) tinted by the colour, optionally shown only
// in part, as progress bars and count-down dials do.
//
// Filling: Horizontal shows the fillAmount share of the width from the fill origin's side (0 left,
// 1 right); Radial360 shows a pie slice of fillAmount × 360 degrees starting at the fill origin
// (0 bottom, 1 right, 2 top, 3 left) and turning clockwise unless told otherwise.
#include "platform/ui/Graphic.h"

#include <memory>

namespace engine {

class Sprite;

class Image : public Graphic {
  public:
    enum class FillMethod { None, Horizontal, Radial360 };

    Image() : Graphic(Color::white(), true) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // Shown instead of the sprite while set; clearing it brings the sprite back.
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
    void setOverrideSprite(std::shared_ptr<Sprite> sprite) { overrideSprite_ = std::move(sprite); }
    const std::shared_ptr<Sprite>& activeSprite() const {
        return overrideSprite_ ? overrideSprite_ : sprite_;
    }

    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

  private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
};

}  // namespace engine
