#include "platform/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::formatFixed;

TEST(NumberFormatTest, FixedDecimalsRoundHalfAwayFromZero) {
    const std::tuple<double, int, const char*> cases[] = {
        {1.0, 2, "1.00"},    {2.675, 2, "2.68"},
        {0.125, 2, "0.13"},  {-0.125, 2, "-0.13"},
        {9.995, 2, "10.00"}, {0.5, 0, "1"},
        {2.5, 0, "3"},       {-2.5, 0, "-3"},
        {1.005, 2, "1.01"},  {123456789.0, 1, "123456789.0"},
        {1e-7, 3, "0.000"},  {-0.001, 2, "0.00"},
        {-0.0, 0, "0"},      {0.1, 20, "0.10000000000000000000"},
    };
    for (const auto& [value, decimals, text] : cases) {
        EXPECT_EQ(formatFixed(value, decimals), text) << value << " with " << decimals;
    }
}

TEST(NumberFormatTest, HugeAndSpecialValues) {
    EXPECT_EQ(formatFixed(1e21, 0), "1000000000000000000000");
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::max(), 2).size(), 309u + 3u);
    EXPECT_EQ(formatFixed(std::nan(""), 2), "NaN");
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 2), "Infinity");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

TEST(NumberFormatTest, CultureIsInvariantUntilSetAndRestoredAfterAScope) {
    EXPECT_EQ(engine::currentCulture().decimalSeparator, ".");
    {
        engine::ScopedCulture comma(engine::Culture{","});
        EXPECT_EQ(formatFixed(3.14159, 2), "3,14");
        EXPECT_EQ(formatFixed(3.0, 0), "3");  // no separator without decimals
    }
    EXPECT_EQ(formatFixed(3.14159, 2), "3.14");
}

}  // namespace
