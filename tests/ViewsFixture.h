#pragma once
// Test fixtures for the screens: the view manager with its four views and the in-game sub-views with
// every element they drive, built in code the way a scene authors them (elements start at their hidden
// places); views that record their showings and activity; the small scenes of the scene flow.
#include "platform/core/Engine.h"
#include "screens/character/CharacterViewController.h"
#include "screens/flow/LoadingViewController.h"
#include "screens/flow/ViewManager.h"
#include "screens/ingame/EndGameViewController.h"
#include "screens/ingame/IngameViewController.h"
#include "screens/ingame/PlayingViewController.h"
#include "screens/ingame/ReviveViewController.h"

#include <memory>
#include <string>
#include <vector>

class IngameManager;

namespace fixtures {

using Journal = std::vector<std::string>;

// A view that writes "<tag>.on", "<tag>.off" and "<tag>.show" into a journal, around the real view's
// own behaviour.
template <class View>
class Journaled : public View {
  public:
    std::shared_ptr<Journal> journal;
    std::string tag;

    void OnShow() override {
        journal->push_back(tag + ".show");
        View::OnShow();
    }

  protected:
    void onEnable() override {
        journal->push_back(tag + ".on");
        View::onEnable();
    }
    void onDisable() override {
        journal->push_back(tag + ".off");
        View::onDisable();
    }
};

// Stands in for the screen that is not part of these tests (home).
class BlankView : public ViewController {
  public:
    void OnShow() override {}
};

struct Views {
    engine::GameObject* root = nullptr;
    ViewManager* manager = nullptr;
    Journaled<BlankView>* home = nullptr;
    Journaled<LoadingViewController>* loading = nullptr;
    Journaled<IngameViewController>* ingame = nullptr;
    Journaled<CharacterViewController>* character = nullptr;
    PlayingViewController* playing = nullptr;
    ReviveViewController* revive = nullptr;
    EndGameViewController* endGame = nullptr;
    std::shared_ptr<Journal> journal;
};

// The view manager, all four views active, the in-game sub-views inactive.
Views buildViews(engine::Engine& engine);

// Registers "Home", "Character" (each reports itself loaded before its first frame), "Loading" (the
// loading driver, with a background renderer named "Background") and "Ingame" (an in-game manager
// whose level has `bullets` bullets and no rings).
void registerScenes(engine::Engine& engine, int bullets = 3);

// Loads `name` and runs the frames until its controllers have started.
void openScene(engine::Engine& engine, const std::string& name);

}  // namespace fixtures
