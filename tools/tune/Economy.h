#pragma once
// The coin economy as a player of one skill meets it: they play the levels in order, each level until
// it is won (1 / win rate attempts, as measured), keep the coins of won levels, and are paid as the
// game pays: the level's coins once more for a doubling video, the calendar's next day at the start of
// each day of play, the home screen's coin gift for free-coin videos. Videos, interstitials (counted by
// the advert rules of data/adverts.json) and the pauses between attempts take minutes of play too.
// Reported: when each gun and environment becomes affordable (coins earned so far reach its price),
// and when it is bought by a player who buys the cheapest thing they lack as soon as they can.
#include "tools/tune/Figures.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace tune {

// The player's habits, the "economy" object of the skills file.
struct Habits {
    double minutesPerDay = 20.0;          // play a day; each new day pays the calendar's next reward
    double doubleCoinsChance = 0.5;       // share of won levels whose coins are doubled by a video
    double freeCoinVideosPerDay = 1.0;    // home screen gift videos a day
    double videoSeconds = 30.0;           // a rewarded video or an interstitial
    double betweenAttemptsSeconds = 4.0;  // result screen and loading between attempts
};

// What the game pays and charges, from its data files.
struct Prices {
    struct Item {
        std::string kind;  // "gun" or "environment"
        std::string name;
        int price = 0;
    };
    std::vector<Item> items;      // those with a price above 0
    std::vector<int> dailyCoins;  // the calendar's days in order
    double giftCoins = 0.0;       // the home screen video's gift, on average
    double interstitialsPerLoss = 0.0;
    double interstitialsPerWin = 0.0;
};

bool readHabits(const nlohmann::json& economy, Habits& habits, std::string& error);
bool readPrices(const std::filesystem::path& assets, Prices& prices, std::string& error);

// The timeline of one skill over its measured levels (the last one's figures go on beyond them).
nlohmann::json economyOf(const std::vector<LevelFigures>& levels, const Habits& habits, const Prices& prices);

}  // namespace tune
