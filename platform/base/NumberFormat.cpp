#include "platform/base/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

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

using Buffer = char[32];  // "-d.dddddddddddddddde+ddd" at the most

// Prints `value` in scientific notation with the fewest significant digits that read back as the same
// value of its type. (std::to_chars would do this in one call, but the browser build's standard library
// has no floating-point to_chars.)
template <class Real>
void printShortest(Buffer& buffer, Real value) {
    for (int digits = 1; digits <= std::numeric_limits<Real>::max_digits10; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, static_cast<double>(value));
        const Real readBack =
            std::is_same_v<Real, float> ? std::strtof(buffer, nullptr) : std::strtod(buffer, nullptr);
        if (readBack == value) return;
    }
}

// The shortest decimal text of `magnitude` (finite, not negative) that reads back as the same value of
// its type, split at the point: "1234.5" gives "1234" and "5". Printed in scientific notation first,
// then its digits moved into place.
template <class Real>
void shortestDecimal(Real magnitude, std::string& integer, std::string& fraction) {
    Buffer buffer;
    printShortest(buffer, magnitude);
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    std::string significant(1, text[0]);
    if (e > 2) significant.append(text.substr(2, e - 2));  // the digits after the point
    const int exponent = std::atoi(buffer + e + 1);        // of the first digit
    if (exponent < 0) {
        integer.assign(1, '0');
        fraction.assign(static_cast<std::size_t>(-exponent - 1), '0');
        fraction += significant;
        return;
    }
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (significant.size() < integerDigits) significant.resize(integerDigits, '0');
    integer = significant.substr(0, integerDigits);
    fraction = significant.substr(integerDigits);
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

    std::string integer;
    std::string fraction;
    shortestDecimal(std::fabs(value), integer, fraction);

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

std::string formatShortest(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    std::string integer;
    std::string fraction;
    shortestDecimal(std::fabs(value), integer, fraction);
    std::string result = value < 0 ? "-" : "";
    result += integer;
    if (!fraction.empty()) result.append(currentCulture().decimalSeparator).append(fraction);
    return result;
}

std::string shortestText(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    Buffer scientific;
    printShortest(scientific, value);
    std::string integer;
    std::string fraction;
    shortestDecimal(std::fabs(value), integer, fraction);
    std::string fixed = (std::signbit(value) ? "-" : "") + integer;
    if (!fraction.empty()) fixed.append(".").append(fraction);
    return fixed.size() <= std::string_view(scientific).size() ? fixed : std::string(scientific);
}

}  // namespace engine
