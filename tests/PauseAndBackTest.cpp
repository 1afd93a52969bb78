// The back key (Escape, a phone's back key) and the pause, in the real game: in a level the key opens
// the pause, over which the level's time stands still and taps fire nothing, and a window that goes
// away opens it too; on the home screen the key closes the open sub-view or the open menu; on the gun
// screen it goes back home.
#include "gameplay/IngameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "screens/home/HomeViewController.h"
#include "tests/GameProcess.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using fixtures::Game;

namespace {

// Owns one running game per test and the ways a player reaches it. It opens no scene itself, so
// each test or derived fixture has to open one first.
struct BackKey : ::testing::Test {
    Game game;

    // Input is queued and takes effect in a frame, so one frame is run before the caller looks at
    // the result.
    void back() {
        game.engine().input().queueBack();
        game.frames(1);
    }
    // A tap in the lower right, away from every button of the level's screens.
    void tapTheLevel() {
        // Taken as parts of the display's size, so the spot fits any resolution. The height counts
        // from the bottom: on a display of 1000 by 2000 the tap lands at (850, 600).
        const engine::Display& display = game.engine().display();
        game.engine().input().queueTap(
            {static_cast<float>(display.width) * 0.85f, static_cast<float>(display.height) * 0.3f});
        game.frames(1);
    }
    std::string scene() { return game.engine().scenes().activeSceneName(); }
};

struct PauseInALevel : BackKey {
    PauseInALevel() {
        game.open("Ingame");
        game.run(1.0);
    }
    // Valid just while a level is loaded, which the constructor sees to. After leaving for another
    // scene it must not be used.
    IngameManager& level() const { return *IngameManager::Instance(); }
    bool pauseShown() const { return game.active("PauseViewController"); }
};

TEST_F(PauseInALevel, TheBackKeyPausesTheLevelsTimeAndTapsAndAgainResumesThem) {
    const int bullets = level().TotalBullet();
    back();
    ASSERT_TRUE(pauseShown());
    EXPECT_TRUE(level().IsPaused());
    // Both the clock's time and its count of physics steps are kept, since either could run on
    // without the other.
    const double pausedAt = game.engine().clock().time();
    const std::uint64_t physicsSteps = game.engine().clock().physicsStepCount();
    tapTheLevel();
    game.frames(120);
    EXPECT_EQ(level().TotalBullet(), bullets) << "a tap on the pause fires nothing";
    // Compared exactly, without a tolerance: not even a fraction of a frame may be added during
    // the pause.
    EXPECT_EQ(game.engine().clock().time(), pausedAt) << "the level's time stands still";
    EXPECT_EQ(game.engine().clock().physicsStepCount(), physicsSteps);

    back();
    EXPECT_FALSE(pauseShown());
    EXPECT_FALSE(level().IsPaused());
    game.frames(6);
    EXPECT_GT(game.engine().clock().time(), pausedAt + 0.05);
    // The same tap on the same spot now costs one bullet, which proves that the earlier one was
    // held back by the pause and did not simply miss.
    tapTheLevel();
    EXPECT_EQ(level().TotalBullet(), bullets - 1);
}

TEST_F(PauseInALevel, TheRingsStandStillWhilePaused) {
    const engine::Transform& ring = game.engine().world().find("Ring-SMALL")->transform();
    back();
    // A copy of the angles, while ring refers to the live transform, so the later readings show
    // any turn since.
    const engine::Vec3 turned = ring.eulerAngles();
    game.frames(60);
    EXPECT_EQ(ring.eulerAngles().y, turned.y);
    back();
    game.frames(60);
    EXPECT_NE(ring.eulerAngles().y, turned.y);
}

TEST_F(PauseInALevel, ThePressOnResumeIsNoShotButTheNextTapIs) {
    const int bullets = level().TotalBullet();
    back();
    // The press ends the pause and is a touch on the screen at the same time. It must not count as
    // a shot in the level that has just resumed.
    game.press("ResumeBtn");
    game.frames(1);
    EXPECT_FALSE(pauseShown());
    EXPECT_FALSE(level().IsPaused());
    EXPECT_EQ(level().TotalBullet(), bullets) << "the resume button's press fired";
    tapTheLevel();
    EXPECT_EQ(level().TotalBullet(), bullets - 1);
}

TEST_F(PauseInALevel, ThePauseButtonLooksUnpressableUnderThePauseAndWorksAgainAfterIt) {
    back();
    // The exact reason is compared, so being merely covered by the pause is not enough: the button
    // itself must be switched off.
    EXPECT_EQ(game.whyNotPressable("pauseBtn"), "button 'pauseBtn' is not interactable")
        << "under the pause it shows its disabled look";
    game.press("ResumeBtn");
    game.frames(1);
    game.press("pauseBtn");
    game.frames(1);
    EXPECT_TRUE(pauseShown());
}

TEST_F(PauseInALevel, ThePauseButtonPausesAndItsPressIsNoShotHowEverLongTheFingerStays) {
    const int bullets = level().TotalBullet();
    const engine::Vec2 button = game.rect("pauseBtn").screenRect().center();
    // The finger goes down and stays for three frames, which separates the touch from the release:
    // the touch must not fire, and the release must pause.
    game.engine().input().queuePointerDown(button);
    game.frames(3);
    EXPECT_EQ(level().TotalBullet(), bullets) << "the finger came down on the button";
    EXPECT_FALSE(level().IsPaused()) << "a button acts when it is let go";
    game.engine().input().queuePointerUp(button);
    game.frames(1);
    EXPECT_TRUE(pauseShown());
    EXPECT_TRUE(level().IsPaused());
    EXPECT_EQ(level().TotalBullet(), bullets);
}

TEST_F(PauseInALevel, HomeLeavesThePausedLevelAndGivesTheHomeSceneItsTime) {
    back();
    game.press("PauseHomeBtn");
    game.frames(60);
    EXPECT_EQ(scene(), "Home");
    // The clock belongs to the engine and outlives the level, so a pause left on it would freeze
    // the home scene too.
    EXPECT_EQ(game.engine().clock().timeScale(), 1.0f);
    const double arrived = game.engine().clock().time();
    game.run(1.0);
    // The tiny allowance covers rounding when many frame steps are added up.
    EXPECT_GE(game.engine().clock().time(), arrived + 1.0 - 1e-6);
}

TEST_F(PauseInALevel, AWindowThatLosesItsFocusPausesTheLevelUntilThePlayerResumes) {
    game.engine().setPaused(true);
    // The pause must be open as soon as this call returns; no frame is run in between.
    EXPECT_TRUE(pauseShown());
    game.engine().setPaused(false);
    game.frames(30);
    EXPECT_TRUE(pauseShown()) << "focus back, the player resumes when ready";
    EXPECT_TRUE(level().IsPaused());
    back();
    EXPECT_FALSE(level().IsPaused());
}

TEST_F(PauseInALevel, AnEndedLevelHasNothingToPause) {
    // Once the level is over, both ways into the pause are tried, the key and the lost focus, and
    // neither may cover the end screen.
    level().GameOver();
    game.run(0.5);
    back();
    game.engine().setPaused(true);
    game.engine().setPaused(false);
    game.frames(1);
    EXPECT_FALSE(pauseShown());
    EXPECT_FALSE(level().IsPaused());
    EXPECT_TRUE(game.active("EndGameViewController"));
}

struct BackOnTheHomeScreen : BackKey {
    BackOnTheHomeScreen() {
        game.open("Home");
        game.run(1.5);
    }
};

TEST_F(BackOnTheHomeScreen, ClosesTheOpenSubViewAndBringsTheHomeScreenBack) {
    // The presses are made in order, and the last one opens the sub-view. The leaderboard's button
    // needs the settings button pressed first.
    struct Case {
        std::vector<std::string> presses;
        std::string subView;
    };
    const Case cases[] = {
        {{"playButtonTrans"}, "EnvironmentViewController"},
        {{"rewardBtnTrans"}, "DailyRewardViewController"},
        {{"settingBtnTrans", "leaderboardBtnTrans"}, "LeaderboardViewController"},
    };
    // All cases run in one game, so each must bring the home screen back fully before the next one
    // can press its buttons.
    for (const Case& c : cases) {
        for (const std::string& press : c.presses) {
            game.press(press);
            game.run(1.5);
        }
        ASSERT_TRUE(game.active(c.subView)) << c.subView;
        back();
        // The sub-view has to be gone after the single frame that back() runs; the home screen
        // gets another 1.5 seconds to return to full scale.
        EXPECT_FALSE(game.active(c.subView)) << c.subView;
        game.run(1.5);
        EXPECT_EQ(game.rect("playButtonTrans").localScale().x, 1.0f) << c.subView;
    }
}

TEST_F(BackOnTheHomeScreen, FoldsTheOpenMenuInAndOtherwiseDoesNothing) {
    game.press("settingBtnTrans");
    game.run(1.0);
    // -1 means that the menu is unfolded, 1 that it is folded in.
    ASSERT_EQ(game.home().SettingButtonTurn(), -1);
    back();
    game.run(1.0);
    EXPECT_EQ(game.home().SettingButtonTurn(), 1);
    EXPECT_EQ(game.rect("rateAppBtnTrans").anchoredPosition().x, -150.0f);
    // With the menu folded in, nothing is left to close, so a further press must change neither
    // the menu nor the scene.
    back();
    game.run(1.0);
    EXPECT_EQ(game.home().SettingButtonTurn(), 1);
    EXPECT_EQ(scene(), "Home");
}

TEST_F(BackKey, GoesBackFromTheGunScreenToHome) {
    game.open("Character");
    game.run(1.0);
    back();
    game.run(1.0);
    EXPECT_EQ(scene(), "Home");
}

TEST(DriverKeys, PressTheBackKeyAndTakeTheFocusAwayAsTheWindowWould) {
    // The script has 15 commands and the driver answers each with one line, so an answer's index
    // is its command's place counted from 0: 4, 7, 9 and 12 are the four state commands, and 8 is
    // "focus lost".
    const gameprocess::GameRun run =
        gameprocess::runGame("--headless --seed 2 --prefs " + gameprocess::freshSave("keys") + " --script -",
                             "load Ingame\nstep 1\nkey escape\nstep 0.1\nstate\nkey back\nstep 0.1\nstate\n"
                             "focus lost\nstate\nfocus gained\nstep 0.1\nstate\nkey enter\nfocus away\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 15u);
    const auto answer = [&](std::size_t i) { return nlohmann::json::parse(run.lines.at(i)); };
    EXPECT_EQ(answer(4)["levelPaused"], true);
    EXPECT_EQ(answer(7)["levelPaused"], false);
    EXPECT_EQ(answer(8)["paused"], true);
    EXPECT_EQ(answer(9)["paused"], true);
    EXPECT_EQ(answer(9)["levelPaused"], true) << "the window going away pauses the level";
    EXPECT_EQ(answer(12)["paused"], false);
    EXPECT_EQ(answer(12)["levelPaused"], true) << "and it stays paused until the player resumes";
    // An unknown key and an unknown focus word are refused in their answers, yet the game still
    // ends with exit code 0.
    EXPECT_FALSE(answer(13)["ok"].get<bool>());
    EXPECT_FALSE(answer(14)["ok"].get<bool>());
}

}  // namespace
