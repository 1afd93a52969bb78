#pragma once
// Decoding of the escaped user name in a score post. The game escapes a name by writing a space as
// "+" and other bytes as "%" with two hex digits (a "+" itself travels as "%2b"), so the segment is
// decoded here from the raw request target: a generic URL decoder keeps "+" as it is in a path and would
// make "a+b" and "a%2bb" the same name.
#include <optional>
#include <string>
#include <string_view>

namespace leaderboard {

// "+" becomes a space and "%hh" (either letter case) the byte it names; every other byte stays.
// nullopt when a "%" is not followed by two hex digits.
std::optional<std::string> decodePathSegment(std::string_view segment);

}  // namespace leaderboard
