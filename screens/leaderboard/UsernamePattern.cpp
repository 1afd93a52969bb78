/*
 * The size test comes first, so front() and begin() + 1 never touch an empty name: "Al" passes,
 * "A" fails.
 */
#include "screens/leaderboard/UsernamePattern.h"

#include <algorithm>

namespace {

bool inLetterRange(char c) {
    return c >= 'A' && c <= 'z';
}

bool allowedAfterTheFirst(char c) {
    return inLetterRange(c) || c == '.' || c == ' ';
}

}  // namespace

bool MatchesUsernamePattern(std::string_view name) {
    return name.size() >= 2 && inLetterRange(name.front()) &&
           std::all_of(name.begin() + 1, name.end(), allowedAfterTheFirst);
}
