// The view manager and the scene flow: screen tweens, the single view manager, which view each loaded
// scene shows (and in which order the views change), and a scene change through "Loading" with its
// animated text and progress bar.
#include "data/EasyType.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/SceneLoader.h"
#include "tests/RegistryFixture.h"
#include "tests/ViewsFixture.h"

#include <gtest/gtest.h>

using fixtures::kFrame;

namespace {

// Gives each test its own engine, registry and set of views, built in that order because both
// builders take the engine. The derived fixtures add the starting state their group needs: tweens
// use it as built, view tests start with an empty journal, and scene tests start in an opened
// Home.
struct ViewsTest : ::testing::Test {
    engine::StandardEngine engine;
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    fixtures::Views views = fixtures::buildViews(engine);

    // Makes a bare element under the views' root for a tween to work on. The world keeps the
    // object, so the pointer is good only until the object is destroyed and a frame has run.
    engine::RectTransform* freeRect(engine::Vec2 position) {
        auto* rect = engine.world()
                         .createObject("Rect", &views.root->transform())
                         ->addComponent<engine::RectTransform>();
        rect->setAnchoredPosition(position);
        return rect;
    }
    // Reads the view's own flag, whatever its parents' state.
    bool shown(const ViewController* view) const { return view->gameObject().activeSelf(); }
    std::vector<ViewController*> allViews() const {
        return {views.home, views.loading, views.ingame, views.character};
    }
};

struct ViewManagerTween : ViewsTest {};
struct ViewManagerViews : ViewsTest {
    // Drops whatever building the views wrote, so a test reads just the entries it caused.
    ViewManagerViews() { views.journal->clear(); }
};
struct SceneLoaderFlow : ViewsTest {
    SceneLoaderFlow() {
        fixtures::registerScenes(engine);
        fixtures::openScene(engine, "Home");
    }
    engine::Text& loadingText() const { return *views.loading->loadingTxt; }
    float loadingBar() const { return views.loading->loadingSliderImg->fillAmount(); }
};

// Expected values come from the game's own curve, so these tests check the timing and the
// blending, not the curve's formula.
float easeInOutQuart(float t) {
    return Tarnwick::EasyType::MatchedLerpType(Tarnwick::LerpType::EaseInOutQuart, t);
}

}  // namespace

// --- tweens
// -------------------------------------------------------------------------------------------------

TEST_F(ViewManagerTween, AMoveToWhereTheElementAlreadyRoundsToLeavesItAlone) {
    struct Case {
        engine::Vec2 at;
        engine::Vec2 end;
        bool moves;
    };
    // The current position is rounded and compared with the end as given: 10.4 and -19.6 become 10
    // and -20, a match, so nothing moves. 11.5 becomes 12, not 11, and 10.4 becomes 10, not 10.4,
    // so those two move.
    const Case cases[] = {
        {{10.4f, -19.6f}, {10.0f, -20.0f}, false},
        {{10.5f, 0.0f}, {10.0f, 0.0f}, false},  // halves go to the even neighbour
        {{11.5f, 0.0f}, {11.0f, 0.0f}, true},
        {{10.4f, 0.0f}, {10.4f, 0.0f}, true},  // a fractional end never matches
    };
    engine.runFrame(kFrame);
    for (const Case& c : cases) {
        engine::RectTransform* rect = freeRect(c.at);
        // The start value lies far from every case's position, so a tween that runs cannot be
        // mistaken for one that was skipped.
        views.manager->MoveRect(rect, {500.0f, 500.0f}, c.end, 0.5f);
        fixtures::runFor(engine, 0.1);
        EXPECT_EQ(rect->anchoredPosition() != c.at, c.moves) << "at " << c.at.x << "," << c.at.y;
    }
}

TEST_F(ViewManagerTween, TheFirstStepRunsAtOnceAndTheLastLandsOnTheEnd) {
    // A tween takes its first step inside the call that starts it, using the current frame's
    // length, so one frame must have run before.
    engine.runFrame(kFrame);
    engine::RectTransform* rect = freeRect({0.0f, 100.0f});
    views.manager->MoveRect(rect, {0.0f, 100.0f}, {0.0f, 0.0f}, 0.5f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 100.0f * (1.0f - easeInOutQuart(kFrame / 0.5f)));
    // The first step already used one frame, so this brings the tween to 0.25 of its 0.5 s. The
    // curve is at 0.5 there, and 100 * (1 - 0.5) gives 50.
    fixtures::runFor(engine, 0.25 - kFrame);
    EXPECT_NEAR(rect->anchoredPosition().y, 50.0f, 0.01f) << "the curve's middle";
    fixtures::runFor(engine, 0.3);
    EXPECT_NEAR(rect->anchoredPosition().y, 0.0f, 1e-3f);

    views.manager->ScaleRect(rect, {0.0f, 0.0f}, {2.0f, 1.0f}, 0.5f);
    EXPECT_EQ(rect->localScale().z, 0.0f) << "the depth of the scale is written as 0";
    fixtures::runFor(engine, 0.6);
    EXPECT_NEAR(rect->localScale().x, 2.0f, 1e-3f);
    EXPECT_NEAR(rect->localScale().y, 1.0f, 1e-3f);
    EXPECT_EQ(rect->localScale().z, 0.0f);
}

// With no time to fill, the tween writes its start value and never moves on to the end: the
// position stays at 40, 50 and not 0, 0.
TEST_F(ViewManagerTween, ADurationOfZeroSetsTheStartValueAndEnds) {
    engine.runFrame(kFrame);
    engine::RectTransform* rect = freeRect({3.0f, 3.0f});
    views.manager->MoveRect(rect, {40.0f, 50.0f}, {0.0f, 0.0f}, 0.0f);
    views.manager->ScaleRect(rect, {0.5f, 0.25f}, {1.0f, 1.0f}, 0.0f);
    fixtures::runFor(engine, 0.2);
    EXPECT_EQ(rect->anchoredPosition(), engine::Vec2(40.0f, 50.0f));
    EXPECT_EQ(rect->localScale(), engine::Vec3(0.5f, 0.25f, 0.0f));
}

TEST_F(ViewManagerTween, AFadeKeepsTheColourAndEasesTheAlpha) {
    engine.runFrame(kFrame);
    auto* image = freeRect({})->gameObject().addComponent<engine::Image>();
    image->setColor({0.2f, 0.4f, 0.6f, 0.9f});
    // The fade is started as a task on the manager, and like the other tweens it has taken its
    // first step when the call returns.
    views.manager->startTask(views.manager->CRFadingImage(image, 0.0f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(image->color().a, easeInOutQuart(kFrame / 0.5f));
    fixtures::runFor(engine, 0.6);
    // Exact equality holds because the colour channels are carried over unchanged; the alpha of
    // 0.9 gives way to the tween's values.
    EXPECT_EQ(image->color().r, 0.2f);
    EXPECT_EQ(image->color().b, 0.6f);
    EXPECT_NEAR(image->color().a, 1.0f, 1e-3f);
}

TEST_F(ViewManagerTween, ATweenEndsWithItsElementBeforeTheElementIsFreed) {
    engine.runFrame(kFrame);
    engine::RectTransform* rect = freeRect({0.0f, 0.0f});
    auto* image = rect->gameObject().addComponent<engine::Image>();
    // Counted first, so that tasks already running in the engine do not disturb the checks below.
    const std::size_t idle = engine.tasks().runningCount();
    views.manager->MoveRect(rect, {0.0f, 0.0f}, {0.0f, 300.0f}, 1.0f);
    views.manager->ScaleRect(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, 1.0f);
    views.manager->startTask(views.manager->CRFadingImage(image, 0.0f, 1.0f, 1.0f));
    fixtures::runFor(engine, 0.2);
    ASSERT_EQ(engine.tasks().runningCount(), idle + 3);

    engine.world().destroy(&rect->gameObject());  // in the middle of the tweens, as a scene change does
    engine.runFrame(kFrame);                      // their next step sees it and ends; then it is freed
    EXPECT_EQ(engine.tasks().runningCount(), idle);
    // Runs past the tweens' full second, to show that none of them comes back after its element
    // has gone. The rect and image pointers must not be used from here on.
    fixtures::runFor(engine, 1.0);
    EXPECT_EQ(engine.tasks().runningCount(), idle);

    engine::RectTransform* other = freeRect({0.0f, 0.0f});
    views.manager->MoveRect(other, {0.0f, 0.0f}, {0.0f, 300.0f}, 0.5f);
    fixtures::runFor(engine, 0.6);
    EXPECT_NEAR(other->anchoredPosition().y, 300.0f, 1e-3f) << "tweens of live elements run to their end";
}

// --- views
// --------------------------------------------------------------------------------------------------

TEST_F(ViewManagerViews, EachSceneShowsItsViewThenHidesTheOthersInOrder) {
    struct Case {
        const char* scene;
        ViewController* view;
        fixtures::Journal journal;
    };
    const Case cases[] = {
        {"Home", views.home, {"home.on", "home.show", "loading.off", "ingame.off", "character.off"}},
        {"Ingame", views.ingame, {"ingame.on", "ingame.show", "loading.off", "home.off", "character.off"}},
        {"Character",
         views.character,
         {"character.on", "character.show", "ingame.off", "home.off", "loading.off"}},
        {"Loading", views.loading, {"loading.on", "loading.show", "ingame.off", "home.off", "character.off"}},
    };
    for (const Case& c : cases) {
        // Starts from the opposite of the wanted result: the scene's view off and the others on.
        // Each switch is then a real change that reaches the journal.
        for (ViewController* view : allViews()) view->gameObject().setActive(view != c.view);
        // Cleared after the set-up, whose own switching would otherwise be recorded too.
        views.journal->clear();
        views.manager->OnLoadingSceneDone(c.scene);
        EXPECT_EQ(*views.journal, c.journal) << c.scene;
    }
    // Loading is the last case, so the value its view set is still there after the loop.
    EXPECT_EQ(views.loading->loadingSliderImg->fillAmount(), 0.5f) << "the loading view's OnShow ran";
}

TEST_F(ViewManagerViews, AnUnknownSceneNameChangesNothing) {
    // Names match exactly, so "home" does not count as "Home".
    for (const char* name : {"home", "Menu", ""}) views.manager->OnLoadingSceneDone(name);
    EXPECT_TRUE(views.journal->empty());
    EXPECT_TRUE(shown(views.home) && shown(views.loading) && shown(views.ingame) && shown(views.character));
}

TEST_F(ViewManagerViews, AViewTheSceneDoesNotCarryIsSkipped) {
    // Only the manager's pointers are cleared; the views themselves stay in the world and active.
    views.manager->homeViewControl = nullptr;
    views.manager->characterViewControl = nullptr;
    views.manager->OnLoadingSceneDone("Home");
    EXPECT_EQ(*views.journal, (fixtures::Journal{"loading.off", "ingame.off"}));
    views.manager->OnLoadingSceneDone("Character");
    // The home view is still on because the manager no longer has a pointer through which to hide
    // it.
    EXPECT_TRUE(shown(views.home) && !shown(views.ingame) && !shown(views.loading));
}

TEST_F(ViewManagerViews, ASecondViewManagerIsGoneBeforeItsViewsCanShow) {
    // The copy's manager finds the first one in place and its root is marked destroyed during the
    // build. No frame runs in this test, so the copy can still be inspected.
    fixtures::Views copy = fixtures::buildViews(engine);
    EXPECT_TRUE(copy.root->isDestroyed());
    EXPECT_EQ(ViewManager::Instance(), views.manager);
    views.manager->OnLoadingSceneDone("Home");
    // The copy has a journal of its own, so a show reaching its home view would appear here and
    // not among the first manager's entries.
    EXPECT_TRUE(std::find(copy.journal->begin(), copy.journal->end(), "home.show") == copy.journal->end());
}

TEST_F(ViewManagerViews, TheClickSoundIsTheButtonClip) {
    views.manager->PlayClickButtonSound();
    EXPECT_EQ(fixtures::oneShots(engine, "button"), 1u);
}

// --- the scene flow -------------------------------------------------------------------------------------

TEST_F(SceneLoaderFlow, ASceneChangeWaitsThenShowsTheLoadingViewAndItsDots) {
    ASSERT_TRUE(shown(views.home));
    views.manager->LoadScene("Ingame", 0.2f);
    // Eleven frames stay just short of the 0.2 s delay, and the old scene must remain throughout.
    for (int frame = 1; frame < 12; ++frame) {
        engine.runFrame(kFrame);
        ASSERT_EQ(engine.scenes().activeSceneName(), "Home") << "frame " << frame;
        ASSERT_TRUE(shown(views.home));
    }
    engine.runFrame(kFrame);  // 0.2 s: "Loading" replaces "Home" after this frame
    engine.runFrame(kFrame);  // its driver starts before this frame's updates
    EXPECT_EQ(engine.scenes().activeSceneName(), "Loading");
    // The loader holds the final destination while "Loading" is the active scene.
    EXPECT_EQ(SceneLoader::TargetScene(), "Ingame");
    EXPECT_TRUE(shown(views.loading) && !shown(views.home));
    EXPECT_EQ(loadingText().text(), "LOADING.");
    // This half-full bar is the value the view sets when shown, before the load reports any
    // progress.
    EXPECT_EQ(loadingBar(), 0.5f);

    // The text gains a dot with each of these 0.05 s steps and goes from three back to one.
    fixtures::runFor(engine, 0.05);
    EXPECT_EQ(loadingText().text(), "LOADING..");
    EXPECT_GT(loadingBar(), 0.0f);
    EXPECT_LT(loadingBar(), 0.5f) << "the bar now shows the load's own progress";
    fixtures::runFor(engine, 0.05);
    EXPECT_EQ(loadingText().text(), "LOADING...");
    fixtures::runFor(engine, 0.05);
    EXPECT_EQ(loadingText().text(), "LOADING.");

    fixtures::runFor(engine, 0.3);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Ingame");
    EXPECT_TRUE(shown(views.ingame) && !shown(views.loading));
    EXPECT_TRUE(views.playing->gameObject().activeSelf()) << "the level is under way";
}

TEST_F(SceneLoaderFlow, CallsAreIndependentAndEachLoadsItsOwnTarget) {
    views.manager->LoadScene("Ingame", 0.2f);
    views.manager->LoadScene("Character", 0.8f);
    // At 0.7 s the first call's 0.2 s delay and its loading are over, while the second call's 0.8
    // s delay is still running.
    fixtures::runFor(engine, 0.7);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Ingame");
    // 1.3 s in all, which leaves 0.5 s after the second delay for its pass through "Loading".
    fixtures::runFor(engine, 0.6);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Character");
    EXPECT_TRUE(shown(views.character) && !shown(views.ingame) && !shown(views.loading));
}

TEST_F(SceneLoaderFlow, TheChosenBackgroundShowsOnEveryLaterLoadingScreen) {
    views.manager->LoadScene("Character", 0.0f);
    // Short enough to stop while "Loading" is still up, where the background object can be found.
    fixtures::runFor(engine, 0.05);
    ASSERT_EQ(engine.scenes().activeSceneName(), "Loading");
    EXPECT_EQ(engine.world().find("Background")->getComponent<engine::SpriteRenderer>()->sprite(), nullptr);
    fixtures::runFor(engine, 0.5);

    auto forest = std::make_shared<engine::Sprite>("Forest", nullptr);
    views.manager->LoadScene("Home", 0.2f);
    SceneLoader::SetBackgroundSprite(forest);  // set right after the call, in place before the delay ends
    // The 0.2 s delay plus 0.05 s lands inside the loading screen again, this time with a sprite
    // chosen.
    fixtures::runFor(engine, 0.25);
    ASSERT_EQ(engine.scenes().activeSceneName(), "Loading");
    EXPECT_EQ(engine.world().find("Background")->getComponent<engine::SpriteRenderer>()->sprite(), forest);
}

TEST_F(SceneLoaderFlow, AnUnknownTargetLeavesThePlayerWhereTheyAre) {
    // Must exist before the call, so that the message about the unknown scene is captured.
    engine::log::ScopedCapture log;
    views.manager->LoadScene("Nowhere", 0.1f);
    // Runs well beyond the 0.1 s delay, so the refused load has had its chance to change the
    // scene.
    fixtures::runFor(engine, 0.5);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Home");
    EXPECT_TRUE(shown(views.home));
    EXPECT_TRUE(log.contains("Nowhere"));
}
