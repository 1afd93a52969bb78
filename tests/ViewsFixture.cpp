/*
 * Builds by hand the tree of views and the small scenes that the view tests run on. buildViews
 * puts the home, loading, ingame and character views under one view manager and wires their
 * references. registerScenes gives the engine a builder for each scene name, and openScene loads a
 * scene and runs two frames. The Home and Character scenes report back through
 * ViewManager::Instance once started. The four top views share one journal, while the three views
 * inside the ingame view start inactive and are given none.
 */
#include "tests/ViewsFixture.h"

#include "gameplay/IngameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/LevelConnections.h"
#include "screens/flow/SceneLoader.h"

namespace fixtures {

namespace {

// Tells the view manager that the active scene is loaded, as each scene's controller does.
class SceneReporter : public engine::Component {
  protected:
    // Passing the active scene's name lets one class serve both Home and Character. Without a view
    // manager there is nobody to tell, so the scene still starts.
    void start() override {
        if (ViewManager* views = ViewManager::Instance())
            views->OnLoadingSceneDone(engine().scenes().activeSceneName());
    }
};

// Adds a child with a RectTransform under the parent and returns the transform; label and picture
// reach the new object through it to add their component.
engine::RectTransform* element(engine::GameObject& parent, const char* name, engine::Vec2 position = {},
                               engine::Vec3 scale = engine::Vec3{1.0f}) {
    engine::GameObject* object = parent.world().createObject(name, &parent.transform());
    auto* rect = object->addComponent<engine::RectTransform>();
    rect->setAnchoredPosition(position);
    rect->setLocalScale(scale);
    return rect;
}

engine::Text* label(engine::GameObject& parent, const char* name, engine::Vec3 scale = engine::Vec3{1.0f}) {
    return element(parent, name, {}, scale)->gameObject().addComponent<engine::Text>();
}

engine::Image* picture(engine::GameObject& parent, const char* name) {
    return element(parent, name)->gameObject().addComponent<engine::Image>();
}

// The active state is set before the view is added, so a view that starts hidden is added to an
// object that is already inactive.
template <class View>
View* view(engine::GameObject& parent, const char* name, bool active) {
    engine::GameObject* object = parent.world().createObject(name, &parent.transform());
    object->addComponent<engine::RectTransform>();
    object->setActive(active);
    return object->addComponent<View>();
}

// Needs views.root and views.journal to be set already. The tag tells this view apart from the
// others that share the journal.
template <class View>
Journaled<View>* journaledView(Views& views, const char* name, const char* tag) {
    auto* added = view<Journaled<View>>(*views.root, name, true);
    added->journal = views.journal;
    added->tag = tag;
    return added;
}

PlayingViewController* buildPlayingView(engine::GameObject& parent) {
    auto* playing = view<PlayingViewController>(parent, "PlayingView", false);
    engine::GameObject& root = playing->gameObject();
    playing->topBarTrans = element(root, "TopBar", {20.0f, 100.0f});
    playing->levelProgressFilterImg = picture(root, "LevelProgress");
    playing->currentLevelTxt = label(root, "CurrentLevel");
    playing->bulletViewTrans = element(root, "BulletView", {-150.0f, -300.0f});
    playing->bulletNumberTxt = label(root, "BulletNumber");
    return playing;
}

// The slider view and both buttons start at zero scale, so they stay invisible until something
// scales them up, even with the view active. The slider image is a child of the slider view and is
// hidden with it.
ReviveViewController* buildReviveView(engine::GameObject& parent) {
    auto* revive = view<ReviveViewController>(parent, "ReviveView", false);
    engine::GameObject& root = revive->gameObject();
    revive->reviveSliderViewTrans = element(root, "SliderView", {}, engine::Vec3{0.0f});
    revive->reviveSliderImg = picture(revive->reviveSliderViewTrans->gameObject(), "Slider");
    revive->reviveCountTxt = label(root, "Count");
    revive->reviveBtnTrans = element(root, "ReviveBtn", {}, engine::Vec3{0.0f});
    revive->closeReviveViewBtnTrans = element(root, "CloseBtn", {}, engine::Vec3{0.0f});
    return revive;
}

EndGameViewController* buildEndGameView(engine::GameObject& parent) {
    auto* endGame = view<EndGameViewController>(parent, "EndGameView", false);
    engine::GameObject& root = endGame->gameObject();
    endGame->topBarTrans = element(root, "TopBar", {30.0f, 200.0f});
    endGame->nextLevelTxt = label(root, "NextLevel");
    endGame->totalCoinsTxt = label(root, "TotalCoins");
    endGame->levelResultTxt = label(root, "LevelResult", engine::Vec3{0.0f});
    // The coin text and both buttons are children of this bar, so the alpha of its CanvasGroup,
    // zero at first, hides them together.
    engine::GameObject& midBar = element(root, "MidBar")->gameObject();
    endGame->midBarCanvasGroup = midBar.addComponent<engine::CanvasGroup>();
    endGame->midBarCanvasGroup->setAlpha(0.0f);
    endGame->collectedCoinsTxt = label(midBar, "CollectedCoins");
    endGame->doubleCoinsBtn = &element(midBar, "DoubleCoinsBtn")->gameObject();
    // No field refers to this button, so it has to be found by its name.
    element(midBar, "ClaimBtn");
    endGame->playBtnTrans = element(root, "PlayBtn", {}, engine::Vec3{0.0f});
    // A child of the play button, so it grows with it from zero scale.
    endGame->playTxt = label(endGame->playBtnTrans->gameObject(), "PlayText");
    endGame->shareBtnTrans = element(root, "ShareBtn", {-200.0f, -200.0f});
    endGame->characterBtnTrans = element(root, "CharacterBtn", {0.0f, -200.0f});
    endGame->homeBtnTrans = element(root, "HomeBtn", {200.0f, -200.0f});
    return endGame;
}

// Makes a level manager with a single config that covers levels 1 to 1000, so the bullet setting
// does not depend on the level reached. Passing 3 for bullets writes 3 as the minimum and 4 as the
// maximum.
void buildLevel(engine::Engine& engine, int bullets) {
    auto* level = engine.world().createObject("IngameManager")->addComponent<IngameManager>();
    scenes::connectLevel(*level);
    Tarnwick::LevelConfig::Fields fields;
    fields.minLevel = 1;
    fields.maxLevel = 1000;
    fields.minExtraBullet = bullets;
    fields.maxExtraBullet = bullets + 1;
    // Assigned after connectLevel, so this list replaces whatever the manager held before.
    level->listLevelConfig = {Tarnwick::LevelConfig(fields)};
}

}  // namespace

Views buildViews(engine::Engine& engine) {
    engine::World& world = engine.world();
    // Stays open until the function returns, so the whole tree is created and wired within the one
    // scope.
    engine::World::BuildScope build(world);
    Views views;
    views.journal = std::make_shared<Journal>();
    views.root = world.createObject("ViewManager");
    views.manager = views.root->addComponent<ViewManager>();
    views.home = journaledView<BlankView>(views, "HomeView", "home");
    views.loading = journaledView<LoadingViewController>(views, "LoadingView", "loading");
    views.loading->loadingTxt = label(views.loading->gameObject(), "LoadingText");
    views.loading->loadingSliderImg = picture(views.loading->gameObject(), "LoadingSlider");
    views.ingame = journaledView<IngameViewController>(views, "IngameView", "ingame");
    views.playing = buildPlayingView(views.ingame->gameObject());
    views.revive = buildReviveView(views.ingame->gameObject());
    views.endGame = buildEndGameView(views.ingame->gameObject());
    // The three views are reached through these references, so being children of the ingame view
    // is not enough.
    views.ingame->playingViewControl = views.playing;
    views.ingame->reviveViewControl = views.revive;
    views.ingame->endGameViewControl = views.endGame;
    views.character = journaledView<CharacterViewController>(views, "CharacterView", "character");
    views.character->topBarTrans = element(views.character->gameObject(), "TopBar", {0.0f, 150.0f});
    views.character->totalCoinsTxt = label(views.character->gameObject(), "TotalCoins");

    // Wired last, once all four views exist.
    views.manager->homeViewControl = views.home;
    views.manager->loadingViewControl = views.loading;
    views.manager->ingameViewControl = views.ingame;
    views.manager->characterViewControl = views.character;
    return views;
}

// Builds nothing yet: each builder runs when its scene is loaded. Call it before openScene, which
// loads by these names.
void registerScenes(engine::Engine& engine, int bullets) {
    engine::SceneManager& scenes = engine.scenes();
    for (const char* reporting : {"Home", "Character"}) {
        scenes.registerScene(reporting, [](engine::Engine& e) {
            e.world().createObject("SceneController")->addComponent<SceneReporter>();
        });
    }
    // Has a real SceneLoader and no SceneReporter. The background is created first so that the
    // loader can be pointed at its renderer.
    scenes.registerScene("Loading", [](engine::Engine& e) {
        engine::GameObject* loader = e.world().createObject("SceneLoader");
        auto* background = e.world().createObject("Background")->addComponent<engine::SpriteRenderer>();
        loader->addComponent<SceneLoader>()->backgroundRender = background;
    });
    // Captures bullets by value because the builder is run after this function has returned.
    scenes.registerScene("Ingame", [bullets](engine::Engine& e) { buildLevel(e, bullets); });
    // These are static calls, so what they set belongs to no single engine and could carry over
    // from an earlier test in the same process.
    SceneLoader::SetTargetScene("");
    SceneLoader::SetBackgroundSprite(nullptr);
}

// Advances the engine by two frames, a thirtieth of a second in all, which counts towards anything
// timed in the test.
void openScene(engine::Engine& engine, const std::string& name) {
    engine.scenes().loadScene(name);
    engine.runFrame(1.0f / 60.0f);  // the load happens after this frame
    engine.runFrame(1.0f / 60.0f);  // the new scene's controllers start before this one's updates
}

}  // namespace fixtures
