#pragma once
// Fitting the table to a target curve for one skill: each level's entry is moved along the difficulty
// scale (LevelTable.h) by bisection, since a harder entry is won less often: measure, then halve the
// bracket towards the target, round after round, all levels of a round played together. A level
// already within half the tolerance stays as it is. The entry measured closest to the target wins.
#include "tools/tune/Measure.h"
#include "tools/tune/TargetCurve.h"

namespace tune {

struct LevelFit {
    double difficulty = 0.0;
    Json entry;
    double winRate = 0.0;  // as measured for that entry while fitting
};

// `entries` and `before` (the skill's figures of those entries, same levels) are where it starts.
std::map<int, LevelFit> fitToCurve(Measuring& run, std::size_t skill, const std::map<int, Json>& entries,
                                   const std::vector<LevelFigures>& before, const TargetCurve& curve,
                                   const RingCapacity& capacity, int rounds);

}  // namespace tune
