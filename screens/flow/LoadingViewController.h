#pragma once
// The loading view: an animated text and a progress bar while the next scene loads.
#include "screens/flow/ViewController.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

class LoadingViewController : public ViewController {
  public:
    static constexpr float kStartAmount = 0.5f;  // the bar's fill before the load reports progress

    // Scene data.
    engine::Text* loadingTxt = nullptr;
    engine::Image* loadingSliderImg = nullptr;

    void OnShow() override;
    void SetLoadingText(std::string text);
    void SetLoadingAmount(float amount);
};
