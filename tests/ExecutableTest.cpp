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
    const GameRun run =
        runGame("--headless --seed 7 --prefs " + save + " --script -",
                "frames 10\nstate\ntap 0.75 0.5\ntap 0.25 0.5\nframes 1\nstate\nget currentLevelTxt\n"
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

TEST(Executable, ScriptReportsTheAimAndScreenRectanglesAndWritesPreferences) {
    const GameRun run = runGame("--headless --seed 3 --prefs " + freshSave("aim") + " --script -",
                                "frames 90\naim\nsetpref TARNWICK_SAVED_LEVEL 7\n"
                                "setpref TARNWICK_SAVED_USER_NAME ada lovelace\nsetpref lonely\n"
                                "get currentLevelTxt\nstate\nprefs\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 8u);
    const auto aim = nlohmann::json::parse(run.lines[1]);
    EXPECT_TRUE(aim["onTarget"].is_boolean()) << run.lines[1];
    EXPECT_TRUE(aim["side"] == "left" || aim["side"] == "right") << run.lines[1];
    EXPECT_TRUE(nlohmann::json::parse(run.lines[2])["ok"].get<bool>());
    EXPECT_TRUE(nlohmann::json::parse(run.lines[3])["ok"].get<bool>());
    EXPECT_FALSE(nlohmann::json::parse(run.lines[4])["ok"].get<bool>()) << "a key without a value";
    const auto label = nlohmann::json::parse(run.lines[5]);
    const auto state = nlohmann::json::parse(run.lines[6]);
    EXPECT_EQ(state["paused"], false);
    const int width = state["display"][0].get<int>();
    const int height = state["display"][1].get<int>();
    ASSERT_EQ(label["screenRect"].size(), 4u) << run.lines[5];
    const float x = label["screenRect"][0].get<float>();
    const float y = label["screenRect"][1].get<float>();
    EXPECT_GT(label["screenRect"][2].get<float>(), 0.0f);
    EXPECT_TRUE(x >= 0.0f && x < width && y >= 0.0f && y < height) << "the top bar has slid in";
    const auto prefs = nlohmann::json::parse(run.lines[7])["prefs"];
    EXPECT_EQ(prefs["TARNWICK_SAVED_LEVEL"], 7);
    EXPECT_EQ(prefs["TARNWICK_SAVED_USER_NAME"], "ada lovelace");
}

TEST(Executable, ScriptFetchesThroughTheGamesHttpClient) {
    std::string script = "http\nhttp http://127.0.0.1:1/board/secret-code/pipe\n";  // nothing listens there
    for (int i = 0; i < 40; ++i) script += "frames 20\nhttp\n";
    const GameRun run = runGame("--headless --seed 1 --prefs " + freshSave("http") + " --script -", script);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_FALSE(nlohmann::json::parse(run.lines[0])["ok"].get<bool>()) << "no request to report yet";
    EXPECT_TRUE(nlohmann::json::parse(run.lines[1])["ok"].get<bool>());
    const auto last = nlohmann::json::parse(run.lines.back());
    ASSERT_TRUE(last["done"].get<bool>()) << run.lines.back();
    EXPECT_EQ(last["kind"], "network-error");
    EXPECT_EQ(last["status"], 0);
    EXPECT_EQ(last["error"].get<std::string>().find("secret-code"), std::string::npos)
        << "no path in the error";
}

TEST(Executable, TheResultScreensGunsButtonLeadsThroughLoadingToTheGunScreen) {
    std::string script = "load Ingame\nstep 1.5\n";
    for (int i = 0; i < 40; ++i) script += "tap 0.5 0.5\nframes 2\n";  // a lost level
    script +=
        "step 2\nclick closeReviveViewBtnTrans\nstep 3\nclick characterBtnTrans\nstep 0.28\nstate\n"
        "step 0.05\nstate\nstep 1\nstate\nget CharacterViewController/characterNameTxt\n"
        "click Content/Blaster\nframes 1\nget CharacterViewController/characterNameTxt\n"
        "get Content/Blaster/blackPanelTrans\nclick CharacterViewController/unlockBtn\n"
        "click CharacterViewController/selectBtn\nclick backBtn\n";
    const GameRun run = runGame("--headless --seed 3 --prefs " + freshSave("guns") + " --script -", script);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.lines.size(), 17u);
    const auto answer = [&run](std::size_t fromEnd) {
        return nlohmann::json::parse(run.lines[run.lines.size() - fromEnd]);
    };
    EXPECT_EQ(answer(13)["scene"], "Ingame") << "nothing happens for 0.3 s";
    EXPECT_EQ(answer(11)["scene"], "Loading");
    EXPECT_EQ(answer(9)["scene"], "Character");
    EXPECT_EQ(answer(8)["text"], "Peashooter") << "the selected gun is previewed first";
    EXPECT_EQ(answer(5)["text"], "Blaster");
    const auto veil = answer(4);
    EXPECT_TRUE(veil["activeInHierarchy"].get<bool>());
    EXPECT_GT(veil["siblingIndex"].get<int>(), 0) << "over the locked gun's item";
    EXPECT_NE(answer(3)["error"].get<std::string>().find("inactive"), std::string::npos)
        << "no coins: no unlock button to press";
    EXPECT_FALSE(answer(2)["ok"].get<bool>()) << "a locked gun cannot be selected";
    EXPECT_TRUE(answer(1)["ok"].get<bool>());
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
        EXPECT_EQ(attempt["level"].get<int>(), expectedLevel) << line;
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
    const auto saved = savedIntegers(save);
    EXPECT_EQ(saved.at("TARNWICK_SAVED_LEVEL"), expectedLevel);
    EXPECT_EQ(saved.at("TOTALCOINS"), claimed);
}
