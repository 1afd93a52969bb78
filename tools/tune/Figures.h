#pragma once
// What a level's tally says to a designer: the win rate with its 95 % Wilson interval, the attempts a
// player needs to clear the level (1 / win rate, each attempt a fresh chance), and the averages.
#include "tools/tune/Attempts.h"

#include <nlohmann/json.hpp>

namespace tune {

struct Interval {
    double low = 0.0;
    double high = 1.0;
};

// The Wilson score interval of `wins` out of `trials` at about 95 %; [0, 1] without trials.
Interval wilson(long long wins, long long trials);

struct LevelFigures {
    int level = 0;
    long long attempts = 0;
    double winRate = 0.0;
    Interval winRateInterval;
    double attemptsToClear = 0.0;  // infinite when no attempt was won
    double bulletsLeftOnWin = 0.0;
    double secondsPerAttempt = 0.0;
    double coinsPerAttempt = 0.0;  // coins a player keeps: only won attempts pay
    double coinsPerWin = 0.0;
    double reviveRate = 0.0;
    double cpuSecondsPerAttempt = 0.0;

    nlohmann::json toJson() const;
};

LevelFigures figuresOf(int level, const Tally& tally);

}  // namespace tune
