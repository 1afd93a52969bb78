// The advert flows as a player meets them, scripted through the headless game with the shipped
// settings (every advert available after a 1 s load, videos of 5 s): the revive, a video closed early,
// doubled coins, and the interstitial of every third game over.
#include "tests/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

// Fires the whole clip of level 1 at once while the gun spins: with seed 1 two of four pieces fall and
// the bullets run out.
std::string spendAllBullets() {
    std::string script = "frames 5\n";
    for (int i = 0; i < 16; ++i) script += "tap 0.75 0.5\nframes 2\n";
    return script;
}

// The last `state` answer of a run.
json lastState(const gameprocess::GameRun& run) {
    for (auto it = run.lines.rbegin(); it != run.lines.rend(); ++it) {
        json line = json::parse(*it);
        if (line.contains("ingameState")) return line;
    }
    return json::object();
}

// Every `state` answer of a run, in order.
std::vector<json> statesOf(const gameprocess::GameRun& run) {
    std::vector<json> states;
    for (const std::string& line : run.lines) {
        json answer = json::parse(line);
        if (answer.contains("ingameState")) states.push_back(std::move(answer));
    }
    return states;
}

gameprocess::GameRun play(const std::string& save, const std::string& script) {
    return gameprocess::runGame("--headless --seed 1 --strict --scene Ingame --prefs " + save + " --script -",
                                script);
}

}  // namespace

TEST(AdvertFlow, OutOfBulletsARevivedLevelGetsFiveBulletsAndPlaysOn) {
    const std::string save = gameprocess::freshSave("revive");
    const auto offered = play(save, spendAllBullets() + "step 2.2\nstate\n");
    ASSERT_EQ(offered.exitCode, 0);
    EXPECT_EQ(lastState(offered)["ingameState"], "Ingame_Revive")
        << "a rewarded video is ready: a revive is offered";

    const auto revived = play(
        gameprocess::freshSave("revive2"),
        spendAllBullets() + "step 2.2\nclick reviveBtnTrans\nstep 0.5\nstate\nad finish\nstep 0.6\nstate\n");
    ASSERT_EQ(revived.exitCode, 0) << revived.lines.back();
    const json during = json::parse(revived.lines[revived.lines.size() - 4]);
    EXPECT_EQ(during["advert"]["kind"], "rewarded");
    const json after = lastState(revived);
    EXPECT_EQ(after["ingameState"], "Ingame_Playing");
    EXPECT_EQ(after["bullets"], 5);
    EXPECT_EQ(after["revived"], true);
    EXPECT_TRUE(after["advert"].is_null());
}

TEST(AdvertFlow, AVideoClosedEarlyLosesTheLevel) {
    const auto run = play(gameprocess::freshSave("closed"),
                          spendAllBullets() +
                              "step 2.2\nclick reviveBtnTrans\nstep 0.5\nad close\nstep 0.6\nstate\n"
                              "step 5.0\nstate\nstep 0.5\nget levelResultTxt\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    // The shipped rewarded network reports nothing for a video closed early: the offer stays open and its
    // count-down ends the level.
    EXPECT_EQ(json::parse(run.lines[run.lines.size() - 5])["ingameState"], "Ingame_Revive");
    EXPECT_EQ(json::parse(run.lines[run.lines.size() - 3])["ingameState"], "Ingame_GameOver");
    EXPECT_EQ(json::parse(run.lines.back())["text"], "LEVEL FAILED !");
}

// Half seconds the bot needs to win level 1 with seed 1, counted from the start.
int halfSecondsToWinLevelOne() {
    std::string script = "bot on\n";
    for (int i = 0; i < 40; ++i) script += "step 0.5\nstate\n";  // the bot wins level 1 well within 20 s
    const auto won = play(gameprocess::freshSave("double"), script);
    int steps = 0;
    for (const std::string& line : won.lines) {
        const json answer = json::parse(line);
        steps += answer.contains("frames") ? 1 : 0;
        if (answer.value("ingameState", "") == "Ingame_CompletedLevel") return steps;
    }
    ADD_FAILURE() << "the bot should win level 1";
    return 0;
}

// The same run up to the win (same seed, same frames), then the player takes over from the bot.
std::string replayTheWinThen(int halfSeconds, const std::string& script) {
    std::string take = "bot on\n";
    for (int i = 0; i < halfSeconds; ++i) take += "step 0.5\n";
    return take + "bot off\n" + script;
}

TEST(AdvertFlow, AWonLevelsCoinsAreDoubledByAVideoThenClaimed) {
    const int stepsToWin = halfSecondsToWinLevelOne();
    ASSERT_GT(stepsToWin, 0);
    const std::string take = replayTheWinThen(
        stepsToWin,
        "step 1.0\nstate\nclick doubleCoinsBtn\nstep 0.5\nad finish\nstep 1.0\nget collectedCoinsTxt\n"
        "click ClaimBtn\nstep 1.5\nstate\n");
    const auto doubled = play(gameprocess::freshSave("double2"), take);
    ASSERT_EQ(doubled.exitCode, 0) << doubled.lines.back();
    const std::vector<json> states = statesOf(doubled);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["ingameState"], "Ingame_CompletedLevel");
    const int collected = states[0]["collectedCoins"].get<int>();
    ASSERT_GT(collected, 0) << "level 1 carries a coin";
    const int before = states[0]["totalCoins"].get<int>();
    EXPECT_EQ(json::parse(doubled.lines[doubled.lines.size() - 4])["text"], std::to_string(2 * collected));
    EXPECT_EQ(states[1]["totalCoins"].get<int>(), before + 2 * collected);
}

// A claim while the doubled coins are still on their way takes the final amount: between the video's
// end and its payout on a later frame, in the payout's 0.2 s delay, while it counts, and even before the
// video showed. Two presses of the claim in one frame pay once.
TEST(AdvertFlow, AClaimWhileTheDoubledCoinsAreOnTheirWayPaysTheDoubledAmountOnce) {
    const int stepsToWin = halfSecondsToWinLevelOne();
    ASSERT_GT(stepsToWin, 0);
    const char* const cases[] = {
        "step 0.5\nad finish\nclick ClaimBtn\n",             // pressed with the video's end
        "step 0.5\nad finish\nframes 1\nclick ClaimBtn\n",   // the result reported, not yet paid
        "step 0.5\nad finish\nframes 5\nclick ClaimBtn\n",   // in the payout's delay
        "step 0.5\nad finish\nframes 20\nclick ClaimBtn\n",  // while it counts
        "frames 3\nclick ClaimBtn\nstep 0.5\nad finish\n",   // before the video showed
        "step 0.5\nad finish\nstep 1.0\nclick ClaimBtn\nclick ClaimBtn\n",
    };
    for (const char* claim : cases) {
        SCOPED_TRACE(claim);
        const auto run =
            play(gameprocess::freshSave("double-claim"),
                 replayTheWinThen(stepsToWin, std::string("step 1.0\nstate\nclick doubleCoinsBtn\n") + claim +
                                                  "step 1.5\nstate\nstep 2\nstate\n"));
        ASSERT_EQ(run.exitCode, 0) << run.lines.back();
        const std::vector<json> states = statesOf(run);
        ASSERT_EQ(states.size(), 3u);
        const int collected = states[0]["collectedCoins"].get<int>();
        ASSERT_GT(collected, 0);
        const int before = states[0]["totalCoins"].get<int>();
        EXPECT_EQ(states[1]["totalCoins"].get<int>(), before + 2 * collected);
        EXPECT_EQ(states[2]["totalCoins"].get<int>(), before + 2 * collected) << "paid once";
    }
}

TEST(AdvertFlow, EveryThirdGameOverShowsAnInterstitial) {
    // Each lost attempt: spend the bullets, decline the revive, and play again from the result screen.
    const std::string loseOnce =
        spendAllBullets() + "step 3.7\nclick closeReviveViewBtnTrans\nstep 0.2\nframes 1\nstate\n";
    const std::string playAgain = "step 1.5\nclick playBtnTrans\nstep 1.0\n";
    const auto run =
        play(gameprocess::freshSave("interstitial"), loseOnce + playAgain + loseOnce + playAgain + loseOnce);
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    std::vector<json> gameOvers;
    for (const std::string& line : run.lines) {
        const json answer = json::parse(line);
        if (answer.value("ingameState", "") == "Ingame_GameOver") gameOvers.push_back(answer);
    }
    ASSERT_EQ(gameOvers.size(), 3u);
    EXPECT_TRUE(gameOvers[0]["advert"].is_null());
    EXPECT_TRUE(gameOvers[1]["advert"].is_null());
    ASSERT_FALSE(gameOvers[2]["advert"].is_null()) << "the third game over shows an interstitial";
    EXPECT_EQ(gameOvers[2]["advert"]["kind"], "interstitial");
}
