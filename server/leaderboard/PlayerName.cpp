/*
 * Accepts or refuses a name by its length, its two ends and then its remaining characters.
 */
#include "leaderboard/PlayerName.h"

#include <algorithm>

namespace leaderboard {

namespace {

bool inLetterRange(char c) {
    return c >= 'A' && c <= 'z';
}

bool isLaterCharacter(char c) {
    return inLetterRange(c) || c == '.' || c == ' ';
}

}  // namespace

bool isAcceptedName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    if (!inLetterRange(name.front()) || name.back() == ' ') return false;
    // For a one-character name this range is empty, and all_of() is then true.
    return std::all_of(name.begin() + 1, name.end(), isLaterCharacter);
}

}  // namespace leaderboard
