/*
 * Undoes the escaping of a name in one pass over the raw segment, giving up at the first broken
 * escape.
 */
#include "leaderboard/PathSegment.h"

namespace leaderboard {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> decodePathSegment(std::string_view segment) {
    std::string decoded;
    decoded.reserve(segment.size());
    for (std::size_t i = 0; i < segment.size(); ++i) {
        const char c = segment[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c != '%') {
            decoded += c;
        } else {
            // In "a%2" the "%" is at 1 and the size is 3, so 1 + 2 >= 3 refuses it before reading
            // past the end.
            if (i + 2 >= segment.size()) return std::nullopt;  // fewer than two characters left
            const int high = hexValue(segment[i + 1]);
            const int low = hexValue(segment[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // For "%2b" this is 2 * 16 + 11 = 43, a "+" that is kept and not turned into a space.
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return decoded;
}

}  // namespace leaderboard
