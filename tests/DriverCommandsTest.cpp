// The scripted driver's commands for the screens around the level, through the executable: the local
// clock set and moved for the calendar, a scroll list dragged as a finger would, the home screen's
// elements reached by name, and one answer per command while the bot reports its attempts.
#include "tests/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using gameprocess::freshSave;
using gameprocess::GameRun;
using gameprocess::runGame;
using nlohmann::json;

namespace {

// Runs the executable with the commands as its script. The fixed seed makes runs repeatable, and a
// save named after the test keeps one test's preferences out of another's.
GameRun script(const std::string& name, const std::string& commands) {
    return runGame("--headless --seed 2 --prefs " + freshSave(name) + " --script -", commands);
}

// The index counts output lines from zero, which matches the order of the commands as long as no
// event lines come between them. A missing line makes at() throw, which fails the test instead of
// reading past the end.
json answer(const GameRun& run, std::size_t index) {
    return json::parse(run.lines.at(index));
}

}  // namespace

TEST(DriverClock, IsSetAndMovedAndRunsWithTheGamesTime) {
    const GameRun run =
        script("clock",
               "clock 2024-03-09 10:00:00\nstep 2\nclock\nclock +86400\nclock -90000\n"
               "clock 2024-02-30 10:00:00\nclock +ten\nclock 10:00\nclock 2024-03-09 24:00:00\n");
    ASSERT_EQ(run.exitCode, 0);
    // Nine commands and nine answers: a refused command still takes its place, so the indices
    // below hold.
    ASSERT_EQ(run.lines.size(), 9u);
    EXPECT_EQ(answer(run, 0)["clock"], "2024-03-09 10:00:00");
    // The clock runs with the game: two seconds stepped are two seconds on the clock.
    EXPECT_EQ(answer(run, 2)["clock"], "2024-03-09 10:00:02");
    EXPECT_EQ(answer(run, 3)["clock"], "2024-03-10 10:00:02");
    // 90000 seconds are 25 hours, so 10 March 10:00:02 goes back to 9 March 09:00:02.
    EXPECT_EQ(answer(run, 4)["clock"], "2024-03-09 09:00:02");
    // The four refused commands are a day that does not exist, an offset that is no number, a time
    // without its date, and the hour 24.
    for (std::size_t bad = 5; bad < 9; ++bad)
        EXPECT_FALSE(answer(run, bad)["ok"].get<bool>()) << run.lines[bad];
}

TEST(DriverClock, DrivesTheCalendarsWaits) {
    const GameRun run =
        script("calendar",
               "clock 2024-03-09 10:00:00\nstep 1.5\nclick rewardBtnTrans\nstep 1.5\n"
               "click claimBtn\nstep 1\nget claimTxt\nclick claimBtn\nclock +86400\nstep 0.1\n"
               "get claimTxt\nclick claimBtn\nstep 1\nprefs\n");
    ASSERT_EQ(run.exitCode, 0);
    // The claim was followed by one stepped second, so 24 hours less one second remain. Unlike the
    // fixture's clock, this one runs on by itself.
    EXPECT_EQ(answer(run, 6)["text"], "23:59:59");
    EXPECT_FALSE(answer(run, 7)["ok"].get<bool>()) << "not yet claimable";
    // The clock was moved on by a whole day and a tenth of a second was stepped, which lets a
    // frame refresh the text.
    EXPECT_EQ(answer(run, 10)["text"], "CLAIM");
    EXPECT_TRUE(answer(run, 11)["ok"].get<bool>());
    const json prefs = answer(run, 13)["prefs"];
    EXPECT_EQ(prefs["CLAIMED_DAY_2"], 1);
    // The total after both claims, read once the second stepped after the last click has counted
    // the coins in.
    EXPECT_EQ(prefs["TOTALCOINS"], 50);
    // 1.5 + 1.5 + 1 + 0.1 seconds were stepped before the second claim, 4.1 in all; the stored
    // time keeps whole seconds, hence 4.
    EXPECT_EQ(prefs["TIME_DAY_3"], "2024:3:10:10:0:4") << "claimed 4 s after the clock was set, a day on";
}

TEST(DriverDrag, DragsTheEnvironmentListAsAFingerWouldAndLetsItGo) {
    const GameRun run =
        script("drag",
               "step 1.5\nclick playButtonTrans\nstep 1.5\nget scrollViewTrans/Viewport/Content\n"
               "drag scrollViewTrans -0.5\nstep 0.5\nget scrollViewTrans/Viewport/Content\n"
               "drag NoSuchList 0.5\ndrag playButtonTrans 0.5\ndrag scrollViewTrans\n");
    ASSERT_EQ(run.exitCode, 0);
    // Answers 3 and 6 are the two reads of the list's content, before the drag and after the snap;
    // answer 4 is the drag itself, which reports where the content stood on release.
    const float before = answer(run, 3)["anchoredPosition"][0].get<float>();
    const json dragged = answer(run, 4);
    EXPECT_EQ(dragged["frames"], 9);
    const float released = dragged["contentPosition"][0].get<float>();
    // Half the screen's width, less the 11 pixels before the list took hold (one unit a pixel here);
    // the snap to the nearest card has taken its first step on the release.
    EXPECT_LT(released - before, -360.0f + 11.0f + 1.0f);
    // Together the two bounds place the movement between -361 and -348: the drag itself makes
    // -349, and the rest is room for the first step of the snap.
    EXPECT_GT(released - before, -360.0f + 11.0f - 12.0f);
    EXPECT_NEAR(answer(run, 6)["anchoredPosition"][0].get<float>(), -440.0f, 1.0f)
        << "let go, it snaps to the nearest card (one step of 400 + 40 units)";
    // The refused drags name an object that does not exist, an object that is no scroll list, and
    // a list without a distance.
    for (std::size_t bad = 7; bad < 10; ++bad)
        EXPECT_FALSE(answer(run, bad)["ok"].get<bool>()) << run.lines[bad];
}

TEST(DriverAnswers, OneAnswerPerCommandWhileTheBotReportsItsAttemptsAsEvents) {
    const GameRun run = script("events", "bot on\nstep 60\nstate\nbot off\nquit\n");
    ASSERT_EQ(run.exitCode, 0);
    int answers = 0;
    int events = 0;
    // Answers and events share one output, so each line is sorted by its "event" key. An event
    // carries no "ok", which lets a reader of the output tell the two apart.
    for (const std::string& line : run.lines) {
        const json parsed = json::parse(line);
        if (parsed.contains("event")) {
            ++events;
            EXPECT_FALSE(parsed.contains("ok")) << line;
            EXPECT_EQ(parsed["event"], "attempt");
        } else {
            ++answers;
            EXPECT_TRUE(parsed["ok"].get<bool>()) << line;
        }
    }
    // The five commands are bot on, step, state, bot off and quit; the events that come while
    // stepping do not count as answers.
    EXPECT_EQ(answers, 5);
    EXPECT_GE(events, 1) << "the bot finished at least one level in a minute";
}

TEST(DriverAnswers, TheGameOpensOnHomeAndItsElementsAreReachedByName) {
    const GameRun run = script(
        "home", "step 1.5\nstate\nget HomeViewController/topBarTrans/currentLevelTxt\nget playButtonTrans\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(answer(run, 1)["scene"], "Home");
    // A fresh save begins at level 1. The path names the parents from the controller down to the
    // text.
    EXPECT_EQ(answer(run, 2)["text"], "LEVEL: 1");
    EXPECT_EQ(answer(run, 3)["localScale"][0], 1.0);
}

TEST(DriverClick, RefusesAButtonWhoseMiddleIsOffTheScreenUntilTheListBringsItIn) {
    const GameRun run = script("offscreen",
                               "setpref TOTALCOINS 1000\nstep 1.5\nclick playButtonTrans\nstep 1.5\n"
                               "click EnvironmentItem-DESERT/unlockBtnTrans\nstep 0.1\nprefs\n"
                               "drag scrollViewTrans -0.5\nstep 0.5\n"
                               "click EnvironmentItem-DESERT/unlockBtnTrans\nstep 0.1\nprefs\n");
    ASSERT_EQ(run.exitCode, 0);
    const json refused = answer(run, 4);
    EXPECT_FALSE(refused["ok"].get<bool>());
    EXPECT_EQ(
        refused["error"],
        "button 'EnvironmentItem-DESERT/unlockBtnTrans' is off the screen: its middle is at x 800, y 540")
        << "the second place of the list, beyond the right edge of a 720-pixel display";
    // The refused click changed nothing: the item is still locked in the preferences.
    EXPECT_EQ(answer(run, 6)["prefs"]["DESERT"], 0);
    // The drag snaps the list one place to the left, 440 units, which brings the button's middle
    // from x 800 to 360, the centre of the 720-pixel display.
    EXPECT_TRUE(answer(run, 9)["ok"].get<bool>()) << "dragged half a screen to the left, it can be pressed";
    EXPECT_EQ(answer(run, 11)["prefs"]["DESERT"], 1);
    // The unlock took 100 of the 1000 coins set at the start, and took them once: the refused
    // click cost nothing.
    EXPECT_EQ(answer(run, 11)["prefs"]["TOTALCOINS"], 900);
}

TEST(DriverShares, AnswersTheLinksAndShareSheetsAskedForSinceTheLastCall) {
    // The bot plays the first level, whose end takes the screenshot that a share then carries.
    const GameRun run =
        script("shares",
               "step 1.5\nshares\nclick settingBtnTrans\nstep 1\nclick nativeShareBtnTrans\n"
               "click facebookShareBtnTrans\nstep 0.1\nshares\nshares\n"
               "bot on\nstep 20\nbot off\nload Home\nstep 2\nshares\n"
               "click settingBtnTrans\nstep 1\nclick nativeShareBtnTrans\nstep 0.1\nshares\n");
    ASSERT_EQ(run.exitCode, 0);
    std::vector<json> shares;
    // The bot's events stand between the answers here, so the share lists are picked out by their
    // key and not by their place in the output.
    for (const std::string& line : run.lines) {
        const json parsed = json::parse(line);
        if (parsed.contains("shares")) shares.push_back(parsed["shares"]);
    }
    // One list for each "shares" command in the script, in order.
    ASSERT_EQ(shares.size(), 5u);
    EXPECT_EQ(shares[0], json::array()) << "nothing shared yet";

    ASSERT_EQ(shares[1].size(), 2u);
    // The requests come in the order of the clicks: the native sheet first, then the link.
    const json sheet = shares[1][0];
    EXPECT_EQ(sheet["subject"], "Share With");
    EXPECT_TRUE(sheet["text"].get<std::string>().starts_with("Can you beat my score!!! https://")) << sheet;
    EXPECT_EQ(sheet["picture"], nullptr) << "no level ended yet: the text alone";
    // This request opens a link instead of a sheet, so it is looked up under "link".
    EXPECT_NE(shares[1][1]["link"].get<std::string>().find("/dialog/feed?app_id="), std::string::npos)
        << shares[1][1];
    EXPECT_EQ(shares[2], json::array()) << "each is answered once";
    EXPECT_EQ(shares[3], json::array()) << "the bot shared nothing";

    // One request alone: the two made before the bot played were handed out by the second call and
    // do not return.
    ASSERT_EQ(shares[4].size(), 1u);
    const json picture = shares[4][0]["picture"];
    EXPECT_TRUE(picture["file"].get<std::string>().ends_with("/Image.png")) << picture;
    EXPECT_EQ(picture["type"], "image/png");
    EXPECT_EQ(picture["size"], json::array({720, 1280})) << "the screen, as the level ended";
}
