/*
 * Writes a ranking in the order given, sizing the string first so that a long board is built
 * without growing it.
 */
#include "leaderboard/RankingText.h"

namespace leaderboard {

namespace {

constexpr std::size_t kLevelAndSeparators = 12;  // "|", up to ten digits, "\n"

}  // namespace

std::string rankingText(const std::vector<ScoreEntry>& entries) {
    std::size_t size = 0;
    // An upper bound for levels from 0: level 42 takes 4 of the 12 bytes.
    for (const ScoreEntry& entry : entries) size += entry.name.size() + kLevelAndSeparators;
    std::string text;
    text.reserve(size);
    for (const ScoreEntry& entry : entries) {
        text += entry.name;
        text += '|';
        text += std::to_string(entry.level);
        text += '\n';
    }
    return text;
}

}  // namespace leaderboard
