/*
 * Pins down the text made from a distance in metres or a number of seconds. Distances read as
 * whole metres below 1000 and as kilometres with two decimals from there on, using the current
 * culture's separator. Times are cut to whole seconds and written without zero padding.
 */
#include "data/Utilities.h"

#include "platform/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tarnwick::Utilities;

TEST(UtilitiesTest, MetresRoundHalvesToEven) {
    // A negative that rounds to zero loses its minus sign.
    const std::pair<float, const char*> cases[] = {
        {999.0f, "999 M"}, {2.5f, "2 M"},      {3.5f, "4 M"}, {0.0f, "0 M"},
        {999.4f, "999 M"}, {999.5f, "1000 M"},  // still below the kilometre threshold, so it rounds as metres
        {-0.4f, "0 M"},    {-2.6f, "-3 M"},
    };
    for (const auto& [distance, text] : cases)
        EXPECT_EQ(Utilities::FloatToMeters(distance), text) << distance;
}

TEST(UtilitiesTest, KilometresFromOneThousandWithTwoDecimals) {
    // 1005 metres are 1.005 kilometres and give 1.01; rounding halves to even, as for metres,
    // would give 1.00.
    const std::pair<float, const char*> cases[] = {
        {1000.0f, "1.00 KM"}, {1234.0f, "1.23 KM"},   {1005.0f, "1.01 KM"},
        {1995.0f, "2.00 KM"}, {12345.6f, "12.35 KM"}, {999999.0f, "1000.00 KM"},
    };
    for (const auto& [distance, text] : cases)
        EXPECT_EQ(Utilities::FloatToMeters(distance), text) << distance;
}

TEST(UtilitiesTest, KilometresUseTheCurrentCulturesSeparator) {
    engine::ScopedCulture comma(engine::Culture{","});
    EXPECT_EQ(Utilities::FloatToMeters(2500.0f), "2,50 KM");
    EXPECT_EQ(Utilities::FloatToMeters(12.0f), "12 M");
}

TEST(UtilitiesTest, TimeFormatTruncatesEveryField) {
    // Hours do not wrap at a day: 90000 seconds read 25 hours.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0:0:0"},    {86399.0, "23:59:59"}, {59.5, "0:0:59"}, {3600 + 59.7, "1:0:59"},
        {3725.0, "1:2:5"}, {59.999, "0:0:59"},    {60.0, "0:1:0"},  {90000.0, "25:0:0"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(Utilities::SecondsToTimeFormat(seconds), text) << seconds;
}

TEST(UtilitiesTest, MinutesFormatDropsTheHours) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the hour is left out, not added to the
    // minutes as 62.
    EXPECT_EQ(Utilities::SecondsToMinutesFormat(3725.0), "2:5");
    EXPECT_EQ(Utilities::SecondsToMinutesFormat(59.9), "0:59");
    EXPECT_EQ(Utilities::SecondsToMinutesFormat(7199.0), "59:59");
}

TEST(UtilitiesTest, OutOfRangeSecondsAreHeldWithinZeroAndTheLargestCount) {
    EXPECT_EQ(Utilities::SecondsToTimeFormat(-65.0), "0:0:0");
    EXPECT_EQ(Utilities::SecondsToTimeFormat(std::nan("")), "0:0:0");
    // 596523 hours take 2147482800 seconds, and the remaining 847 are 14 minutes and 7 seconds.
    EXPECT_EQ(Utilities::SecondsToTimeFormat(1e12), "596523:14:7");  // 2147483647 seconds
    EXPECT_EQ(Utilities::SecondsToMinutesFormat(-1.0), "0:0");
}

}  // namespace
