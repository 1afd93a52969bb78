#pragma once
// Short display texts for distances and durations.
#include <string>

namespace Tarnwick {

class Utilities {
  public:
    Utilities() = delete;

    // Below 1000: the distance rounded to a whole number (halves to the even neighbour) and " M",
    // so 2.5 gives "2 M". From 1000 on: kilometres with two decimals in the current culture, " KM"
    // ("1.00 KM"; halves of the last digit round away from zero).
    static std::string FloatToMeters(float distance);
    // Whole hours, minutes within the hour and seconds within the minute, "h:m:s" without leading
    // zeros: 3725 seconds give "1:2:5". Every field is truncated, so 59.5 gives "0:0:59".
    // Negative seconds read as 0; more than a 32-bit count of seconds reads as that maximum.
    static std::string SecondsToTimeFormat(double seconds);
    // As SecondsToTimeFormat without the hours: 3725 seconds give "2:5".
    static std::string SecondsToMinutesFormat(double seconds);
};

}  // namespace Tarnwick
