#pragma once
// The stored moments of the daily reward calendar: the local date and time at which a day's wait
// began, kept as "year:month:day:hour:minute:second" without leading zeros ("2024:3:9:7:5:0"), and
// the hours between two such moments on the plain calendar (no time zones, no daylight saving), as the
// device's local clock reads them; and the wait of a day.
#include "data/DayItem.h"
#include "platform/base/WallClock.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick {

class RewardTime {
  public:
    RewardTime() = delete;

    static std::string Format(const engine::LocalDateTime& time);
    // The first six ":"-separated fields as a date and time; nothing when a field is missing or not a
    // whole number, or when they form no real date and time (year 1..9999, a day its month has,
    // hours 0..23, minutes and seconds 0..59). Fields after the sixth are ignored.
    static std::optional<engine::LocalDateTime> Parse(std::string_view stored);
    // `later` minus `earlier` in fractional hours; negative when `later` comes first.
    static double HoursBetween(const engine::LocalDateTime& earlier, const engine::LocalDateTime& later);
    // Seconds until `day`, whose wait began at the stored time, can be claimed at `now`; 0 when it can
    // be claimed. The first day can always be claimed; any other day 24 hours after its stored time. A
    // stored time that cannot be read back (a damaged save) counts as a wait that is over; a `now`
    // outside the years 1..9999 counts as no time passed (the whole wait remains).
    static double SecondsToWait(DayItem day, std::string_view stored, const engine::LocalDateTime& now);
};

}  // namespace Tarnwick
