/*
 * Turns a level's summed tally into rates and averages and writes them as JSON. figuresOf divides
 * by attempts or by wins as each figure needs, and perAttempt yields 0 where that count is 0, so
 * no average becomes NaN.
 */
#include "tools/tune/Figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tune {

namespace {

constexpr double kZ95 = 1.959964;

double perAttempt(double sum, long long count) {
    return count > 0 ? sum / static_cast<double>(count) : 0.0;
}

}  // namespace

// 8 wins of 10 give about [0.49, 0.94], which is not centred on 0.8, as the centre is drawn
// towards one half. 10 of 10 still leaves a width, about [0.72, 1]. The clamps take off rounding
// errors at the ends.
Interval wilson(long long wins, long long trials) {
    if (trials <= 0) return {};
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(wins) / n;
    const double z2 = kZ95 * kZ95;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = kZ95 * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / (1.0 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

LevelFigures figuresOf(int level, const Tally& tally) {
    LevelFigures figures;
    figures.level = level;
    figures.attempts = tally.attempts;
    figures.winRate = perAttempt(static_cast<double>(tally.wins), tally.attempts);
    figures.winRateInterval = wilson(tally.wins, tally.attempts);
    figures.attemptsToClear =
        tally.wins > 0 ? 1.0 / figures.winRate : std::numeric_limits<double>::infinity();
    figures.bulletsLeftOnWin = perAttempt(tally.bulletsLeftOnWins, tally.wins);
    figures.secondsPerAttempt = perAttempt(tally.seconds, tally.attempts);
    // With 20 attempts, 5 wins and 500 coins this is 25, while coinsPerWin below is 100.
    figures.coinsPerAttempt = perAttempt(tally.coinsOnWins, tally.attempts);
    figures.coinsPerWin = perAttempt(tally.coinsOnWins, tally.wins);
    figures.reviveRate = perAttempt(static_cast<double>(tally.revives), tally.attempts);
    figures.cpuSecondsPerAttempt = perAttempt(tally.cpuSeconds, tally.attempts);
    return figures;
}

// JSON has no infinity, so attemptsToClear becomes null when nothing was won.
nlohmann::json LevelFigures::toJson() const {
    return {{"level", level},
            {"attempts", attempts},
            {"winRate", winRate},
            {"winRateLow", winRateInterval.low},
            {"winRateHigh", winRateInterval.high},
            {"attemptsToClear",
             std::isfinite(attemptsToClear) ? nlohmann::json(attemptsToClear) : nlohmann::json()},
            {"bulletsLeftOnWin", bulletsLeftOnWin},
            {"secondsPerAttempt", secondsPerAttempt},
            {"coinsPerAttempt", coinsPerAttempt},
            {"coinsPerWin", coinsPerWin},
            {"reviveRate", reviveRate},
            {"cpuSecondsPerAttempt", cpuSecondsPerAttempt}};
}

}  // namespace tune
