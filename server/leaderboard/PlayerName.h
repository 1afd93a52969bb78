#pragma once
// The user names the service stores: exactly the names the game's name panel can save, less the
// characters that would break the ranking text.
//
// The name panel tests what was typed against ^[A-z][A-z|\.|\s]+$ and saves it with white space
// trimmed. The code range A-z holds the letters and [ \ ] ^ _ ` as well. The class also admits the
// vertical bar and, through \s, tabs, line feeds and other white space; the ranking separates its
// fields with "|" and its lines with a line feed, so one such name would break every client's board.
//
// Accepted here: a first character in A-z, then characters in A-z, "." or a plain space, no space at
// the end (the game trims it away), at most kMaxNameBytes bytes. A single character is accepted:
// the game saves "a" when "a " was typed. Every accepted name is printable ASCII.
#include <cstddef>
#include <string_view>

namespace leaderboard {

inline constexpr std::size_t kMaxNameBytes = 32;  // longest accepted name, in bytes (= characters)

bool isAcceptedName(std::string_view name);

}  // namespace leaderboard
