/*
 * Works out from measured figures when a player could afford, and would buy, each priced item.
 * readHabits and readPrices check and load the inputs; economyOf then walks the levels upward and
 * for each one pays the days that have begun, shops, and plays the level. Nothing is drawn by
 * chance: fractions of attempts, videos and coins stand for averages. Player carries the clock,
 * the coins and the item states through all steps, and its items run parallel to prices.items,
 * index by index.
 */
#include "tools/tune/Economy.h"

#include "tools/tune/LevelTable.h"

#include <algorithm>
#include <cmath>

namespace tune {

namespace {

constexpr double kLongestMinutes = 60.0 * 200.0;  // a player who has not bought everything by then won't
constexpr double kHopeless = 1e-3;                // a level won less often than this stops the player

struct Player {
    double seconds = 0.0;
    double earned = 0.0;  // all coins so far
    double wallet = 0.0;  // what buying has left
    int days = 0;         // days begun
    nlohmann::json timeline = nlohmann::json::array();
    nlohmann::json items = nlohmann::json::array();
};

double minutes(const Player& player) {
    return player.seconds / 60.0;
}

void gain(Player& player, double coins) {
    player.earned += coins;
    player.wallet += coins;
}

// The first day begins at second 0. At 20 minutes a day the next is due at 1200, so a clock that
// jumps to 2500 pays two days at once. Gift videos move the clock too, which may bring a further
// day due.
void beginDaysDue(Player& player, const Habits& habits, const Prices& prices) {
    while (player.seconds >= player.days * habits.minutesPerDay * 60.0) {
        // The calendar starts over after its last entry: with 7 entries, day 7 pays entry 0 again.
        // The floor of 1 keeps the remainder defined for an empty calendar.
        const int day = player.days % static_cast<int>(std::max<std::size_t>(1, prices.dailyCoins.size()));
        gain(player, prices.dailyCoins.empty() ? 0.0 : prices.dailyCoins[static_cast<std::size_t>(day)]);
        gain(player, habits.freeCoinVideosPerDay * prices.giftCoins);
        player.seconds += habits.freeCoinVideosPerDay * habits.videoSeconds;
        ++player.days;
    }
}

// Marks what has become affordable and buys, cheapest first, what the wallet covers.
void shop(Player& player, const Prices& prices, int level) {
    // Affordable goes by all coins earned, bought by the wallet. With items at 100 and 150 and 160
    // coins earned, both become affordable, but buying the first leaves 60, so the second waits
    // until 250 have been earned.
    for (std::size_t i = 0; i < prices.items.size(); ++i) {
        nlohmann::json& item = player.items[i];
        if (item["affordableAtMinute"].is_null() && player.earned >= prices.items[i].price) {
            item["affordableAtMinute"] = minutes(player);
            item["affordableAtLevel"] = level;
        }
    }
    for (bool bought = true; bought;) {
        bought = false;
        for (std::size_t i = 0; i < prices.items.size() && !bought; ++i) {
            nlohmann::json& item = player.items[i];
            if (!item["boughtAtMinute"].is_null() || player.wallet < prices.items[i].price) continue;
            player.wallet -= prices.items[i].price;
            item["boughtAtMinute"] = minutes(player);
            item["boughtAtLevel"] = level;
            bought = true;
        }
    }
}

// The figures of `level`; beyond the measured levels, those of the nearest one.
const LevelFigures& figuresFor(const std::vector<LevelFigures>& levels, int level) {
    // Needs a non-empty list in rising level order. With levels 1, 5 and 10 measured, level 3
    // takes the figures of 5, and level 12 those of 10.
    for (const LevelFigures& figures : levels) {
        if (figures.level >= level) return figures;
    }
    return levels.back();
}

// True for an empty list, so without priced items no level is played.
bool everythingBought(const Player& player) {
    return std::all_of(player.items.begin(), player.items.end(),
                       [](const nlohmann::json& item) { return !item["boughtAtMinute"].is_null(); });
}

void record(Player& player, int level) {
    player.timeline.push_back({{"minute", minutes(player)},
                               {"level", level},
                               {"earned", player.earned},
                               {"wallet", player.wallet}});
}

// Plays the level until it is won; a long level is played in parts, so that the days that begin
// meanwhile pay their rewards in their time and buy what they make affordable.
void playLevel(Player& player, int level, const LevelFigures& figures, const Habits& habits,
               const Prices& prices) {
    // economyOf has already turned away win rates near 0. A rate of 0.4 gives 2.5 attempts, 1.5 of
    // them lost, played in 3 equal parts: two in the loop and the last one after it, where the win
    // pays.
    const double attempts = 1.0 / figures.winRate;
    const double losses = attempts - 1.0;
    const double videos = attempts * figures.reviveRate + habits.doubleCoinsChance +
                          losses * prices.interstitialsPerLoss + prices.interstitialsPerWin;
    const double seconds =
        attempts * (figures.secondsPerAttempt + habits.betweenAttemptsSeconds) + videos * habits.videoSeconds;
    const double parts = std::ceil(attempts);
    for (double part = 1.0; part < parts; ++part) {
        player.seconds += seconds / parts;
        beginDaysDue(player, habits, prices);
        shop(player, prices, level);
        record(player, level);
    }
    player.seconds += seconds / parts;
    // 100 coins a win and a doubling chance of 0.5 pay 150. Spending them is left to the next shop
    // call in economyOf.
    gain(player, figures.coinsPerWin * (1.0 + habits.doubleCoinsChance));
    record(player, level);
}

}  // namespace

bool readHabits(const nlohmann::json& economy, Habits& habits, std::string& error) {
    const std::pair<const char*, double*> fields[] = {
        {"minutesPerDay", &habits.minutesPerDay},
        {"doubleCoinsChance", &habits.doubleCoinsChance},
        {"freeCoinVideosPerDay", &habits.freeCoinVideosPerDay},
        {"videoSeconds", &habits.videoSeconds},
        {"betweenAttemptsSeconds", &habits.betweenAttemptsSeconds}};
    if (!economy.is_object()) {
        error = "economy: expected an object";
        return false;
    }
    for (const auto& [name, value] : fields) {
        if (!economy.contains(name) || !economy[name].is_number() || economy[name].get<double>() < 0.0) {
            error = std::string("economy.") + name + ": expected a number of 0 or more";
            return false;
        }
        *value = economy[name].get<double>();
    }
    // A day of no length would keep beginDaysDue in its loop for ever.
    if (habits.minutesPerDay <= 0.0 || habits.doubleCoinsChance > 1.0) {
        error = "economy: minutesPerDay must be above 0 and doubleCoinsChance at most 1";
        return false;
    }
    return true;
}

bool readPrices(const std::filesystem::path& assets, Prices& prices, std::string& error) {
    const std::filesystem::path data = assets / "data";
    const Json guns = readJsonFile(data / "guns.json", error);
    const Json environments = readJsonFile(data / "environments.json", error);
    const Json rewards = readJsonFile(data / "rewards.json", error);
    const Json adverts = readJsonFile(data / "adverts.json", error);
    // Any text in error after the four reads counts as a failure, so it must come in empty. The
    // caller's prices are still untouched here.
    if (!error.empty()) return false;
    prices = {};
    for (const Json& gun : guns) {
        if (gun.value("characterPrice", 0) > 0)
            prices.items.push_back({"gun", gun.value("characterName", ""), gun.value("characterPrice", 0)});
    }
    for (const Json& place : environments) {
        if (place.value("unlockPrice", 0) > 0)
            prices.items.push_back({"environment", place.value("name", ""), place.value("unlockPrice", 0)});
    }
    // shop relies on this order to buy the cheapest first; at equal prices guns stay ahead of
    // environments.
    std::stable_sort(prices.items.begin(), prices.items.end(),
                     [](const Prices::Item& a, const Prices::Item& b) { return a.price < b.price; });
    for (const Json& day : rewards) prices.dailyCoins.push_back(day.value("rewardedCoins", 0));
    // The gift: a draw in [min, max), rounded down to a multiple of 5.
    const int low = adverts.value("minRewardedCoins", 100);
    // Keeps at least one value in the range, so the division below is never by zero. With 100 and
    // 150, the values 100 to 149 round down to 100 to 145, 122.5 on average.
    const int high = std::max(low + 1, adverts.value("maxRewardedCoins", 150));
    for (int n = low; n < high; ++n) prices.giftCoins += n / 5 * 5;
    prices.giftCoins /= high - low;
    for (const Json& rule : adverts.value("listShowInterstitialAdConfig", Json::array())) {
        // A count of 3 adds 1/3 of an interstitial per loss or win; rules for the same state add
        // up.
        const double each = 1.0 / std::max(1, rule.value("GameStateCountForShowingAd", 3));
        const std::string state = rule.value("GameStateForShowingAd", "");
        if (state == "Ingame_GameOver") prices.interstitialsPerLoss += each;
        if (state == "Ingame_CompletedLevel") prices.interstitialsPerWin += each;
    }
    return true;
}

nlohmann::json economyOf(const std::vector<LevelFigures>& levels, const Habits& habits,
                         const Prices& prices) {
    Player player;
    for (const Prices::Item& item : prices.items) {
        player.items.push_back({{"kind", item.kind},
                                {"name", item.name},
                                {"price", item.price},
                                {"affordableAtMinute", nullptr},
                                {"boughtAtMinute", nullptr}});
    }
    int level = 1;
    for (; !levels.empty() && !everythingBought(player) && minutes(player) < kLongestMinutes; ++level) {
        beginDaysDue(player, habits, prices);
        shop(player, prices, level);
        const LevelFigures& figures = figuresFor(levels, level);
        // Stops ahead of the division by the win rate in playLevel, with level left at the one
        // that stopped the player.
        if (figures.winRate < kHopeless) break;
        playLevel(player, level, figures, habits, prices);
    }
    // Spends the last win's coins when the time limit ended the loop; after the other exits it
    // finds nothing new.
    shop(player, prices, level);
    return {{"items", player.items},
            {"timeline", player.timeline},
            {"levelReached", level},
            {"minutesPlayed", minutes(player)},
            {"days", player.days}};
}

}  // namespace tune
