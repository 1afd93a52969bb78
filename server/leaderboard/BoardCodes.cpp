/*
 * Draws new pairs of board codes and tells whether a text has the form of one. Drawing and
 * checking share the same lengths and alphabets, so a drawn code passes its own check. Randomness
 * comes byte by byte from the kernel.
 */
#include "leaderboard/BoardCodes.h"

#include <sys/random.h>  // Required for: getrandom

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace leaderboard {

namespace {

constexpr std::string_view kWriteAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
constexpr std::string_view kReadAlphabet = "0123456789abcdef";

bool allIn(std::string_view text, std::string_view alphabet) {
    return std::all_of(text.begin(), text.end(),
                       [alphabet](char c) { return alphabet.find(c) != std::string_view::npos; });
}

unsigned char randomByte() {
    unsigned char byte = 0;
    while (true) {
        const ssize_t got = getrandom(&byte, 1, 0);
        if (got == 1) return byte;
        // A signal can interrupt the call before it delivers the byte; that is tried again, while
        // other errors reach the caller.
        if (got < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "getrandom");
    }
}

// Each character uniform over the alphabet: bytes that would favour the first letters are drawn again.
std::string randomText(std::size_t length, std::string_view alphabet) {
    // The largest multiple of the alphabet's size within 256. For 63 characters, 256 % 63 is 4, so
    // bytes 252 to 255 are redrawn; for 16 the limit is 256 and no byte is dropped.
    const unsigned limit = 256 - 256 % alphabet.size();
    std::string text;
    while (text.size() < length) {
        const unsigned byte = randomByte();
        if (byte < limit) text += alphabet[byte % alphabet.size()];
    }
    return text;
}

}  // namespace

bool isWriteCodeForm(std::string_view text) {
    return text.size() == kWriteCodeLength && allIn(text, kWriteAlphabet);
}

bool isReadCodeForm(std::string_view text) {
    return text.size() == kReadCodeLength && allIn(text, kReadAlphabet);
}

BoardCodes drawBoardCodes() {
    return {randomText(kWriteCodeLength, kWriteAlphabet), randomText(kReadCodeLength, kReadAlphabet)};
}

}  // namespace leaderboard
