#pragma once
// The revive offer: a count-down dial and a pulsing button that watches a rewarded video for a second
// chance, and a button that declines it. When the count-down runs out the level is lost.
#include "screens/flow/ViewController.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class ReviveViewController : public ViewController {
  public:
    // Scene data.
    engine::RectTransform* reviveSliderViewTrans = nullptr;
    engine::Image* reviveSliderImg = nullptr;
    engine::Text* reviveCountTxt = nullptr;
    engine::RectTransform* reviveBtnTrans = nullptr;
    engine::RectTransform* closeReviveViewBtnTrans = nullptr;

    void OnShow() override;
    void ReviveBtn();
    void CloseReviveViewBtn();

  protected:
    void onDisable() override;

  private:
    engine::Task CROnShow();
    engine::Task CRReviveCountDown();
    engine::Task CRFillingReviveSlider();
    engine::Task CRScaleReviveButton();
};
