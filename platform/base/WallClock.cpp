/*
 * Reads the local time from the C library, and moves a settable clock by turning its fields into
 * seconds and back.
 */
#include "platform/base/WallClock.h"

#include <chrono>
#include <ctime>

namespace engine {

LocalDateTime SystemWallClock::now() const {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

void FixedWallClock::advance(std::int64_t seconds) {
    using namespace std::chrono;
    // Days since the epoch of a zone-less calendar, so the carry is plain calendar arithmetic.
    const sys_days date{year_month_day{year{time_.year}, month(time_.month), day(time_.day)}};
    const sys_seconds moved = date + hours{time_.hour} + minutes{time_.minute} +
                              std::chrono::seconds{time_.second} + std::chrono::seconds{seconds};
    // floor, not a truncating cast, keeps the time of day from going negative: 00:00:10 moved by
    // -20 seconds is 10 seconds before midnight, which gives the previous day and 23:59:50.
    const sys_days movedDate = floor<days>(moved);
    const year_month_day ymd{movedDate};
    const hh_mm_ss clock{moved - movedDate};
    time_ = {int(ymd.year()),
             int(unsigned(ymd.month())),
             int(unsigned(ymd.day())),
             int(clock.hours().count()),
             int(clock.minutes().count()),
             int(clock.seconds().count())};
}

}  // namespace engine
