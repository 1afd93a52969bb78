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

// Prints the board's first lines on `out`, as the ranking shows them. 1 also when no board has the code.
int runList(const ListOptions& options, std::FILE* out);

// Takes a name off a board. 1 also when the board or the name is not there (the line on standard
// error says which).
int runRemoveName(const RemoveNameOptions& options);

}  // namespace leaderboard
