#pragma once
// Measuring level entries: every chosen skill plays every level's entry a number of attempts, spread
// over the workers in jobs of a fixed size (so the seeds, and the figures, do not depend on the number
// of workers).
#include "tools/tune/Figures.h"
#include "tools/tune/LevelTable.h"
#include "tools/tune/Progress.h"

#include <map>
#include <string>
#include <vector>

namespace tune {

struct Measuring {
    RunSetup setup;
    int workers = 1;
    int attempts = 100;  // per level and skill
    Progress progress;
    std::string error;  // the first job that could not run, once one could not
};

// Figures by skill index, then one per level (in level order), of `entries` (level to entry).
std::map<std::size_t, std::vector<LevelFigures>> measure(Measuring& run,
                                                         const std::vector<std::size_t>& skills,
                                                         const std::map<int, Json>& entries,
                                                         const std::string& what);

}  // namespace tune
