/*
 * Checks length and digits before converting, so that the conversion cannot fail and only the
 * range is left to test.
 */
#include "leaderboard/LevelText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace leaderboard {

namespace {

constexpr std::size_t kMaxDigits = 10;  // 2147483647 has ten

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<std::int32_t> parseLevel(std::string_view text) {
    if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
    if (!std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);  // ten digits always fit
    // The length check alone would let 2147483648 through, as it has ten digits too.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

}  // namespace leaderboard
