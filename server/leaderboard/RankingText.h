#pragma once
// The ranking as the game reads it: one line per entry, "name|level" and a line feed. Every line ends
// in a line feed (the game drops the empty piece after the last one); an empty board is an empty body.
#include "leaderboard/ScoreEntry.h"

#include <string>
#include <vector>

namespace leaderboard {

std::string rankingText(const std::vector<ScoreEntry>& entries);

}  // namespace leaderboard
