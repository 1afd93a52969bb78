#include "platform/base/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

Culture& culture() {
    static Culture current;
    return current;
}

constexpr int kMaxDecimals = 30;

// Adds one unit in the last place of a string of decimal digits; returns whether a digit was carried
// out in front ("99" becomes "00" and true).
bool incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

}  // namespace

const Culture& currentCulture() {
    return culture();
}

void setCurrentCulture(Culture newCulture) {
    culture() = std::move(newCulture);
}

ScopedCulture::ScopedCulture(Culture newCulture) : previous_(currentCulture()) {
    setCurrentCulture(std::move(newCulture));
}

ScopedCulture::~ScopedCulture() {
    setCurrentCulture(std::move(previous_));
}

std::string formatFixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    decimals = std::clamp(decimals, 0, kMaxDecimals);

    // Shortest round-trip text in fixed notation: at most 309 integer digits plus 17 fraction digits.
    char buffer[400];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string_view text(buffer, ec == std::errc{} ? static_cast<std::size_t>(end - buffer) : 0);
    const std::size_t point = std::min(text.find('.'), text.size());
    std::string integer(text.substr(0, point));
    std::string fraction(point < text.size() ? text.substr(point + 1) : std::string_view{});

    const bool roundUp = fraction.size() > static_cast<std::size_t>(decimals) && fraction[decimals] >= '5';
    fraction.resize(decimals, '0');
    if (roundUp && incrementDigits(fraction) && incrementDigits(integer))
        integer.insert(integer.begin(), '1');

    const bool isZero = std::all_of(integer.begin(), integer.end(), [](char c) { return c == '0'; }) &&
                        std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    std::string result = (value < 0 && !isZero) ? "-" : "";
    result += integer;
    if (decimals > 0) result.append(currentCulture().decimalSeparator).append(fraction);
    return result;
}

}  // namespace engine
