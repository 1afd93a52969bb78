#pragma once
// The heads-up display of a level: level number, bullets left and the level progress bar.
#include "screens/flow/ViewController.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

class PlayingViewController : public ViewController {
  public:
    // Scene data.
    engine::RectTransform* topBarTrans = nullptr;
    engine::Image* levelProgressFilterImg = nullptr;
    engine::Text* currentLevelTxt = nullptr;
    engine::RectTransform* bulletViewTrans = nullptr;
    engine::Text* bulletNumberTxt = nullptr;

    void OnShow() override;
    void UpdateLevelProgressUI(int destroyedTargetPiece, int totalTargetPiece);
    engine::Task CRUpdatingLevelProgress(float newAmount);

  protected:
    void update() override;
    void onDisable() override;
};
