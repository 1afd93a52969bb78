#pragma once
// Escaping of texts placed in a URL, as the leaderboard service and the tweet composer expect it:
// the text's UTF-8 bytes; a space becomes "+"; bytes outside 0x20..0x7E and the characters
// @ & ; : < > = ? " ' / \ ! # % + $ , { } | ^ [ ] ` become "%" and two lower-case hex digits;
// every other byte stays as it is. "a b|c" becomes "a+b%7cc".
#include <string>
#include <string_view>

namespace Tarnwick {

std::string EscapeUrl(std::string_view text);

}  // namespace Tarnwick
