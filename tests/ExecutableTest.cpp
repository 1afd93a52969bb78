// The spinshot executable end to end: flags, the scripted driver's conversation, the bot's attempts
// and the save file it leaves.
#include "tests/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using gameprocess::freshSave;
using gameprocess::GameRun;
using gameprocess::runGame;
using gameprocess::savedIntegers;

TEST(Executable, BadFlagsAndValuesGetOneLineAndExitCodeTwo) {
    for (const char* flags :
         {"--bogus", "--seed", "--seed abc", "--frames 0", "--seconds -1", "--frame-time 5"}) {
        EXPECT_EQ(runGame(flags).exitCode, 2) << flags;
    }
    const GameRun help = runGame("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_FALSE(help.lines.empty());
}

TEST(Executable, ScriptAnswersEveryLineAndATapFiresOneBullet) {
    const std::string save = freshSave("script");
    const GameRun run = runGame("--headless --seed 7 --scene Ingame --prefs " + save + " --script -",
                                "frames 10\nstate\ntap 0.75 0.5\ntap 0.25 0.5\nframes 1\nstate\nget "
                                "PlayingViewController/topBarTrans/currentLevelTxt\n"
                                "get NoSuchThing\nfly away\nclick ClaimBtn\nprefs\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 11u);
    const auto before = nlohmann::json::parse(run.lines[1]);
    const auto after = nlohmann::json::parse(run.lines[5]);
    EXPECT_EQ(before["ingameState"], "Ingame_Playing");
    EXPECT_EQ(after["bullets"].get<int>(), before["bullets"].get<int>() - 1)
        << "two taps in one frame fire one bullet";
    EXPECT_EQ(nlohmann::json::parse(run.lines[6])["text"], "LEVEL: 1");
    for (int failing : {7, 8, 9})
        EXPECT_FALSE(nlohmann::json::parse(run.lines[failing])["ok"].get<bool>()) << run.lines[failing];
    EXPECT_EQ(nlohmann::json::parse(run.lines[10])["prefs"]["TARNWICK_SAVED_LEVEL"], 1);
}

TEST(Executable, StrictScriptStopsAtTheFirstErrorWithExitCodeThree) {
    const GameRun run = runGame("--headless --seed 1 --prefs " + freshSave("strict") + " --strict --script -",
                                "frames 1\nget NoSuchThing\nframes 1\n");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.lines.size(), 2u);
}

TEST(Executable, BotWinsAndLosesAndCoinsReachTheTotalOnlyThroughClaims) {
    const std::string save = freshSave("bot");
    const GameRun run = runGame("--headless --seed 11 --prefs " + save + " --autoplay --levels 20");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 20u);
    int wins = 0;
    int losses = 0;
    int claimed = 0;
    int expectedLevel = 1;
    for (const std::string& line : run.lines) {
        const auto attempt = nlohmann::json::parse(line);
        EXPECT_EQ(attempt["event"], "attempt") << line;
        EXPECT_FALSE(attempt.contains("ok")) << "a report is no answer: " << line;
        EXPECT_EQ(attempt["level"].get<int>(), expectedLevel) << line;
        claimed += attempt["dailyRewards"].get<int>();
        for (const auto& purchase : attempt["bought"]) claimed -= purchase["price"].get<int>();
        if (attempt["result"] == "won") {
            ++wins;
            ++expectedLevel;  // the saved level grows with every win
            claimed += attempt["coins"].get<int>();
        } else {
            ++losses;  // a lost level's coins are forfeited
        }
    }
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
    EXPECT_EQ(nlohmann::json::parse(run.lines.front())["dailyRewards"], 20)
        << "the first visit home claims the first day's reward";
    const auto saved = savedIntegers(save);
    EXPECT_EQ(saved.at("TARNWICK_SAVED_LEVEL"), expectedLevel);
    EXPECT_EQ(saved.at("TOTALCOINS"), claimed);
}
