/*
 * Checks the easing curves and the dispatcher that picks one by its LerpType value. Curves are
 * called both directly and through MatchedLerpType, and the two must agree to the last bit. Most
 * comparisons are exact, so changing the order or the precision of the arithmetic in a curve can
 * fail a test even where no eye would see the difference. Near the points where an elastic formula
 * divides by zero, a tolerance is used instead.
 */
#include "data/EasyType.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tarnwick::EasyType;
using Tarnwick::LerpType;

TEST(EasyTypeTest, InOutCurvesTakeTheSecondFormulaAtOneHalf) {
    EXPECT_EQ(EasyType::MatchedLerpType(LerpType::EaseInOutQuart, 0.5f), 0.5f);
    // The first half follows 8 * t^4: 8 / 256 = 1/32.
    EXPECT_EQ(EasyType::MatchedLerpType(LerpType::EaseInOutQuart, 0.25f), 1.0f / 32.0f);
}

TEST(EasyTypeTest, CurvesAreNotClamped) {
    EXPECT_EQ(EasyType::EaseOutQuad(1.0f), 1.0f);
    // The parabola t * (2 - t) falls back to zero at 2, where a clamped curve would stay at 1.
    EXPECT_EQ(EasyType::EaseOutQuad(2.0f), 0.0f);
    // Subtracted as floats and not written as 0.1f, since 1.1f - 1.0f is slightly more than 0.1f
    // and the comparison below is exact.
    const float u = 1.1f - 1.0f;
    EXPECT_EQ(EasyType::EaseInOutQuart(1.1f), 1.0f - 8.0f * u * u * u * u);
    EXPECT_LT(EasyType::EaseInOutQuart(1.1f), 1.0f);
    EXPECT_EQ(EasyType::EaseInQuad(-2.0f), 4.0f);
}

TEST(EasyTypeTest, DispatcherReturnsTForLinerAndUnknownValues) {
    // 0 is Liner itself; -1 and 16 lie just outside the sixteen known values, and 1000 far
    // outside.
    for (int value : {0, -1, 16, 1000}) {
        EXPECT_EQ(EasyType::MatchedLerpType(static_cast<LerpType>(value), 0.3f), 0.3f) << value;
    }
}

TEST(EasyTypeTest, DispatcherMatchesEveryCurve) {
    // The position in this table is the numeric value of the LerpType, so the order has to follow
    // the enum.
    float (*const curves[])(float) = {
        EasyType::Liner,           EasyType::EaseInQuad,    EasyType::EaseOutQuad,
        EasyType::EaseInOutQuad,   EasyType::EaseInCubic,   EasyType::EaseOutCubic,
        EasyType::EaseInOutCubic,  EasyType::EaseInQuart,   EasyType::EaseOutQuart,
        EasyType::EaseInOutQuart,  EasyType::EaseInQuint,   EasyType::EaseOutQuint,
        EasyType::EaseInOutQuint,  EasyType::EaseInElastic, EasyType::EaseOutElastic,
        EasyType::EaseInOutElastic};
    for (int value = 0; value < 16; ++value) {
        // 0.5 is where the in-out curves change formula, and 1.3 shows that the dispatcher does
        // not clamp either.
        for (float t : {0.1f, 0.37f, 0.5f, 0.8f, 1.3f}) {
            EXPECT_EQ(EasyType::MatchedLerpType(static_cast<LerpType>(value), t), curves[value](t))
                << "curve " << value << " at " << t;
        }
    }
}

TEST(EasyTypeTest, PolynomialCurvesAtTheirEnds) {
    float (*const curves[])(float) = {
        EasyType::EaseInQuad,  EasyType::EaseOutQuad,  EasyType::EaseInOutQuad,
        EasyType::EaseInCubic, EasyType::EaseOutCubic, EasyType::EaseInOutCubic,
        EasyType::EaseInQuart, EasyType::EaseOutQuart, EasyType::EaseInOutQuart,
        EasyType::EaseInQuint, EasyType::EaseOutQuint, EasyType::EaseInOutQuint};
    for (auto curve : curves) {
        EXPECT_EQ(curve(0.0f), 0.0f);
        EXPECT_EQ(curve(1.0f), 1.0f);
    }
    // 1 - 0.5^3 = 0.875.
    EXPECT_EQ(EasyType::EaseOutCubic(0.5f), 0.875f);
    EXPECT_EQ(EasyType::EaseInQuint(0.5f), 1.0f / 32.0f);
}

// The elastic curves mix precisions: factor and sine argument as floats, the rest in double. At
// t = 0.03 this gives 0.118413821, where all-float gives 0.118413806 and all-double 0.118413866.
TEST(EasyTypeTest, ElasticCurvesRoundOnlyTheFinalResultToFloat) {
    EXPECT_EQ(EasyType::EaseInElastic(0.03f), 0.118413821f);
    const float t = 0.3f;
    // Kept in float variables so that each is rounded before it enters the double product; folding
    // them into the expression below could change the last bit.
    const float inFactor = 0.04f - 0.04f / t;
    const float inArgument = 25.0f * t;
    EXPECT_EQ(
        EasyType::EaseInElastic(t),
        static_cast<float>(static_cast<double>(inFactor) * std::sin(static_cast<double>(inArgument)) + 1.0));

    const float outFactor = 0.04f * t / (t - 1.0f);
    const float outArgument = 25.0f * (t - 1.0f);
    EXPECT_EQ(EasyType::EaseOutElastic(t), static_cast<float>(static_cast<double>(outFactor) *
                                                              std::sin(static_cast<double>(outArgument))));

    for (const float s : {0.2f, 0.7f}) {
        const float u = s - 0.5f;
        // The two halves differ in sign and offset: s = 0.2 gives u = -0.3 and no offset, s = 0.7
        // gives u = 0.2 and an offset of 1.
        const float factor = u < 0 ? 0.02f + 0.01f / u : 0.02f - 0.01f / u;
        const double offset = u < 0 ? 0.0 : 1.0;
        EXPECT_EQ(EasyType::EaseInOutElastic(s),
                  static_cast<float>(static_cast<double>(factor) * std::sin(static_cast<double>(50.0f * u)) +
                                     offset))
            << s;
    }
}

TEST(EasyTypeTest, ElasticCurvesAreContinuousWhereTheirFormulasDivideByZero) {
    // Each curve has one point where its divisor is zero: t for the in curve, t - 1 for the out
    // curve, t - 0.5 for the in-out curve. The formula alone would give no usable number there.
    EXPECT_EQ(EasyType::EaseInElastic(0.0f), 0.0f);
    EXPECT_EQ(EasyType::EaseOutElastic(1.0f), 1.0f);
    EXPECT_EQ(EasyType::EaseInOutElastic(0.5f), 0.5f);
    // Close to zero, -0.04 / t times sin(25t) tends to -1, and the added 1 brings the curve to 0,
    // the value given at the point itself.
    EXPECT_NEAR(EasyType::EaseInElastic(1e-4f), 0.0f, 1e-3f);
    EXPECT_NEAR(EasyType::EaseOutElastic(1.0f - 1e-4f), 1.0f, 1e-3f);
    EXPECT_NEAR(EasyType::EaseInOutElastic(0.5f + 1e-4f), 0.5f, 1e-3f);
    EXPECT_NEAR(EasyType::EaseInOutElastic(0.5f - 1e-4f), 0.5f, 1e-3f);
}

}  // namespace
