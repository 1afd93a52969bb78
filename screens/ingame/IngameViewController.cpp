#include "screens/ingame/IngameViewController.h"

#include "gameplay/IngameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "screens/flow/ScreenMoves.h"
#include "screens/ingame/EndGameViewController.h"
#include "screens/ingame/PauseViewController.h"
#include "screens/ingame/PlayingViewController.h"
#include "screens/ingame/ReviveViewController.h"

namespace {

constexpr float kShowDelay = 0.3f;  // seconds between a level's end or revive offer and its view

void setViewActive(ViewController* view, bool active) {
    if (view) view->gameObject().setActive(active);
}

// Shows `view` (and calls its OnShow) and hides the two others.
void switchTo(ViewController* view, ViewController* other, ViewController* another) {
    setViewActive(view, true);
    if (view) view->OnShow();
    setViewActive(other, false);
    setViewActive(another, false);
}

}  // namespace

void IngameViewController::OnShow() {
    IngameManager::GameStateChanged.unsubscribe(this);  // a second OnShow must not double the handler
    IngameManager::GameStateChanged.subscribe(
        this, [this](Tarnwick::IngameState state) { GameManager_GameStateChanged(state); });
    engine().pauseChanged().unsubscribe(this);
    engine().pauseChanged().subscribe(this, [this](bool paused) {
        if (paused) ShowPause();
    });
    setViewActive(pauseViewControl, false);
}

void IngameViewController::onDisable() {
    IngameManager::GameStateChanged.unsubscribe(this);
    engine().pauseChanged().unsubscribe(this);
}

bool IngameViewController::ShowPause() {
    const IngameManager* level = IngameManager::Instance();
    const bool playing = level && level->IngameState() == Tarnwick::IngameState::Ingame_Playing;
    if (!playing || !pauseViewControl || !playingViewControl ||
        !playingViewControl->gameObject().activeSelf())
        return false;
    if (!pauseViewControl->gameObject().activeSelf()) {
        setViewActive(pauseViewControl, true);
        pauseViewControl->OnShow();
    }
    return true;
}

void IngameViewController::PauseBtn() {
    screen::PlayClick();
    ShowPause();
}

// In a level being played the back key pauses, and on the pause it resumes; the revive offer and the
// result screen have their own buttons and no back.
bool IngameViewController::OnBack() {
    if (pauseViewControl && pauseViewControl->gameObject().activeSelf()) {
        pauseViewControl->ResumeBtn();
        return true;
    }
    return ShowPause();
}

void IngameViewController::GameManager_GameStateChanged(Tarnwick::IngameState state) {
    switch (state) {
        case Tarnwick::IngameState::Ingame_Playing:
            switchTo(playingViewControl, reviveViewControl, endGameViewControl);
            break;
        case Tarnwick::IngameState::Ingame_Revive:
            startTask(CRShowReviveView());
            break;
        case Tarnwick::IngameState::Ingame_GameOver:
        case Tarnwick::IngameState::Ingame_CompletedLevel:
            startTask(CRShowEndGameView());
            break;
    }
}

engine::Task IngameViewController::CRShowReviveView() {
    co_await engine::waitSeconds(kShowDelay);
    switchTo(reviveViewControl, playingViewControl, endGameViewControl);
}

engine::Task IngameViewController::CRShowEndGameView() {
    co_await engine::waitSeconds(kShowDelay);
    switchTo(endGameViewControl, reviveViewControl, playingViewControl);
}
