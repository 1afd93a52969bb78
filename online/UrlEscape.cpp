/*
 * Escapes in one pass over the bytes: a space is handled first, then mustEscape decides between a
 * percent code and a plain copy.
 */
#include "online/UrlEscape.h"

namespace Tarnwick {

namespace {

constexpr std::string_view kEscapedPunctuation = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

bool mustEscape(unsigned char byte) {
    return byte < 0x20 || byte > 0x7E ||
           kEscapedPunctuation.find(static_cast<char>(byte)) != std::string_view::npos;
}

}  // namespace

std::string EscapeUrl(std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // A plain char may be signed; 0xC3 from a UTF-8 letter would then be negative and index
        // before the start of kHex. As unsigned it gives "%c3".
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            escaped += '+';
        } else if (mustEscape(byte)) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace Tarnwick
