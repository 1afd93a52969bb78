// A game killed with SIGKILL while the bot plays, at random moments and right after printed attempts,
// over and over on one save file: the file stays whole, and no printed win or claimed coin is lost
// (the bot prints an attempt once its coins are claimed, so a printed line is progress already saved;
// what a home visit bought before a kill shows in the save as owned, at its price).
#include "tests/GameProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>

namespace {

using gameprocess::RunningGame;

constexpr int kKills = 36;
constexpr int kMostCoinsOfAnAttempt = 64;  // what one attempt printed nowhere yet may have added
constexpr int kLargestDailyReward = 300;   // what a home visit printed nowhere yet may have added

// What the bot can buy at home, by the preference key that stores it as owned (1), with its price.
std::map<std::string, int> buyablePrices() {
    std::map<std::string, int> prices;
    const auto read = [](const char* file) {
        std::ifstream in(std::filesystem::path(SPINSHOT_ASSETS_DIR) / "data" / file);
        return nlohmann::json::parse(in);
    };
    for (const auto& environment : read("environments.json"))
        prices[environment["environmentType"].get<std::string>()] = environment["unlockPrice"].get<int>();
    for (const auto& gun : read("guns.json"))
        prices[gun["characterName"].get<std::string>()] = gun["characterPrice"].get<int>();
    return prices;
}

// What the save holds: the level and the coins, with the part of a claim still counting up.
// What the save holds: the level, the coins with the part of a claim still counting up, and what the
// bot bought with them.
struct Progress {
    long long level = 1;
    long long coins = 0;
    std::set<std::string> owned;
};

Progress progressIn(const std::string& save, const std::map<std::string, int>& prices) {
    auto saved = gameprocess::savedIntegers(save);
    Progress progress{saved.count("TARNWICK_SAVED_LEVEL") ? saved["TARNWICK_SAVED_LEVEL"] : 1,
                      saved["TOTALCOINS"] + saved["TOTALCOINS_PENDING"],
                      {}};
    for (const auto& [key, price] : prices)
        if (price > 0 && saved[key] == 1) progress.owned.insert(key);
    return progress;
}

// The coins spent on what the save owns and the ledger does not know of: bought on a home visit whose
// attempt never printed.
long long unprintedSpending(const Progress& saved, const Progress& ledger,
                            const std::map<std::string, int>& prices) {
    long long spent = 0;
    for (const std::string& key : saved.owned)
        if (!ledger.owned.count(key)) spent += prices.at(key);
    return spent;
}

// How a round ends the game.
enum class Kill { AtARandomMoment, RightAfterAWin, SoonAfterALine };

}  // namespace

TEST(KillTest, AGameKilledAtAnyMomentKeepsItsFileWholeAndLosesNothingItPrinted) {
    const std::string save = gameprocess::freshSave("kill9");
    std::mt19937 random(20261223);
    const std::map<std::string, int> prices = buyablePrices();
    Progress ledger;  // the saved progress before the round, plus what the round printed
    int wins = 0;
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto kill = static_cast<Kill>(round % 3);
        RunningGame game("--headless --seed " + std::to_string(round + 1) + " --prefs " + save +
                         " --autoplay --levels 100000");
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(std::uniform_int_distribution(20, 400)(random));
        const int linesWanted = std::uniform_int_distribution(1, 4)(random);
        int lines = 0;
        const auto enter = [&](const std::string& line) {  // true for a won attempt
            const auto attempt = nlohmann::json::parse(line);
            const bool won = attempt["result"] == "won";
            // On its way into the attempt the bot may have claimed daily rewards and bought environments.
            ledger.coins += attempt["dailyRewards"].get<int>();
            for (const auto& purchase : attempt["bought"]) {
                ledger.coins -= purchase["price"].get<int>();
                ledger.owned.insert(purchase.contains("gun") ? purchase["gun"].get<std::string>()
                                                             : purchase["environment"].get<std::string>());
            }
            if (won) {
                ++ledger.level;
                ledger.coins += attempt["coins"].get<int>();
                ++wins;
            }
            return won;
        };
        while (kill != Kill::AtARandomMoment || std::chrono::steady_clock::now() < deadline) {
            const double wait =
                kill == Kill::AtARandomMoment
                    ? std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count()
                    : 30.0;
            const std::optional<std::string> line = game.nextLine(std::max(wait, 0.0));
            if (!line) break;
            const bool won = enter(*line);
            if (kill == Kill::RightAfterAWin && won && ++lines >= linesWanted) break;
            if (kill == Kill::SoonAfterALine && ++lines >= linesWanted) {
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::uniform_int_distribution(0, 15)(random)));
                break;
            }
        }
        game.signal(SIGKILL);
        ASSERT_EQ(game.wait(), 128 + SIGKILL) << "the game ended before it was killed";
        // What it printed before it died and was not read yet belongs to the ledger too.
        while (const std::optional<std::string> line = game.nextLine(1.0)) enter(*line);

        if (!std::filesystem::exists(save)) {  // killed before it opened its save
            EXPECT_EQ(ledger.level, 1);
            continue;
        }
        ASSERT_EQ(gameprocess::integrityOf(save), "ok");
        const Progress saved = progressIn(save, prices);
        const long long spent = unprintedSpending(saved, ledger, prices);
        EXPECT_GE(saved.level, ledger.level) << "a printed win was lost";
        EXPECT_LE(saved.level, ledger.level + 1) << "at most the attempt that had not printed yet";
        EXPECT_GE(saved.coins + spent, ledger.coins) << "printed coins were lost";
        EXPECT_LE(saved.coins + spent, ledger.coins + kMostCoinsOfAnAttempt + kLargestDailyReward)
            << "coins were paid twice";
        ledger = saved;
    }
    EXPECT_GT(wins, kKills) << "the rounds should play far enough to win";
    EXPECT_FALSE(std::filesystem::exists(save + ".damaged-1")) << "no run found the file damaged";
}
