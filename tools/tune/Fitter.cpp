/*
 * Searches, for each level, the difficulty whose win rate comes closest to the target curve, by
 * halving a bracket. The figures in before stand for difficulty 0; each round then measures
 * together the levels that are not yet close enough, and the closest result met for each level is
 * returned.
 */
#include "tools/tune/Fitter.h"

#include <cmath>

namespace tune {

namespace {

constexpr double kEasiest = -4.0;
constexpr double kHardest = 4.0;

// The difficulties between which the level's target lies: at `easy` it is won more often than wanted,
// at `hard` less often.
struct Bracket {
    double easy = kEasiest;
    double hard = kHardest;
    double tried = 0.0;

    void learn(double winRate, double target) { (winRate > target ? easy : hard) = tried; }
};

bool closeEnough(const LevelFit& fit, const TargetCurve& curve, int level) {
    return std::abs(fit.winRate - curve.at(level)) <= curve.tolerance / 2.0;
}

}  // namespace

std::map<int, LevelFit> fitToCurve(Measuring& run, std::size_t skill, const std::map<int, Json>& entries,
                                   const std::vector<LevelFigures>& before, const TargetCurve& curve,
                                   const RingCapacity& capacity, int rounds) {
    std::map<int, LevelFit> best;
    std::map<int, Bracket> brackets;
    for (const LevelFigures& figures : before) {
        best[figures.level] = {0.0, entries.at(figures.level), figures.winRate};
        // tried is still 0, so this already drops half the range. A rate of 0.8 against a target
        // of 0.6 makes 0 the easy end; the next try is 2, and if that is won too rarely, 1
        // follows.
        brackets[figures.level].learn(figures.winRate, curve.at(figures.level));
    }
    for (int round = 1; round <= rounds; ++round) {
        std::map<int, Json> trial;
        for (auto& [level, bracket] : brackets) {
            const LevelFit& fit = best[level];
            if (closeEnough(fit, curve, level)) continue;
            bracket.tried = (bracket.easy + bracket.hard) / 2.0;
            // Built from the entry as first given, not from the last trial, so difficulties do not
            // pile up over the rounds.
            trial[level] = withDifficulty(entries.at(level), bracket.tried, capacity);
        }
        if (trial.empty()) break;
        const auto figures = measure(run, {skill}, trial, "fitting, round " + std::to_string(round));
        for (const LevelFigures& measured : figures.at(skill)) {
            Bracket& bracket = brackets[measured.level];
            const double target = curve.at(measured.level);
            bracket.learn(measured.winRate, target);
            LevelFit& fit = best[measured.level];
            // A later try may land further off, so only a strictly closer one replaces the best.
            if (std::abs(measured.winRate - target) < std::abs(fit.winRate - target)) {
                fit = {bracket.tried, trial[measured.level], measured.winRate};
            }
        }
    }
    return best;
}

}  // namespace tune
