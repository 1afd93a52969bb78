#pragma once
// The heads-up display of a level: level number, bullets left and the level progress bar; on the first
// level, until its first hit, a hint of the one rule to learn (each half of the screen turns the gun
// its own way), which never shows again once a hit followed it.
#include "screens/flow/ViewController.h"

namespace engine {
class GameObject;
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
    engine::GameObject* sidesHint = nullptr;  // the hint of the two sides; may be missing

    void OnShow() override;
    void UpdateLevelProgressUI(int destroyedTargetPiece, int totalTargetPiece);
    engine::Task CRUpdatingLevelProgress(float newAmount);

  private:
    void ShowSidesHintOnTheFirstLevel(int level);
    void RetireSidesHint();

  protected:
    void update() override;
    void onDisable() override;
};
