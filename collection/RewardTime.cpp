/*
 * Tells how long a reward day still has to wait, from a stored text and the current local time.
 * SecondsToWait parses the text, checks both moments and subtracts them as plain calendar seconds.
 * Format writes the same six fields in the order Parse reads them, so the two must change
 * together.
 */
#include "collection/RewardTime.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>

namespace Tarnwick {

namespace {

constexpr int kFields = 6;
constexpr double kWaitHours = 24.0;
constexpr double kSecondsPerHour = 3600.0;

bool parseField(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Reaching the end rejects trailing characters such as "7x"; a number too large for int fails
    // through the error code.
    return !text.empty() && ec == std::errc() && ptr == end;
}

bool isRealDateTime(const engine::LocalDateTime& t) {
    using namespace std::chrono;
    if (t.year < 1 || t.year > 9999) return false;
    // Checked before the chrono types are built, because month and day hold small unsigned values
    // and could turn a wild number into a valid one.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31) return false;
    const year_month_day date{year{t.year}, month(static_cast<unsigned>(t.month)),
                              day(static_cast<unsigned>(t.day))};
    // ok() knows the month lengths and leap years: 30 February fails here.
    return date.ok() && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59;
}

// Seconds since the calendar's epoch, ignoring time zones.
std::int64_t calendarSeconds(const engine::LocalDateTime& t) {
    using namespace std::chrono;
    // Needs a date that passed isRealDateTime, as chrono leaves the conversion of an impossible
    // day unspecified.
    const sys_days date{year_month_day{year{t.year}, month(static_cast<unsigned>(t.month)),
                                       day(static_cast<unsigned>(t.day))}};
    const sys_seconds moment = date + hours{t.hour} + minutes{t.minute} + seconds{t.second};
    return moment.time_since_epoch().count();
}

}  // namespace

std::string RewardTime::Format(const engine::LocalDateTime& t) {
    return std::to_string(t.year) + ":" + std::to_string(t.month) + ":" + std::to_string(t.day) + ":" +
           std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

std::optional<engine::LocalDateTime> RewardTime::Parse(std::string_view stored) {
    std::array<int, kFields> fields{};
    for (int& field : fields) {
        const std::size_t colon = stored.find(':');
        // Without a colon the count is npos and substr takes all that is left, which is how the
        // sixth field is read.
        if (!parseField(stored.substr(0, colon), field)) return std::nullopt;
        stored = colon == std::string_view::npos ? std::string_view{} : stored.substr(colon + 1);
        // "2024:3:9" stops here: 9 is read, no colon follows, and three fields are still due.
        if (colon == std::string_view::npos && &field != &fields.back()) return std::nullopt;
    }
    const engine::LocalDateTime time{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    if (!isRealDateTime(time)) return std::nullopt;
    return time;
}

double RewardTime::HoursBetween(const engine::LocalDateTime& earlier, const engine::LocalDateTime& later) {
    return static_cast<double>(calendarSeconds(later) - calendarSeconds(earlier)) / kSecondsPerHour;
}

double RewardTime::SecondsToWait(DayItem day, std::string_view stored, const engine::LocalDateTime& now) {
    if (day == DayItem::DAY_1) return 0.0;
    // A clock outside the calendar's years (a device or script set to year 0 or 10000) tells nothing of
    // the time that has passed: none has, so no wait ends by it.
    if (!isRealDateTime(now)) return kWaitHours * kSecondsPerHour;
    const std::optional<engine::LocalDateTime> began = Parse(stored);
    if (!began) return 0.0;
    // Begun at 2024:3:9:7:5:0 and asked at 2024:3:10:1:5:0, 18 hours have passed and 21600 seconds
    // remain. A clock set back before the start makes the hours negative and the wait longer than
    // 24 hours.
    return std::max(0.0, (kWaitHours - HoursBetween(*began, now)) * kSecondsPerHour);
}

}  // namespace Tarnwick
