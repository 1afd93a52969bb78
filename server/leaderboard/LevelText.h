#pragma once
// The level segment of a score post: the decimal digits of a level from 0 to 2147483647, the range
// of the game's saved level that a real player can reach. No sign (the game never saves a negative
// level), no spaces, at most 10 digits; leading zeros are harmless and allowed.
#include <cstdint>
#include <optional>
#include <string_view>

namespace leaderboard {

std::optional<std::int32_t> parseLevel(std::string_view text);

}  // namespace leaderboard
