#pragma once
// The result screen after a level: the result, the coin total and the next level, the coins collected
// in a completed level (claimed as they are or doubled first by a rewarded video), and the ways on:
// next level or replay, the gun screen, home, sharing.
#include "screens/flow/ViewController.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class EndGameViewController : public ViewController {
  public:
    // Scene data.
    engine::RectTransform* topBarTrans = nullptr;
    engine::Text* nextLevelTxt = nullptr;
    engine::Text* totalCoinsTxt = nullptr;
    engine::Text* levelResultTxt = nullptr;
    engine::CanvasGroup* midBarCanvasGroup = nullptr;
    engine::Text* collectedCoinsTxt = nullptr;
    engine::GameObject* doubleCoinsBtn = nullptr;
    engine::RectTransform* playBtnTrans = nullptr;
    engine::Text* playTxt = nullptr;
    engine::RectTransform* shareBtnTrans = nullptr;
    engine::RectTransform* characterBtnTrans = nullptr;
    engine::RectTransform* homeBtnTrans = nullptr;

    void OnShow() override;

    // Button handlers.
    void ClaimBtn();
    void DoubleCoinsBtn();
    void PlayBtn();
    void ShareBtn();
    void CharacterBtn();
    void HomeBtn();

  protected:
    void update() override;
    void onDisable() override;

  private:
    void ShowResult();
    void ShowCollectedCoins();
    engine::Task CRShowBottomBtns();
    engine::Task CRShowMidBar();
};
