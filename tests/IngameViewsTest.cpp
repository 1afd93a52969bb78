// The screens of a level: the in-game view following the published states, the playing view's level,
// bullets and progress, the revive offer's count-down, and the result screen's texts, coins and
// buttons. Levels are run by a real in-game manager whose level has no rings.
#include "data/PreferenceKey.h"
#include "gameplay/IngameManager.h"
#include "online/ShareManager.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/SceneLoader.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "tests/RegistryFixture.h"
#include "tests/ViewsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixtures::kFrame;
using Tarnwick::IngameState;

namespace {

// Handed to the scene fixture as the level's bullets; the shot test expects the text to go from 3
// to 2.
constexpr int kBullets = 3;

// The member order matters: the engine is constructed first because the registry and the views are
// built on it, and C++ destroys them in reverse, so the engine goes last. GoogleTest makes a new
// fixture for each test, so no level, coin or view state passes from one test to the next.
struct LevelTest : ::testing::Test {
    engine::StandardEngine engine;
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    fixtures::Views views = fixtures::buildViews(engine);

    // The scenes have to be registered before startLevel() opens "Ingame" by its name.
    LevelTest() { fixtures::registerScenes(engine, kBullets); }

    // The level number is written to the preferences before the scene opens, since the views take
    // it from there: startLevel(7) gives "LEVEL: 7".
    void startLevel(int savedLevel = 1) {
        engine.preferences().setInt(Tarnwick::PreferenceKey::SAVED_LEVEL_PPK, savedLevel);
        fixtures::openScene(engine, "Ingame");
    }
    // Looks the manager up on each call instead of keeping it, because some tests open the scene
    // several times. Call it only after startLevel(), as the result is dereferenced unchecked.
    IngameManager& level() const { return *IngameManager::Instance(); }
    // Reads the object's own active flag only; an inactive parent would not make this false.
    static bool shown(const engine::Component* view) { return view->gameObject().activeSelf(); }
    void run(double seconds) { fixtures::runFor(engine, seconds); }
    // The revive offer, shown: the state is published and its view's delay has passed.
    void openRevive() {
        level().Revive();
        run(0.3);
    }
};

// Empty fixtures that only give each view its own suite name.
struct IngameViewSwitch : LevelTest {};
struct IngameViewPlaying : LevelTest {};
struct ReviveViewOffer : LevelTest {};
struct EndGameViewResult : LevelTest {
    EndGameViewController& view() const { return *views.endGame; }
    // Starts a level, gives it its coins and then ends it, in that order, so that the coins are in
    // place when the result is worked out. The 0.3 s run covers the delay before the result screen
    // shows. The ASSERT returns from this helper only, so the calling test carries on after a
    // failure here.
    void endLevel(bool completed, int collectedCoins, int savedLevel = 3) {
        startLevel(savedLevel);
        registry.coins->SetCollectedCoins(collectedCoins);
        completed ? level().CompletedLevel() : level().GameOver();
        run(0.3);
        ASSERT_TRUE(shown(views.endGame));
    }
};

}  // namespace

// --- the in-game view -------------------------------------------------------------------------------------

TEST_F(IngameViewSwitch, PlayingShowsAtOnceTheOtherStatesAFifthAndATenthLater) {
    startLevel();
    EXPECT_TRUE(shown(views.ingame) && shown(views.playing));
    EXPECT_FALSE(shown(views.revive) || shown(views.endGame));

    level().Revive();
    // Stops one frame short of the delay, and the single frame below completes it, so the pair
    // pins the switch to one exact frame.
    run(0.3 - kFrame);
    EXPECT_TRUE(shown(views.playing) && !shown(views.revive)) << "not before 0.3 s";
    engine.runFrame(kFrame);
    EXPECT_TRUE(shown(views.revive) && !shown(views.playing) && !shown(views.endGame));

    // No frame runs between this call and the check, which is what proves that playing is shown
    // without a delay.
    level().SetContinueGame();
    EXPECT_TRUE(shown(views.playing) && !shown(views.revive)) << "in the same frame";

    level().GameOver();
    run(0.3 - kFrame);
    EXPECT_FALSE(shown(views.endGame));
    engine.runFrame(kFrame);
    EXPECT_TRUE(shown(views.endGame) && !shown(views.playing) && !shown(views.revive));
}

TEST_F(IngameViewSwitch, AHiddenInGameViewNoLongerFollowsTheState) {
    startLevel();
    level().CompletedLevel();
    // Disabling the view has to do two things: drop the show already pending from CompletedLevel()
    // and stop listening to later states.
    views.ingame->gameObject().setActive(false);  // another scene's view took over
    // Activating the object again is not enough to make the view follow the state; the checks
    // below hold until OnShow() is called.
    views.ingame->gameObject().setActive(true);
    run(0.5);
    EXPECT_FALSE(shown(views.endGame)) << "the pending show died with the view's disabling";
    level().GameOver();
    run(0.5);
    EXPECT_FALSE(shown(views.endGame)) << "the disabled view unsubscribed";
    views.ingame->OnShow();
    // The level is already lost at this point, so it goes back to playing first and the GameOver()
    // below is a real change of state.
    level().SetContinueGame();
    level().GameOver();
    run(0.3);
    EXPECT_TRUE(shown(views.endGame)) << "showing it again subscribes it again";
}

// --- the playing view -------------------------------------------------------------------------------------

TEST_F(IngameViewPlaying, ShowsTheLevelAndFollowsEveryShot) {
    startLevel(7);
    EXPECT_EQ(views.playing->currentLevelTxt->text(), "LEVEL: 7");
    EXPECT_EQ(views.playing->bulletNumberTxt->text(), std::to_string(kBullets));
    // One shot takes one bullet, 3 to 2, and the text is read after a frame has run.
    level().HandlePlayerShoot();
    engine.runFrame(kFrame);
    EXPECT_EQ(views.playing->bulletNumberTxt->text(), std::to_string(kBullets - 1));
}

TEST_F(IngameViewPlaying, TheBarsSlideInAndGoBackWhenHidden) {
    startLevel();
    // Long enough for both slides to finish. Each bar moves along one axis only: the top bar in y
    // and the bullet view in x, so the other coordinate is compared exactly while the moving one
    // gets a tolerance.
    run(0.6);
    EXPECT_NEAR(views.playing->topBarTrans->anchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(views.playing->topBarTrans->anchoredPosition().x, 20.0f);
    EXPECT_NEAR(views.playing->bulletViewTrans->anchoredPosition().x, 0.0f, 1e-3f);
    EXPECT_EQ(views.playing->bulletViewTrans->anchoredPosition().y, -300.0f);
    // Hiding puts both bars back at their off-screen start, y 100 and x -150, so that the next
    // showing can slide them in again.
    views.playing->gameObject().setActive(false);
    EXPECT_EQ(views.playing->topBarTrans->anchoredPosition(), engine::Vec2(20.0f, 100.0f));
    EXPECT_EQ(views.playing->bulletViewTrans->anchoredPosition(), engine::Vec2(-150.0f, -300.0f));
}

TEST_F(IngameViewPlaying, ProgressMovesToItsShareWithinATenthAndSurvivesARevive) {
    startLevel();
    engine::Image& bar = *views.playing->levelProgressFilterImg;
    EXPECT_EQ(bar.fillAmount(), 0.0f);
    // 10 of 40 pieces is a share of 0.25, which the bar reaches in 0.1 s.
    views.playing->UpdateLevelProgressUI(10, 40);
    EXPECT_GT(bar.fillAmount(), 0.0f) << "the first step runs at once";
    run(0.1);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25f);
    // A total of zero must not be divided by; the call leaves the bar at 0.25.
    views.playing->UpdateLevelProgressUI(1, 0);  // a level without pieces has no share to show
    run(0.2);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25f);

    // The offer hides the playing view and continuing shows it again, so this also checks that
    // hiding and showing do not empty the bar.
    openRevive();
    level().SetContinueGame();
    run(0.2);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.25f) << "a revived level keeps its progress";
}

// --- the revive view
// ----------------------------------------------------------------------------------------

TEST_F(ReviveViewOffer, CountsDownInWholeSecondsAndLosesTheLevelFiveAndAHalfSecondsLater) {
    // A wait time and each text the counter shows for it, in order, the starting one included.
    struct Case {
        float waitTime;
        std::vector<std::string> texts;
    };
    // Both cases take five steps: 5 goes down to 0, while 4.5 still stands at 0.5 after four steps
    // and needs a fifth, ending at -0.5. That is why both lose the level after 0.5 + 5 = 5.5 s.
    const Case cases[] = {
        {5.0f, {"5", "4", "3", "2", "1", "0"}},
        {4.5f, {"4.5", "3.5", "2.5", "1.5", "0.5", "-0.5"}},
    };
    for (const Case& c : cases) {
        startLevel();
        // Set before the offer opens, because the count starts from this value when the view is
        // shown.
        level().reviveWaitTime = c.waitTime;
        openRevive();
        // The starting text is taken by hand, since the loop below records a text only when it
        // differs from the last one.
        std::vector<std::string> texts{views.revive->reviveCountTxt->text()};
        EXPECT_EQ(views.revive->reviveSliderImg->fillAmount(), 1.0f);
        double lostAfter = 0.0;
        // The 10 s limit ends the loop if the level is never lost, so a broken count-down fails
        // the checks instead of hanging the test.
        while (level().IngameState() == IngameState::Ingame_Revive && lostAfter < 10.0) {
            engine.runFrame(kFrame);
            lostAfter += kFrame;
            if (views.revive->reviveCountTxt->text() != texts.back())
                texts.push_back(views.revive->reviveCountTxt->text());
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_NEAR(lostAfter, 5.5, 1.5 * kFrame) << "half a second, then one second per step";
        EXPECT_EQ(level().IngameState(), IngameState::Ingame_GameOver);
        EXPECT_NEAR(views.revive->reviveSliderImg->fillAmount(), 0.0f, 1e-6f) << "the dial is empty";
    }
}

TEST_F(ReviveViewOffer, TheButtonsAppearOneAfterAnotherAndTheReviveButtonPulses) {
    startLevel();
    openRevive();
    engine::RectTransform& slider = *views.revive->reviveSliderViewTrans;
    engine::RectTransform& close = *views.revive->closeReviveViewBtnTrans;
    engine::RectTransform& revive = *views.revive->reviveBtnTrans;
    EXPECT_GT(slider.localScale().x, 0.0f);
    // openRevive() has already run the view's first frame, so this stops just short of 1.5 s and
    // the two frames that follow step over it.
    run(1.5 - kFrame);
    EXPECT_EQ(close.localScale().x, 0.0f) << "the decline button waits 1.5 s";
    run(2 * kFrame);
    EXPECT_GT(close.localScale().x, 0.0f);
    // Both start outside the range of the pulse, so the first frame replaces them; the loop then
    // keeps the extremes, expected at 1.0 and 1.15.
    float smallest = 10.0f;
    float largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        engine.runFrame(kFrame);
        smallest = std::min(smallest, revive.localScale().x);
        largest = std::max(largest, revive.localScale().x);
    }
    EXPECT_NEAR(smallest, 1.0f, 0.01f);
    EXPECT_NEAR(largest, 1.15f, 0.01f);

    // Hiding sets the dial and the decline button back to zero scale, ready to grow again at the
    // next offer.
    views.revive->gameObject().setActive(false);
    EXPECT_EQ(slider.localScale(), engine::Vec3(0.0f));
    EXPECT_EQ(close.localScale(), engine::Vec3(0.0f));
    EXPECT_GT(revive.localScale().x, 0.0f) << "the revive button keeps its scale";
}

TEST_F(ReviveViewOffer, DecliningLosesTheLevelAtOnceAndStopsTheCountDown) {
    startLevel();
    openRevive();
    run(2.0);
    // The state is checked with no frame in between: declining does not wait for the count to run
    // out.
    views.revive->CloseReviveViewBtn();
    EXPECT_EQ(level().IngameState(), IngameState::Ingame_GameOver);
    EXPECT_EQ(fixtures::oneShots(engine, "button"), 1u);
    const std::string count = views.revive->reviveCountTxt->text();
    const float dial = views.revive->reviveSliderImg->fillAmount();
    // Shorter than the 0.3 s before the result screen takes over, so the offer is still the view
    // on screen while its text and dial must stand still.
    run(0.2);
    EXPECT_EQ(views.revive->reviveCountTxt->text(), count);
    EXPECT_EQ(views.revive->reviveSliderImg->fillAmount(), dial);
}

TEST_F(ReviveViewOffer, ASuccessfulReviveStopsTheCountDownWithoutEndingTheLevel) {
    startLevel();
    openRevive();
    run(1.0);
    views.revive->ReviveBtn();
    EXPECT_EQ(fixtures::oneShots(engine, "button"), 1u);
    level().SetContinueGame();  // what the ad manager does with a video watched to the end
    EXPECT_TRUE(shown(views.playing));
    // Longer than the 5.5 s a five-second offer needs to lose the level, so a count-down left
    // running would show up here as a game over.
    run(6.0);
    EXPECT_EQ(level().IngameState(), IngameState::Ingame_Playing);
}

// --- the end-game view
// --------------------------------------------------------------------------------------

TEST_F(EndGameViewResult, ALostLevelForfeitsItsCoins) {
    registry.coins->SetTotalCoins(500);
    // The 12 collected coins drop to 0 and the total stays at 500. The saved level does not
    // advance either, so the next level is still 3.
    endLevel(false, 12);
    EXPECT_EQ(view().levelResultTxt->text(), "LEVEL FAILED !");
    EXPECT_EQ(view().levelResultTxt->color(), (engine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(view().playTxt->text(), "REPLAY");
    EXPECT_EQ(view().nextLevelTxt->text(), "NEXT LEVEL: 3");
    EXPECT_FALSE(view().midBarCanvasGroup->gameObject().activeSelf());
    EXPECT_EQ(registry.coins->CollectedCoins(), 0);
    run(1.0);
    EXPECT_EQ(view().totalCoinsTxt->text(), "500");
    EXPECT_EQ(view().collectedCoinsTxt->text(), "0");
}

TEST_F(EndGameViewResult, ACompletedLevelOffersItsCoins) {
    // Completing level 3 moves the saved level on, hence "NEXT LEVEL: 4" below.
    endLevel(true, 20);
    EXPECT_EQ(view().levelResultTxt->text(), "LEVEL COMPLETED !");
    EXPECT_EQ(view().levelResultTxt->color(), (engine::Color{0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(view().playTxt->text(), "CONTINUE");
    EXPECT_EQ(view().nextLevelTxt->text(), "NEXT LEVEL: 4");
    EXPECT_TRUE(view().midBarCanvasGroup->gameObject().activeSelf());
    // The fade goes from 0 to 1 in 0.5 s, so one frame's step is the frame time divided by 0.5.
    EXPECT_FLOAT_EQ(view().midBarCanvasGroup->alpha(), kFrame / 0.5f) << "the fade's first step runs at once";
    EXPECT_FALSE(view().doubleCoinsBtn->activeSelf()) << "no rewarded video is ready";
    run(0.5);
    EXPECT_EQ(view().midBarCanvasGroup->alpha(), 1.0f);
}

TEST_F(EndGameViewResult, ACompletedLevelWithoutCoinsShowsNoCoinsBar) {
    // A win alone does not bring up the coins bar; there must also be something to claim.
    endLevel(true, 0);
    EXPECT_FALSE(view().midBarCanvasGroup->gameObject().activeSelf());
}

TEST_F(EndGameViewResult, TheElementsEnterOnTheirTimetableAndResetWhenHidden) {
    endLevel(true, 5);
    struct Entrance {
        engine::RectTransform* rect;
        double startsAt;
    };
    const Entrance bottom[] = {
        {view().shareBtnTrans, 0.15}, {view().characterBtnTrans, 0.30}, {view().homeBtnTrans, 0.45}};
    // Time since the view was shown. endLevel() stops on the frame that shows it, so one frame has
    // already counted.
    double elapsed = kFrame;  // the view's first frame has run
    for (const Entrance& button : bottom) {
        // Runs to one frame before the entrance; the two frames below then end one frame after it.
        // For the button at 0.30 s, elapsed is 0.15 s plus a frame, so this runs 0.15 s less two
        // frames.
        run(button.startsAt - elapsed - kFrame);
        EXPECT_EQ(button.rect->anchoredPosition().y, -200.0f) << "before " << button.startsAt;
        run(2 * kFrame);
        EXPECT_GT(button.rect->anchoredPosition().y, -200.0f) << "after " << button.startsAt;
        elapsed = button.startsAt + kFrame;
    }
    run(1.0);
    EXPECT_NEAR(view().topBarTrans->anchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(view().homeBtnTrans->anchoredPosition().y, 150.0f, 1e-3f);
    EXPECT_NEAR(view().playBtnTrans->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(view().levelResultTxt->rectTransform()->localScale().x, 1.0f, 1e-3f);

    // Hiding returns each element to its state before the entrance, so a second result screen
    // would play the same timetable from the start.
    views.endGame->gameObject().setActive(false);
    EXPECT_EQ(view().topBarTrans->anchoredPosition(), engine::Vec2(30.0f, 200.0f));
    EXPECT_EQ(view().levelResultTxt->rectTransform()->localScale(), engine::Vec3(0.0f));
    EXPECT_EQ(view().midBarCanvasGroup->alpha(), 0.0f);
    EXPECT_EQ(view().playBtnTrans->localScale(), engine::Vec3(0.0f));
    for (engine::RectTransform* rect :
         {view().shareBtnTrans, view().characterBtnTrans, view().homeBtnTrans}) {
        EXPECT_EQ(rect->anchoredPosition().y, -200.0f);
    }
}

TEST_F(EndGameViewResult, ClaimingAddsTheCoinsWithTheCount) {
    registry.coins->SetTotalCoins(100);
    endLevel(true, 20);
    // Claiming hides the coins bar at once and plays both sounds, but the total starts to move
    // only after 0.3 s.
    view().ClaimBtn();
    EXPECT_FALSE(view().midBarCanvasGroup->gameObject().activeSelf());
    EXPECT_EQ(fixtures::oneShots(engine, "button"), 1u);
    EXPECT_EQ(fixtures::oneShots(engine, "rewarded"), 1u);
    run(0.3 - kFrame);
    EXPECT_EQ(view().totalCoinsTxt->text(), "100") << "the count starts after 0.3 s";
    run(0.3);
    // About 0.6 s after the claim the count is under way, so the total lies strictly between 100
    // and 120 and the text must match it. The exact value is left open, as it depends on the
    // frame.
    const int midway = registry.coins->TotalCoins();
    EXPECT_GT(midway, 100);
    EXPECT_LT(midway, 120);
    EXPECT_EQ(view().totalCoinsTxt->text(), std::to_string(midway));
    run(0.3);
    EXPECT_EQ(registry.coins->TotalCoins(), 120);
    EXPECT_EQ(view().totalCoinsTxt->text(), "120");
}

// A claim in the middle of the count takes the level's final amount, the part still counting included.
TEST_F(EndGameViewResult, DoubledCoinsCountUpAndAClaimTakesTheFinalAmountOnce) {
    registry.coins->SetTotalCoins(0);
    endLevel(true, 20);
    // No rewarded video is ready in these tests, so the button is switched on by hand to check
    // that pressing it hides it.
    view().doubleCoinsBtn->setActive(true);
    view().DoubleCoinsBtn();
    EXPECT_FALSE(view().doubleCoinsBtn->activeSelf());
    registry.reward->RewardCollectedCoins(20, 0.2f);  // what the ad manager pays for a watched video
    run(0.45);
    // Read while the reward is still counting from 20 to 40, so the claim below falls in the
    // middle of the count.
    const int reached = registry.coins->CollectedCoins();
    EXPECT_GT(reached, 20);
    EXPECT_LT(reached, 40);
    EXPECT_EQ(view().collectedCoinsTxt->text(), std::to_string(reached));
    view().ClaimBtn();
    run(2.0);
    // The claim pays 20 + 20 = 40, not the amount reached when it was pressed, and the two counts
    // together must not pay any part twice.
    EXPECT_EQ(registry.coins->CollectedCoins(), 40);
    EXPECT_EQ(registry.coins->TotalCoins(), 40);
}

TEST_F(EndGameViewResult, TheWaysOnLoadTheirScenesAfterAThirdOfASecond) {
    struct Case {
        void (EndGameViewController::*button)();
        const char* target;
    };
    for (const Case c : {Case{&EndGameViewController::PlayBtn, "Ingame"},
                         Case{&EndGameViewController::CharacterBtn, "Character"},
                         Case{&EndGameViewController::HomeBtn, "Home"}}) {
        // Each case starts a new level, because the one before it left the engine in another
        // scene.
        endLevel(false, 0);
        (view().*c.button)();
        run(0.3 - kFrame);
        EXPECT_EQ(engine.scenes().activeSceneName(), "Ingame");
        // Two frames step over the 0.3 s mark. The loading scene is active first and holds the
        // name of the target, which becomes active within the next half second.
        run(2 * kFrame);
        EXPECT_EQ(engine.scenes().activeSceneName(), "Loading");
        EXPECT_EQ(SceneLoader::TargetScene(), c.target);
        run(0.5);
        EXPECT_EQ(engine.scenes().activeSceneName(), c.target);
    }
}

TEST_F(EndGameViewResult, SharingHandsTheShareSheetTheText) {
    // Set before sharing, because the shared text is the fixed message followed by this address.
    registry.share->appUrl = "https://store.example/store/apps/details?id=game";
    endLevel(true, 0);
    view().ShareBtn();
    // An ASSERT, so that the test stops here rather than index an empty list below.
    ASSERT_EQ(fixtures::platform(engine).shares().size(), 1u);
    EXPECT_EQ(fixtures::platform(engine).shares()[0].text,
              "Can you beat my score!!! https://store.example/store/apps/details?id=game");
    EXPECT_EQ(fixtures::oneShots(engine, "button"), 1u);
}
