// The bot's way through the home screen, in the real game: it claims the daily reward when it can,
// buys the next environment while its coins cover it (bringing the item into view as a finger
// would), plays in the first environment it owns, and reports what it bought with the attempt.
#include "app/Bot.h"
#include "gameplay/IngameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>

using fixtures::Game;

namespace {

// Lets the bot play `attempts` level attempts; `eachFrame` runs before every frame. Returns its reports.
std::vector<nlohmann::json> playAttempts(Game& game, long long attempts,
                                         const std::function<void(const Bot&)>& eachFrame = {}) {
    std::ostringstream report;
    Bot bot(game.engine(), 9, attempts, report);
    for (int frame = 0; frame < 60 * 600 && !bot.finished(); ++frame) {
        if (eachFrame) eachFrame(bot);
        bot.beforeFrame();
        game.engine().runFrame(Game::kFrame);
    }
    EXPECT_TRUE(bot.finished());
    std::vector<nlohmann::json> lines;
    std::istringstream in(report.str());
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace

TEST(BotAtHome, ClaimsTheRewardBuysWhatItCanAffordAndPlaysInItsFirstEnvironment) {
    Game game([](engine::Engine& engine) { engine.preferences().setInt("TOTALCOINS", 380); });
    game.open("Home");
    const std::vector<nlohmann::json> lines = playAttempts(game, 2);
    ASSERT_EQ(lines.size(), 2u);
    const nlohmann::json& first = lines[0];
    EXPECT_EQ(first["event"], "attempt");
    EXPECT_EQ(first["dailyRewards"], 20);
    // 380 + 20 buys DESERT (100) and SNOWY (250), not SPRING (500).
    EXPECT_EQ(first["bought"], nlohmann::json::parse(R"([{"environment": "DESERT", "price": 100},
                                                        {"environment": "SNOWY", "price": 250}])"));
    EXPECT_EQ(first["coinsOwned"], 50);
    EXPECT_EQ(lines[1]["bought"], nlohmann::json::array()) << "nothing more within reach";
    EXPECT_EQ(lines[1]["dailyRewards"], 0) << "the second day waits 24 hours";
    EXPECT_EQ(IngameManager::EnvironmentType(), Tarnwick::EnvironmentType::FOREST) << "its first environment";
    EXPECT_EQ(game.engine().preferences().getInt("SNOWY", 0), 1);
}

TEST(BotAtHome, GoesHomeBetweenLevelsOnlyWhenAVisitIsWorthIt) {
    Game game;
    game.open("Home");
    const std::vector<nlohmann::json> lines = playAttempts(game, 3, [&game](const Bot& bot) {
        // While the first level plays, the second day's reward becomes claimable.
        if (bot.attemptsPlayed() == 0 && game.engine().scenes().activeSceneName() == "Ingame" &&
            game.clock().now() == Game::kStartTime)
            game.clock().advance(86400);
    });
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["dailyRewards"], 20);
    EXPECT_EQ(lines[1]["dailyRewards"], 30) << "it went home for the second day";
    EXPECT_EQ(lines[2]["dailyRewards"], 0);
    // "Home"; "Loading" and "Ingame"; home again between the first two attempts ("Loading", "Home",
    // "Loading", "Ingame"); straight on to the third ("Loading", "Ingame").
    EXPECT_EQ(game.engine().scenes().loadCount(), 1u + 2u + 4u + 2u);
}
