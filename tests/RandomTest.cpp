/*
 * Pins down the contract of the engine's random generator: integer draws exclude the upper bound,
 * float draws may return either bound, and equal seeds give equal sequences. Each test builds its
 * own generators from fixed seeds, so no state passes between tests and the statistical checks
 * don't vary from run to run.
 */
#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

namespace {

using engine::Random;

TEST(RandomTest, IntegerDrawCoversTheRangeWithoutItsUpperBound) {
    Random random(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(random.range(4, 8));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7}));
}

TEST(RandomTest, IntegerDrawOfAnEmptyRangeYieldsItsLowerBound) {
    Random random(7);
    // Covers an equal pair and two reversed ones; all must return the first argument, even when it
    // is the larger.
    for (const auto& [min, max] : {std::pair{6, 6}, std::pair{9, 3}, std::pair{INT_MAX, INT_MIN}}) {
        EXPECT_EQ(random.range(min, max), min) << min << ".." << max;
    }
}

TEST(RandomTest, IntegerDrawOverTheWholeIntRangeStaysInside) {
    Random random(3);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The span here is 2^32 - 1, which overflows a signed int if computed as max - min.
        const int value = random.range(INT_MIN, INT_MAX);
        EXPECT_LT(value, INT_MAX);
        sawNegative |= value < 0;
        sawPositive |= value > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

// These seeds are tied to the exact generator and float mapping; changing either means searching
// for new ones.
TEST(RandomTest, FloatDrawCanYieldBothBounds) {
    // Seeds found by search: each one's first draw lands exactly on a bound.
    EXPECT_EQ(Random(1841229).range(2.0f, 3.0f), 2.0f);
    EXPECT_EQ(Random(7372882).range(2.0f, 3.0f), 3.0f);
}

TEST(RandomTest, FloatDrawStaysWithinItsBounds) {
    Random random(11);
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        const float value = random.range(10.0f, 50.0f);
        ASSERT_GE(value, 10.0f);
        ASSERT_LE(value, 50.0f);
        sum += value;
    }
    // The mean's standard error is about 0.12, so 1.0 is a wide margin.
    EXPECT_NEAR(sum / 10000, 30.0, 1.0);  // uniform, not bunched at one end
    EXPECT_EQ(random.range(5.5f, 5.5f), 5.5f);
    const float reversed = random.range(3.0f, 1.0f);
    EXPECT_TRUE(reversed >= 1.0f && reversed <= 3.0f) << reversed;
}

TEST(RandomTest, SameSeedReplaysTheSameDraws) {
    Random first(2024);
    Random second(1);
    second.reseed(2024);
    for (int i = 0; i < 50; ++i) {
        // Alternating int and float draws also shows that both kinds advance the two generators in
        // step.
        ASSERT_EQ(first.range(0, 1000), second.range(0, 1000));
        ASSERT_EQ(first.range(0.0f, 1.0f), second.range(0.0f, 1.0f));
    }
    EXPECT_NE(Random(1).range(0, 1 << 30), Random(2).range(0, 1 << 30));
}

TEST(RandomTest, PointsInsideTheUnitSphere) {
    Random random(5);
    engine::Vec3 sum{0, 0, 0};
    for (int i = 0; i < 2000; ++i) {
        const engine::Vec3 p = random.insideUnitSphere();
        ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
        sum += p;
    }
    // Each axis should average near zero; the standard error is about 0.01 for uniform points.
    EXPECT_LT(std::fabs(sum.x / 2000), 0.05f);
    EXPECT_LT(std::fabs(sum.y / 2000), 0.05f);
    EXPECT_LT(std::fabs(sum.z / 2000), 0.05f);
}

}  // namespace
