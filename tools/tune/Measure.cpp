/*
 * Plays level entries in batches and adds the batches up into figures per skill and level. measure
 * cuts the attempts into jobs, hands them to the worker pool and sums the tallies, relying on the
 * tallies standing in the same order as the jobs.
 */
#include "tools/tune/Measure.h"

#include "tools/tune/WorkerPool.h"

#include <algorithm>

namespace tune {

namespace {

constexpr int kAttemptsPerJob = 25;

}  // namespace

std::map<std::size_t, std::vector<LevelFigures>> measure(Measuring& run,
                                                         const std::vector<std::size_t>& skills,
                                                         const std::map<int, Json>& entries,
                                                         const std::string& what) {
    std::vector<Job> jobs;
    for (const std::size_t skill : skills) {
        for (const auto& [level, entry] : entries) {
            const std::string text = entry.dump();
            // The last job takes the remainder: 60 attempts become jobs of 25, 25 and 10 starting
            // at 0, 25 and 50.
            for (int first = 0; first < run.attempts; first += kAttemptsPerJob) {
                jobs.push_back({skill, level, text, first, std::min(kAttemptsPerJob, run.attempts - first)});
            }
        }
    }
    run.progress.begin(what, static_cast<long long>(skills.size() * entries.size()) * run.attempts);
    const std::vector<Tally> tallies = playJobs(jobs, run.setup, run.workers, run.progress);
    run.progress.end();
    std::map<std::pair<std::size_t, int>, Tally> sums;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        sums[{jobs[i].skill, jobs[i].level}].add(tallies[i]);
        if (run.error.empty() && !tallies[i].error.empty()) run.error = tallies[i].error;
    }
    std::map<std::size_t, std::vector<LevelFigures>> figures;
    // The map is ordered by skill, then level, which puts the figures in level order.
    for (const auto& [key, tally] : sums) figures[key.first].push_back(figuresOf(key.second, tally));
    return figures;
}

}  // namespace tune
