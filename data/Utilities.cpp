/*
 * Formats distances and durations as text. Both time formats split their seconds through clockOf,
 * so they truncate and limit their input alike.
 */
#include "data/Utilities.h"

#include "platform/base/NumberFormat.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Tarnwick {

namespace {

struct Clock {
    std::int32_t hours;
    std::int32_t minutes;  // within the hour
    std::int32_t seconds;  // within the minute
};

// Whole seconds, truncated toward zero and held within 0 .. the largest 32-bit count.
std::int32_t wholeSeconds(double seconds) {
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    if (!(seconds > 0.0)) return 0;  // negative, zero or not a number
    // The limit is tested before the cast, because converting a double beyond the 32-bit range is
    // undefined.
    return seconds >= kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(seconds);
}

Clock clockOf(double seconds) {
    const std::int32_t n = wholeSeconds(seconds);
    // For 3725 seconds: 1 hour leaves 125, which gives 2 minutes and 5 seconds.
    const std::int32_t hours = n / 3600;
    const std::int32_t minutes = (n - hours * 3600) / 60;
    return {hours, minutes, n - hours * 3600 - minutes * 60};
}

}  // namespace

std::string Utilities::FloatToMeters(float distance) {
    // The unrounded distance picks the unit, so 999.6 gives "1000 M" rather than "1.00 KM".
    if (distance < 1000.0f)
        return engine::formatFixed(std::nearbyint(static_cast<double>(distance)), 0) + " M";
    return engine::formatFixed(static_cast<double>(distance) / 1000.0, 2) + " KM";
}

std::string Utilities::SecondsToTimeFormat(double seconds) {
    const Clock clock = clockOf(seconds);
    return std::to_string(clock.hours) + ":" + std::to_string(clock.minutes) + ":" +
           std::to_string(clock.seconds);
}

std::string Utilities::SecondsToMinutesFormat(double seconds) {
    const Clock clock = clockOf(seconds);
    // The hours are dropped, not added to the minutes, so 3600 seconds give "0:0".
    return std::to_string(clock.minutes) + ":" + std::to_string(clock.seconds);
}

}  // namespace Tarnwick
