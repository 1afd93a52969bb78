#pragma once
// A board is a pair of access codes, in the forms the game's settings hold them:
//   write code: 44 characters of upper- and lower-case letters, digits and underscores (posts scores)
//   read code:  24 lower-case hexadecimal digits (reads the ranking)
// The write code is a secret of the game build; the read code only reveals the ranking. Neither is
// ever written to a log.
#include <string>
#include <string_view>

namespace leaderboard {

inline constexpr std::size_t kWriteCodeLength = 44;
inline constexpr std::size_t kReadCodeLength = 24;

struct BoardCodes {
    std::string writeCode;
    std::string readCode;
};

bool isWriteCodeForm(std::string_view text);
bool isReadCodeForm(std::string_view text);

// A new pair drawn from the kernel's random source (getrandom): about 262 bits for the write code,
// 96 for the read code. Throws std::system_error if the kernel cannot supply random bytes.
BoardCodes drawBoardCodes();

}  // namespace leaderboard
