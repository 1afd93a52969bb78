/*
 * Pins down how numbers become text, both with a fixed count of decimals and in the shortest form
 * that reads back as the same value. Fixed decimals are rounded from that shortest decimal text,
 * not from the binary value, which decides the cases that end in a five. The decimal separator
 * comes from the current culture, which a ScopedCulture replaces until its block ends. The text
 * for messages ignores the culture.
 */
#include "platform/base/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::formatFixed;

TEST(NumberFormatTest, FixedDecimalsRoundHalfAwayFromZero) {
    // The double nearest to 2.675 lies slightly below it, so rounding the binary value would give
    // 2.67; rounding the text "2.675" gives 2.68, and 1.005 works the same way. A result of zero
    // loses its minus sign, and 0.1 with 20 decimals is filled with zeros, not with further binary
    // digits.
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

TEST(NumberFormatTest, TheShortestTextThatReadsBackIsWhatGetsRounded) {
    EXPECT_EQ(formatFixed(0.1 + 0.2, 17), "0.30000000000000004");  // 17 digits are needed here
    EXPECT_EQ(formatFixed(0.1 + 0.2, 16), "0.3000000000000000");
    EXPECT_EQ(formatFixed(123456789.125, 2), "123456789.13");
    EXPECT_EQ(formatFixed(1234.5, 0), "1235");
    EXPECT_EQ(formatFixed(5e-324, 2), "0.00");
    EXPECT_EQ(formatFixed(0.000123, 6), "0.000123");
    // The shortest text stands for 0.000015, and the half in the sixth decimal rounds up to
    // 0.00002.
    EXPECT_EQ(formatFixed(1.5e-5, 5), "0.00002");
}

TEST(NumberFormatTest, ShortestTextHasOnlyTheDigitsTheValueNeeds) {
    EXPECT_EQ(engine::formatShortest(5.0f), "5");
    EXPECT_EQ(engine::formatShortest(4.5f), "4.5");
    EXPECT_EQ(engine::formatShortest(0.1f), "0.1");  // as a float, not as the double it widens to
    EXPECT_EQ(engine::formatShortest(-2.25f), "-2.25");
    EXPECT_EQ(engine::formatShortest(0.0f), "0");
    EXPECT_EQ(engine::formatShortest(1500.0f), "1500");
    // Placed after the other checks, since it changes the separator for the rest of the test.
    engine::ScopedCulture comma(engine::Culture{","});
    EXPECT_EQ(engine::formatShortest(3.5f), "3,5");
}

TEST(NumberFormatTest, ShortestTextForMessagesIsTheGeneralFormInAnyCulture) {
    engine::ScopedCulture comma(engine::Culture{","});
    EXPECT_EQ(engine::shortestText(0.1), "0.1");
    EXPECT_EQ(engine::shortestText(300.0), "300");
    // A whole number of eight digits is written out in full, whereas 1e300 below takes an
    // exponent.
    EXPECT_EQ(engine::shortestText(67108864.0), "67108864");
    EXPECT_EQ(engine::shortestText(1e300), "1e+300");
    EXPECT_EQ(engine::shortestText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(engine::shortestText(-2.5), "-2.5");
}

TEST(NumberFormatTest, HugeAndSpecialValues) {
    EXPECT_EQ(formatFixed(1e21, 0), "1000000000000000000000");
    // The largest double is about 1.8e308, which has 309 digits before the separator; the
    // separator and two decimals add 3.
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::max(), 2).size(), 309u + 3u);
    EXPECT_EQ(formatFixed(std::nan(""), 2), "NaN");
    EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 2), "Infinity");
    EXPECT_EQ(formatFixed(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

TEST(NumberFormatTest, CultureIsInvariantUntilSetAndRestoredAfterAScope) {
    // This also relies on the scopes in the other tests having put the separator back.
    EXPECT_EQ(engine::currentCulture().decimalSeparator, ".");
    {
        engine::ScopedCulture comma(engine::Culture{","});
        EXPECT_EQ(formatFixed(3.14159, 2), "3,14");
        EXPECT_EQ(formatFixed(3.0, 0), "3");  // no separator without decimals
    }
    EXPECT_EQ(formatFixed(3.14159, 2), "3.14");
}

}  // namespace
