#pragma once
// The two commands of spinshot-leaderboard. Each returns the program's exit status: 0 done, 1 the
// store or the network failed (with one line on standard error saying why).
#include "leaderboard/CommandLine.h"

#include <cstdio>

namespace leaderboard {

// Serves until SIGINT or SIGTERM. Once listening, prints "listening on http://HOST:PORT/" on `out`.
int runServe(const ServeOptions& options, std::FILE* out);

// Adds a board and prints its write code on the first line of `out`, its read code on the second.
int runNewBoard(const NewBoardOptions& options, std::FILE* in, std::FILE* out);

}  // namespace leaderboard
