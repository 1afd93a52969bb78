#pragma once
// Plays jobs on several cores. The game keeps its managers in process-wide single instances, so two
// engines cannot run in one process at once: each worker is a process of its own (forked, so it has
// the jobs and skills already), with its own headless engine per job. Workers take the next job as
// soon as they hand in one; the tallies come back in job order whatever order they finish in.
#include "tools/tune/Attempts.h"
#include "tools/tune/Progress.h"

#include <vector>

namespace tune {

// `workers` 1 plays the jobs in this process. A worker that dies leaves its job's tally with an error.
std::vector<Tally> playJobs(const std::vector<Job>& jobs, const RunSetup& setup, int workers,
                            Progress& progress);

}  // namespace tune
