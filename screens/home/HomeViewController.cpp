/*
 * Animates the home screen and answers its buttons. OnShow() brings the elements in from the
 * places where onDisable() left them; an exit sequence sends the title, play button and bottom row
 * out and then opens a sub-view, whose closing brings them back through OnSubViewClose(). The
 * fold-out buttons run separately, steered by settingButtonTurn_, which is 1 while they are folded
 * in and -1 while they are out. Sequences only start tweens and wait between them, so moves
 * overlap. Services are looked up at each use, and a missing one skips its step.
 */
#include "screens/home/HomeViewController.h"

#include "data/PreferenceKey.h"
#include "online/ShareManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/net/PlatformServices.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/ScreenMoves.h"
#include "screens/flow/ViewManager.h"
#include "screens/home/HomeSubView.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

#include <string>

namespace {

constexpr float kTweenSeconds = 0.5f;
constexpr float kTitleSeconds = 1.0f;     // the title grows in over this
constexpr float kButtonStagger = 0.15f;   // seconds between the bottom buttons' moves
constexpr float kFoldRowStagger = 0.08f;  // seconds between the fold-out rows
constexpr float kSceneChangeDelay = 0.3f;
constexpr float kTopBarShownY = 0.0f;
// The hidden places are shared by the exit sequences and onDisable(), so an element ends up at the
// same spot whichever way it leaves.
constexpr float kTopBarHiddenY = 100.0f;
constexpr float kBottomShownY = 150.0f;
constexpr float kBottomHiddenY = -200.0f;
constexpr float kFoldOutX = 0.0f;
constexpr float kFoldedLeftX = -150.0f;
constexpr float kFoldedRightX = 150.0f;

const Tarnwick::ServicesManager* services() {
    return Tarnwick::ServicesManager::Instance();
}

Tarnwick::SoundManager* sound() {
    return services() ? services()->SoundManager() : nullptr;
}

Tarnwick::VibrationManager* vibration() {
    return services() ? services()->VibrationManager() : nullptr;
}

Tarnwick::ShareManager* share() {
    return services() ? services()->ShareManager() : nullptr;
}

// Exactly one of the two objects is active afterwards; isOff picks `off`.
void showLook(engine::GameObject* on, engine::GameObject* off, bool isOff) {
    off->setActive(isOff);
    on->setActive(!isOff);
}

// Starts from full size whatever the current scale is, so an element that is already small jumps
// to full size first.
void shrinkAway(engine::RectTransform* rect, float seconds) {
    screen::Scale(rect, {1.0f, 1.0f}, {0.0f, 0.0f}, seconds);
}

void growIn(engine::RectTransform* rect, float seconds) {
    screen::Scale(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, seconds);
}

}  // namespace

// The view manager holds the home view as a plain ViewController, hence the cast. The result is
// null without a view manager, without a home view or if the view is of another type, so callers
// must check it.
HomeViewController* HomeViewController::Current() {
    ViewManager* views = ViewManager::Instance();
    return views ? dynamic_cast<HomeViewController*>(views->homeViewControl) : nullptr;
}

void HomeViewController::OnShow() {
    screen::MoveToY(topBarTrans, kTopBarShownY, kTweenSeconds);
    growIn(gameNameTrans, kTitleSeconds);
    startTask(CRShowingBottomButtons());
    HideSubViews();
    // Matches the folded places that onDisable() restores, so the first press of the setting
    // button folds the rows out.
    settingButtonTurn_ = 1;
    // A player with nothing stored yet sees level 1.
    const int savedLevel = engine().preferences().getInt(Tarnwick::PreferenceKey::SAVED_LEVEL_PPK, 1);
    currentLevelTxt->setText("LEVEL: " + std::to_string(savedLevel));
    ShowSwitchLooks();
}

void HomeViewController::HideSubViews() {
    for (HomeSubView* view : {dailyRewardViewControl, environmentViewControl, leaderboardView}) {
        if (view) view->gameObject().setActive(false);
    }
}

void HomeViewController::ShowSwitchLooks() {
    if (sound()) {
        showLook(soundOnBtn, soundOffBtn, sound()->IsSoundOff());
        showLook(musicOnBtn, musicOffBtn, sound()->IsMusicOff());
    }
    ShowVibrationLook();
}

// Shared by OnShow() and ToggleVibration(). The two vibration buttons may be missing from the
// scene, so both are checked before either is switched.
void HomeViewController::ShowVibrationLook() {
    if (vibration() && vibrationOnBtn && vibrationOffBtn)
        showLook(vibrationOnBtn, vibrationOffBtn, vibration()->IsVibrationOff());
}

// The top bar needs no move here, because the exit sequences leave it in place.
void HomeViewController::OnSubViewClose() {
    growIn(gameNameTrans, kTitleSeconds);
    startTask(CRShowingBottomButtons());
}

// An open sub-view gets the key first, and its answer is final even when it is false. Only with
// none open does the key fold the setting rows in, and that takes the same path as a press of the
// button, click included.
bool HomeViewController::OnBack() {
    for (HomeSubView* view : {dailyRewardViewControl, environmentViewControl, leaderboardView}) {
        if (view && view->gameObject().activeSelf()) return view->OnBack();
    }
    if (settingButtonTurn_ != -1) return false;
    SettingBtn();
    return true;
}

// The coin label follows the total every frame, so counts show as they run.
void HomeViewController::update() {
    const Tarnwick::CoinManager* coins = services() ? services()->CoinManager() : nullptr;
    if (coins) totalCoinsTxt->setText(std::to_string(coins->TotalCoins()));
}

// These resets are what the next OnShow() animates from. The view manager skips a move whose
// element already rounds to its target, so a top bar left at y = 0 would simply stand there
// instead of sliding in from 100.
void HomeViewController::onDisable() {
    screen::SetY(topBarTrans, kTopBarHiddenY);
    gameNameTrans->setLocalScale({0.0f, 0.0f, 0.0f});
    playButtonTrans->setLocalScale({0.0f, 0.0f, 0.0f});
    for (engine::RectTransform* bottom : {rewardBtnTrans, settingBtnTrans, characterBtnTrans})
        screen::SetY(bottom, kBottomHiddenY);
    for (engine::RectTransform* left : {rateAppBtnTrans, soundButtonsTrans, musicButtonsTrans})
        screen::SetX(left, kFoldedLeftX);
    // The vibration row is optional, here as in FoldRow().
    if (vibrationButtonsTrans) screen::SetX(vibrationButtonsTrans, kFoldedLeftX);
    for (engine::RectTransform* right : {nativeShareBtnTrans, facebookShareBtnTrans, leaderboardBtnTrans})
        screen::SetX(right, kFoldedRightX);
}

// --- sequences ------------------------------------------------------------------------------------------

engine::Task HomeViewController::CRShowingBottomButtons() {
    // The starts are staggered: play at 0 s, reward at 0.15 s, character at 0.30 s, setting at
    // 0.45 s. With 0.5 s a move, the last one settles at about 0.95 s, close to the title's 1 s.
    growIn(playButtonTrans, kTweenSeconds);
    co_await engine::waitSeconds(kButtonStagger);
    screen::MoveToY(rewardBtnTrans, kBottomShownY, kTweenSeconds);
    co_await engine::waitSeconds(kButtonStagger);
    screen::MoveToY(characterBtnTrans, kBottomShownY, kTweenSeconds);
    co_await engine::waitSeconds(kButtonStagger);
    screen::MoveToY(settingBtnTrans, kBottomShownY, kTweenSeconds);
}

engine::Task HomeViewController::CRHandlePlayBtn() {
    // The slot is passed as a pointer to member rather than as its present value, so that
    // CRExitingTo() can read it at the end of the sequence.
    return CRExitingTo(0.5f, 0.15f, &HomeViewController::environmentViewControl);
}

engine::Task HomeViewController::CRHandleRewardBtn() {
    return CRExitingTo(0.5f, 0.5f, &HomeViewController::dailyRewardViewControl);
}

engine::Task HomeViewController::CRHanleLeaderboardBtn() {
    // The title takes 1 s to shrink here but the sub-view opens after about 0.45 s, so the two
    // overlap.
    return CRExitingTo(1.0f, 0.15f, &HomeViewController::leaderboardView);
}

// The title, the play button and the bottom row leave; the fold-out buttons and the top bar stay. The
// sub-view is looked up when it opens, so one that the scene took away meanwhile is not opened.
engine::Task HomeViewController::CRExitingTo(float titleSeconds, float finalPause, SubViewSlot subView) {
    shrinkAway(gameNameTrans, titleSeconds);
    shrinkAway(playButtonTrans, kTweenSeconds);
    screen::MoveToY(rewardBtnTrans, kBottomHiddenY, kTweenSeconds);
    co_await engine::waitSeconds(kButtonStagger);
    screen::MoveToY(characterBtnTrans, kBottomHiddenY, kTweenSeconds);
    co_await engine::waitSeconds(kButtonStagger);
    screen::MoveToY(settingBtnTrans, kBottomHiddenY, kTweenSeconds);
    // Two staggers have passed by now, 0.30 s. A final pause of 0.15 s opens the sub-view at about
    // 0.45 s, while the setting button is still moving; the reward's 0.5 s opens it at about 0.80
    // s, as that move ends.
    co_await engine::waitSeconds(finalPause);
    if (HomeSubView* view = this->*subView) {
        view->gameObject().setActive(true);
        view->OnShow();
    }
}

// Row by row, 0.08 s apart: rate and share, then the sound switch and social share, then the music
// switch and the leaderboard, then the vibration switch. Folding out brings every button to x = 0; folding in
// puts them back at the screen's edges.
engine::Task HomeViewController::CRHandleSettingBtn() {
    // The click is played here, so SettingBtn() and LeaderboardBtn() don't play one themselves.
    screen::PlayClick();
    FoldRow(rateAppBtnTrans, nativeShareBtnTrans);
    co_await engine::waitSeconds(kFoldRowStagger);
    FoldRow(soundButtonsTrans, facebookShareBtnTrans);
    co_await engine::waitSeconds(kFoldRowStagger);
    FoldRow(musicButtonsTrans, leaderboardBtnTrans);
    co_await engine::waitSeconds(kFoldRowStagger);
    FoldRow(vibrationButtonsTrans, nullptr);
}

// A row's missing button (the right column has three) is left out.
void HomeViewController::FoldRow(engine::RectTransform* left, engine::RectTransform* right) {
    // The direction is read afresh for each row. If the button is pressed again before the last
    // row has started, 0.24 s in, the rows still to come follow the new direction.
    const bool foldOut = settingButtonTurn_ == -1;
    if (left) screen::MoveToX(left, foldOut ? kFoldOutX : kFoldedLeftX, kTweenSeconds);
    if (right) screen::MoveToX(right, foldOut ? kFoldOutX : kFoldedRightX, kTweenSeconds);
}

// --- buttons --------------------------------------------------------------------------------------------

void HomeViewController::PlayBtn() {
    screen::PlayClick();
    startTask(CRHandlePlayBtn());
}

void HomeViewController::RewardBtn() {
    screen::PlayClick();
    startTask(CRHandleRewardBtn());
}

// The leaderboard button sits in the fold-out, so with the rows out, flipping the turn from -1 to
// 1 folds them in. The exit sequence doesn't touch those rows, and the two tasks run side by side.
void HomeViewController::LeaderboardBtn() {
    settingButtonTurn_ *= -1;
    startTask(CRHandleSettingBtn());
    startTask(CRHanleLeaderboardBtn());
}

void HomeViewController::SettingBtn() {
    // The flip must come before the task starts, because FoldRow() takes its direction from the
    // new value.
    settingButtonTurn_ *= -1;
    startTask(CRHandleSettingBtn());
}

void HomeViewController::CharacterBtn() {
    screen::PlayClick();
    // No exit sequence is needed: the view is hidden once the loading scene shows its own, and
    // onDisable() then puts the elements back.
    screen::LoadScene("Character", kSceneChangeDelay);
}

void HomeViewController::ToggleSound() {
    // The click is requested before the switch, while the old setting still holds.
    screen::PlayClick();
    if (!sound()) return;
    sound()->ToggleSound();
    // The look is read back from the manager after the switch, so the button shows the state
    // actually in force.
    showLook(soundOnBtn, soundOffBtn, sound()->IsSoundOff());
}

void HomeViewController::ToggleMusic() {
    screen::PlayClick();
    if (!sound()) return;
    sound()->ToggleMusic();
    showLook(musicOnBtn, musicOffBtn, sound()->IsMusicOff());
}

void HomeViewController::ToggleVibration() {
    screen::PlayClick();
    // Without the vibration service only the click remains, and the look stays unchanged.
    if (!vibration()) return;
    vibration()->ToggleVibration();
    ShowVibrationLook();
}

void HomeViewController::NativeShareBtn() {
    screen::PlayClick();
    if (share()) share()->NativeShare();
}

void HomeViewController::FacebookShareBtn() {
    screen::PlayClick();
    if (share()) share()->FacebookShare();
}

void HomeViewController::RateAppBtn() {
    screen::PlayClick();
    if (!share()) return;
    // An empty address is logged and never handed to the platform.
    if (share()->AppUrl().empty()) {
        engine::log::warning("Home: no store link is set; nothing opened");
        return;
    }
    engine().platform().openUrl(share()->AppUrl());
}

void HomeViewController::CloseSettingViewBtn() {
    screen::PlayClick();
}
