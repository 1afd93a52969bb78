#pragma once
// The home screen: the game's title, the level reached, the coin total, the play button, the bottom row
// (daily reward, guns, settings) and the fold-out menu of six buttons (rate, sound, music, share,
// social share, leaderboard). Play, daily reward and leaderboard animate the home elements away and
// then open a sub-view, which hands the screen back through OnSubViewClose().
#include "screens/flow/ViewController.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class HomeSubView;

class HomeViewController : public ViewController {
  public:
    // The home view of the view manager, when it is one (nullptr before the views exist).
    static HomeViewController* Current();

    // Scene data: the home elements.
    engine::RectTransform* topBarTrans = nullptr;
    engine::RectTransform* gameNameTrans = nullptr;
    engine::RectTransform* playButtonTrans = nullptr;
    engine::RectTransform* rewardBtnTrans = nullptr;
    engine::RectTransform* characterBtnTrans = nullptr;
    engine::RectTransform* settingBtnTrans = nullptr;
    engine::RectTransform* rateAppBtnTrans = nullptr;        // fold-out, left column, row 1
    engine::RectTransform* soundButtonsTrans = nullptr;      // fold-out, left column, row 2
    engine::RectTransform* musicButtonsTrans = nullptr;      // fold-out, left column, row 3
    engine::RectTransform* vibrationButtonsTrans = nullptr;  // fold-out, left column, row 4; may be missing
    engine::RectTransform* nativeShareBtnTrans = nullptr;    // fold-out, right column, row 1
    engine::RectTransform* facebookShareBtnTrans = nullptr;  // fold-out, right column, row 2
    engine::RectTransform* leaderboardBtnTrans = nullptr;    // fold-out, right column, row 3
    engine::GameObject* soundOnBtn = nullptr;                // the sound switch's two looks
    engine::GameObject* soundOffBtn = nullptr;
    engine::GameObject* musicOnBtn = nullptr;  // the music switch's two looks
    engine::GameObject* musicOffBtn = nullptr;
    engine::GameObject* vibrationOnBtn = nullptr;  // the vibration switch's two looks
    engine::GameObject* vibrationOffBtn = nullptr;
    engine::Text* currentLevelTxt = nullptr;
    engine::Text* totalCoinsTxt = nullptr;

    // The sub-views, plugged in by the "Home" scene while it lives; a missing one opens nothing.
    HomeSubView* dailyRewardViewControl = nullptr;
    HomeSubView* environmentViewControl = nullptr;
    HomeSubView* leaderboardView = nullptr;

    // +1 folded in, -1 folded out.
    int SettingButtonTurn() const { return settingButtonTurn_; }

    void OnShow() override;
    void OnSubViewClose();
    // Closes the open sub-view, else folds the open menu in.
    bool OnBack() override;

    // Button handlers.
    void PlayBtn();
    void RewardBtn();
    void LeaderboardBtn();
    void SettingBtn();
    void CharacterBtn();
    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();
    void NativeShareBtn();
    void FacebookShareBtn();
    void RateAppBtn();
    void CloseSettingViewBtn();

  protected:
    void update() override;
    void onDisable() override;

  private:
    using SubViewSlot = HomeSubView* HomeViewController::*;

    engine::Task CRShowingBottomButtons();
    engine::Task CRHandlePlayBtn();
    engine::Task CRHandleRewardBtn();
    engine::Task CRHanleLeaderboardBtn();
    engine::Task CRExitingTo(float titleSeconds, float finalPause, SubViewSlot subView);
    engine::Task CRHandleSettingBtn();
    void FoldRow(engine::RectTransform* left, engine::RectTransform* right);
    void ShowSwitchLooks();
    void ShowVibrationLook();
    void HideSubViews();

    int settingButtonTurn_ = 1;
};
