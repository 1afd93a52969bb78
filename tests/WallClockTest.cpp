/*
 * Exercises two clocks: one set to a chosen time, which must carry added seconds through the
 * calendar, and the system's own, whose fields are only held to ranges because its answer changes
 * from run to run. The first is driven by a table of start, seconds and expected result, with a
 * fresh clock for each row so that no row builds on another.
 */
#include "platform/base/WallClock.h"

#include <gtest/gtest.h>

namespace {

using engine::FixedWallClock;
using engine::LocalDateTime;

TEST(WallClockTest, AdvanceCarriesIntoDaysMonthsAndYears) {
    struct Case {
        LocalDateTime from;
        std::int64_t seconds;
        LocalDateTime to;
    };
    // Seconds may be negative or zero. In the long row, 29 of the 31 days reach 29 February 2024
    // and the other two reach 2 March.
    const Case cases[] = {
        {{2024, 3, 7, 9, 5, 30}, 86400, {2024, 3, 8, 9, 5, 30}},
        {{2024, 3, 7, 23, 59, 59}, 1, {2024, 3, 8, 0, 0, 0}},
        {{2024, 2, 28, 12, 0, 0}, 86400, {2024, 2, 29, 12, 0, 0}},  // leap year
        {{2023, 2, 28, 12, 0, 0}, 86400, {2023, 3, 1, 12, 0, 0}},
        {{2023, 12, 31, 23, 30, 0}, 3600, {2024, 1, 1, 0, 30, 0}},
        {{2024, 3, 1, 0, 0, 0}, -1, {2024, 2, 29, 23, 59, 59}},
        {{2024, 1, 31, 10, 0, 0}, 31LL * 86400, {2024, 3, 2, 10, 0, 0}},
        {{2024, 3, 7, 9, 5, 30}, 0, {2024, 3, 7, 9, 5, 30}},
    };
    for (const Case& c : cases) {
        FixedWallClock clock(c.from);
        clock.advance(c.seconds);
        const LocalDateTime now = clock.now();
        EXPECT_EQ(now, c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day << " + " << c.seconds
                             << " gave " << now.year << "-" << now.month << "-" << now.day << " " << now.hour
                             << ":" << now.minute << ":" << now.second;
    }
}

TEST(WallClockTest, SystemClockGivesAPlausibleLocalTime) {
    const LocalDateTime now = engine::SystemWallClock().now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
    EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
    EXPECT_TRUE(now.second >= 0 && now.second <= 60);  // 60: a leap second
}

}  // namespace
