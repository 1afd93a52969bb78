#pragma once
// One run of the tuner, from the options to the report: measure the table for every skill, fit it to
// the target curve for one skill and measure the proposal, work out the coin economy, write
// results.json, the proposal with its changes in words, and the HTML page (tools/tune/report.py).
#include "tools/tune/Options.h"

namespace tune {

// The process's exit code: 0 done, 1 a run that could not be made, 2 bad input.
int runSession(const Options& options);

}  // namespace tune
