#pragma once
// The screen of the "Ingame" scene: shows the playing, revive or end-game view to fit the published
// in-game state, and the pause over the playing view when the player asks for it with the back key
// or the window goes away (loses its focus, is hidden, the app goes to the background).
#include "data/IngameState.h"
#include "screens/flow/ViewController.h"

class PlayingViewController;
class ReviveViewController;
class EndGameViewController;
class PauseViewController;

class IngameViewController : public ViewController {
  public:
    // Scene data: the three sub-views, children of this view.
    PlayingViewController* playingViewControl = nullptr;
    ReviveViewController* reviveViewControl = nullptr;
    EndGameViewController* endGameViewControl = nullptr;
    PauseViewController* pauseViewControl = nullptr;

    PlayingViewController* PlayingViewControl() const { return playingViewControl; }

    void OnShow() override;
    void GameManager_GameStateChanged(Tarnwick::IngameState state);
    bool OnBack() override;
    // Opens the pause over a level being played; anything else has nothing to pause.
    bool ShowPause();
    // The pause button over the playing view, for a phone without a back key.
    void PauseBtn();

  protected:
    void onDisable() override;

  private:
    engine::Task CRShowReviveView();
    engine::Task CRShowEndGameView();
};
