#pragma once
// The screen of the "Ingame" scene: shows the playing, revive or end-game view to fit the published
// in-game state.
#include "data/IngameState.h"
#include "screens/flow/ViewController.h"

class PlayingViewController;
class ReviveViewController;
class EndGameViewController;

class IngameViewController : public ViewController {
  public:
    // Scene data: the three sub-views, children of this view.
    PlayingViewController* playingViewControl = nullptr;
    ReviveViewController* reviveViewControl = nullptr;
    EndGameViewController* endGameViewControl = nullptr;

    PlayingViewController* PlayingViewControl() const { return playingViewControl; }

    void OnShow() override;
    void GameManager_GameStateChanged(Tarnwick::IngameState state);

  protected:
    void onDisable() override;

  private:
    engine::Task CRShowReviveView();
    engine::Task CRShowEndGameView();
};
