// The environment list in the real "Home" scene: a fresh installation's locks and prices, the lock
// panel's place around the price (it covers the unlock button until the total reaches the price, and
// a covered button cannot be pressed), unlocking at once, and the chosen environment carried into the
// level with its picture on the loading screen.
#include "data/EnvironmentType.h"
#include "gameplay/IngameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/BackgroundPictures.h"
#include "screens/environments/EnvironmentItemController.h"
#include "screens/environments/EnvironmentViewController.h"
#include "screens/flow/SceneLoader.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>

using fixtures::Game;
using Tarnwick::EnvironmentType;

namespace {

struct EnvironmentList : ::testing::Test {
    Game game;

    // Opens the list from the home screen's play button, with `coins` in the total.
    void openList(int coins = 0) {
        game.open("Home");
        game.setTotalCoins(coins);
        game.run(1.5);
        game.press("playButtonTrans");
        game.run(1.5);
        ASSERT_TRUE(game.active("EnvironmentViewController"));
    }
    int lockPlace(const std::string& name) {
        return game.environment(name).lockPanelTrans->transform().siblingIndex();
    }
    int lastPlace(const std::string& name) {
        return static_cast<int>(game.environment(name).lockPanelTrans->transform().parent()->childCount()) -
               1;
    }
    engine::PreferenceStore& store() { return game.engine().preferences(); }
};

}  // namespace

TEST_F(EnvironmentList, OnAFreshInstallationOnlyTheFreeEnvironmentIsOpenAndTheOthersShowTheirPrice) {
    openList();
    EXPECT_NEAR(game.environments().scrollViewTrans->localScale().x, 1.0f, 1e-3f) << "grown in over 0.75 s";
    ASSERT_EQ(game.environments().environmentItemControls.size(), game.data().environments.size());
    for (const scenes::EnvironmentData& data : game.data().environments) {
        const std::string name(Tarnwick::EnvironmentTypeName(data.environmentType));
        SCOPED_TRACE(name);
        const EnvironmentItemController& item = game.environment(name);
        const bool free = data.unlockPrice == 0;
        EXPECT_EQ(store().getInt(Tarnwick::EnvironmentTypeName(data.environmentType), -1), free ? 1 : 0);
        EXPECT_EQ(item.lockPanel->activeSelf(), !free);
        EXPECT_EQ(item.unlockBtnTrans->gameObject().activeSelf(), !free);
        if (!free) {
            EXPECT_EQ(item.unlockPriceTxt->text(), std::to_string(data.unlockPrice));
            EXPECT_EQ(lockPlace(name), lastPlace(name)) << "no coins: the lock covers everything";
        }
    }
    EXPECT_EQ(game.data().environments.front().unlockPrice, 0) << "the first environment is free";
}

TEST_F(EnvironmentList, TheLockPanelCoversTheUnlockButtonUntilTheTotalReachesThePrice) {
    openList(99);
    game.centreEnvironment("DESERT");  // priced 100
    game.frames(1);
    EXPECT_EQ(lockPlace("DESERT"), lastPlace("DESERT"));
    EXPECT_EQ(game.whyNotPressable("EnvironmentItem-DESERT/unlockBtnTrans"),
              "button 'EnvironmentItem-DESERT/unlockBtnTrans' is covered at that point");
    EXPECT_NE(game.whyNotPressable("EnvironmentItem-DESERT/SelectBtn"), "") << "the choose control too";

    game.setTotalCoins(100);  // the total reaches the price while the list is open
    EXPECT_EQ(lockPlace("DESERT"), lastPlace("DESERT")) << "not before the next frame";
    game.frames(1);
    EXPECT_EQ(lockPlace("DESERT"), EnvironmentItemController::kUnlockedPlace);
    EXPECT_EQ(game.whyNotPressable("EnvironmentItem-DESERT/unlockBtnTrans"), "");
    EXPECT_NE(game.whyNotPressable("EnvironmentItem-DESERT/SelectBtn"), "") << "still covered while locked";

    game.setTotalCoins(99);
    game.frames(1);
    EXPECT_EQ(lockPlace("DESERT"), lastPlace("DESERT")) << "and back over it when the total falls";
}

TEST_F(EnvironmentList, UnlockingPaysAtOnceStoresTheUnlockAndOpensTheItem) {
    openList(800);
    game.centreEnvironment("SPRING");  // priced 500
    game.frames(1);
    game.press("EnvironmentItem-SPRING/unlockBtnTrans");
    game.frames(1);
    EXPECT_EQ(game.totalCoins(), 300) << "at once, without a count";
    EXPECT_EQ(store().getInt("SPRING", 0), 1);
    const EnvironmentItemController& spring = game.environment("SPRING");
    EXPECT_FALSE(spring.lockPanel->activeSelf());
    EXPECT_FALSE(spring.unlockBtnTrans->gameObject().activeSelf());
    EXPECT_EQ(game.whyNotPressable("EnvironmentItem-SPRING/SelectBtn"), "") << "it can be chosen now";
}

TEST_F(EnvironmentList, TwoUnlocksPressedInOneFrameNeverDriveTheTotalBelowZero) {
    openList(300);  // covers DESERT (100) or SNOWY (250), not both
    EnvironmentItemController& desert = game.environment("DESERT");
    EnvironmentItemController& snowy = game.environment("SNOWY");
    desert.UnlockBtn();
    snowy.UnlockBtn();  // the lock panels have not moved yet
    EXPECT_EQ(game.totalCoins(), 200);
    EXPECT_TRUE(desert.IsUnlocked());
    EXPECT_FALSE(snowy.IsUnlocked());
}

TEST_F(EnvironmentList, ChoosingAnEnvironmentLoadsTheLevelInItWithItsPictureOnTheLoadingScreen) {
    openList(100);
    game.centreEnvironment("DESERT");
    game.frames(1);
    game.press("EnvironmentItem-DESERT/unlockBtnTrans");
    game.frames(1);
    game.press("EnvironmentItem-DESERT/SelectBtn");
    game.frames(1);
    EXPECT_EQ(IngameManager::EnvironmentType(), EnvironmentType::DESERT);
    EXPECT_EQ(SceneLoader::BackgroundSprite(), scenes::backgroundPicture(EnvironmentType::DESERT));
    game.frames(11);  // a press counts from its own frame (see HomeScreenTest)
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "Home") << "the change waits 0.2 s";
    game.frames(1);  // 0.2 s after the press's frame: "Loading" replaces the scene after this frame
    ASSERT_EQ(game.engine().scenes().activeSceneName(), "Loading");
    game.frames(1);  // its first frame puts the picture on
    const auto* background = game.engine().world().find("Background")->getComponent<engine::SpriteRenderer>();
    EXPECT_EQ(background->sprite(), scenes::backgroundPicture(EnvironmentType::DESERT));
    game.run(0.5);
    ASSERT_EQ(game.engine().scenes().activeSceneName(), "Ingame");
    const IngameManager& level = *IngameManager::Instance();
    for (const Tarnwick::BackgroundSelectionData& scenery : level.listBackgroundSelectionData)
        EXPECT_EQ(scenery.BackgroundObject()->activeSelf(),
                  scenery.EnvironmentType() == EnvironmentType::DESERT);
}

TEST_F(EnvironmentList, ALevelStartedWithAChoiceBeyondTheListShowsTheLastScenery) {
    IngameManager::SetEnvironmentType(static_cast<EnvironmentType>(12));
    game.open("Ingame");
    const IngameManager& level = *IngameManager::Instance();
    const EnvironmentType last = level.listBackgroundSelectionData.back().EnvironmentType();
    for (const Tarnwick::BackgroundSelectionData& scenery : level.listBackgroundSelectionData)
        EXPECT_EQ(scenery.BackgroundObject()->activeSelf(), scenery.EnvironmentType() == last);
}

TEST_F(EnvironmentList, ReopeningTheListSetsEveryItemUpAgainAndKeepsWhatWasBought) {
    openList(100);
    game.environment("DESERT").UnlockBtn();
    game.press("CloseEnvironmentViewBtn");
    game.run(1.5);
    EXPECT_EQ(game.environments().scrollViewTrans->localScale().x, 0.0f) << "ready to grow in again";
    game.press("playButtonTrans");
    game.run(1.5);
    EXPECT_FALSE(game.environment("DESERT").lockPanel->activeSelf());
    EXPECT_TRUE(game.environment("SNOWY").lockPanel->activeSelf());
}

// The list grows for 0.75 s from 0.45 s after the play button; an environment chosen 0.85 s after it
// takes the player to "Loading" 0.2 s later, and the "Home" scene with its list is gone while the
// tween still has a few frames to run. (By then the home view's own exit moves have ended: its
// elements live on with the view manager, and so would their tweens.)
TEST_F(EnvironmentList, ALetGoSnapsToTheNearestCardAsTheGunListDoes) {
    openList();
    struct Case {
        float fingerPixels;  // the finger's way; the list follows from 11 pixels on
        float snappedTo;     // the content's x once the snap is over: one card is 400 + 40 units
    };
    const Case cases[] = {{-200, 0}, {-300, -440}, {-1100, -880}, {-5000, -1760}, {300, 0}};
    engine::RectTransform& content = game.rect("scrollViewTrans/Viewport/Content");
    const engine::Vec2 middle = game.rect("scrollViewTrans").screenRect().center();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fingerPixels);
        content.setAnchoredPosition({0, 0});
        engine::Input& input = game.engine().input();
        input.queuePointerDown(middle);
        game.frames(1);
        for (int step = 1; step <= 6; ++step) {
            input.queuePointerMove(middle +
                                   engine::Vec2{c.fingerPixels * static_cast<float>(step) / 6.0f, 0});
            game.frames(1);
        }
        input.queuePointerUp(middle + engine::Vec2{c.fingerPixels, 0});
        game.frames(1);
        game.run(0.4);
        EXPECT_NEAR(content.anchoredPosition().x, c.snappedTo, 0.01f);
    }
}

TEST(EnvironmentListTween, AnEnvironmentChosenWhileTheListStillGrowsLeavesNoTweenBehind) {
    // The frame tasks running once "Loading" has replaced "Home", for a choice `wait` seconds after play.
    const auto tasksInLoading = [](double wait, float listScale[1]) {
        Game game;
        game.open("Home");
        game.run(1.5);
        game.press("playButtonTrans");
        game.run(wait);
        listScale[0] = game.environments().scrollViewTrans->localScale().x;
        game.press("EnvironmentItem-FOREST/SelectBtn");
        while (game.engine().scenes().activeSceneName() != "Loading") game.frames(1);
        game.frames(1);
        return game.engine().tasks().runningCount();
    };
    float early[1] = {0.0f};
    float late[1] = {0.0f};
    const std::size_t whileGrowing = tasksInLoading(0.85, early);
    const std::size_t grown = tasksInLoading(1.5, late);
    ASSERT_LT(early[0], 0.9f) << "chosen while the list grows";
    ASSERT_NEAR(late[0], 1.0f, 1e-3f);
    EXPECT_EQ(whileGrowing, grown) << "the list's tween ended with the list";
}
