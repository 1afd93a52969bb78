/*
 * Shapes a progress value t into an eased one, by a curve called directly or picked through
 * MatchedLerpType. Every curve takes 0 to 0 and 1 to 1, and none clamps t, so the caller keeps it
 * in that range. The elastic curves can leave 0..1 on the way.
 */
#include "data/EasyType.h"

#include <cmath>

namespace Tarnwick {

namespace {

// factor * sin(argument) + offset, with the sine, product and sum in double precision.
float elastic(float factor, float argument, double offset) {
    return static_cast<float>(static_cast<double>(factor) * std::sin(static_cast<double>(argument)) + offset);
}

}  // namespace

float EasyType::Liner(float t) {
    return t;
}

float EasyType::EaseInQuad(float t) {
    return t * t;
}

float EasyType::EaseOutQuad(float t) {
    return t * (2.0f - t);
}

float EasyType::EaseInOutQuad(float t) {
    // Both halves give 0.5 at t = 0.5, so the curve has no jump: 2 * 0.25, and 3 * 0.5 - 1.
    return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
}

float EasyType::EaseInCubic(float t) {
    return t * t * t;
}

float EasyType::EaseOutCubic(float t) {
    // u runs from -1 to 0, so its cube climbs from -1 to 0 and adding 1 lifts it to 0..1.
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float EasyType::EaseInOutCubic(float t) {
    return t < 0.5f ? 4.0f * t * t * t : (t - 1.0f) * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
}

float EasyType::EaseInQuart(float t) {
    return t * t * t * t;
}

float EasyType::EaseOutQuart(float t) {
    const float u = t - 1.0f;
    // An even power of u is positive, hence subtracted here, where the cubic and quintic forms
    // add.
    return 1.0f - u * u * u * u;
}

float EasyType::EaseInOutQuart(float t) {
    const float u = t - 1.0f;
    // The factor 8 makes the halves meet: 8 / 16 is 0.5 on either side.
    return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
}

float EasyType::EaseInQuint(float t) {
    return t * t * t * t * t;
}

float EasyType::EaseOutQuint(float t) {
    const float u = t - 1.0f;
    return 1.0f + u * u * u * u * u;
}

float EasyType::EaseInOutQuint(float t) {
    const float u = t - 1.0f;
    return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f + 16.0f * u * u * u * u * u;
}

float EasyType::EaseInElastic(float t) {
    // Zero would divide by zero below and yield NaN. Near it sin(25t) is about 25t, so the formula
    // itself tends to 0 and the guard leaves no step.
    if (t == 0.0f) return 0.0f;
    return elastic(0.04f - 0.04f / t, 25.0f * t, 1.0);
}

float EasyType::EaseOutElastic(float t) {
    // The same guard for the other end, where t - 1 is the divisor and the limit is 1.
    if (t == 1.0f) return 1.0f;
    return elastic(0.04f * t / (t - 1.0f), 25.0f * (t - 1.0f), 0.0);
}

float EasyType::EaseInOutElastic(float t) {
    const float u = t - 0.5f;
    // The middle is the divisor's zero here; both branches tend to 0.5 there.
    if (u == 0.0f) return 0.5f;
    return u < 0.0f ? elastic(0.02f + 0.01f / u, 50.0f * u, 0.0) : elastic(0.02f - 0.01f / u, 50.0f * u, 1.0);
}

float EasyType::MatchedLerpType(LerpType lerpType, float t) {
    switch (lerpType) {
        case LerpType::Liner:
            return Liner(t);
        case LerpType::EaseInQuad:
            return EaseInQuad(t);
        case LerpType::EaseOutQuad:
            return EaseOutQuad(t);
        case LerpType::EaseInOutQuad:
            return EaseInOutQuad(t);
        case LerpType::EaseInCubic:
            return EaseInCubic(t);
        case LerpType::EaseOutCubic:
            return EaseOutCubic(t);
        case LerpType::EaseInOutCubic:
            return EaseInOutCubic(t);
        case LerpType::EaseInQuart:
            return EaseInQuart(t);
        case LerpType::EaseOutQuart:
            return EaseOutQuart(t);
        case LerpType::EaseInOutQuart:
            return EaseInOutQuart(t);
        case LerpType::EaseInQuint:
            return EaseInQuint(t);
        case LerpType::EaseOutQuint:
            return EaseOutQuint(t);
        case LerpType::EaseInOutQuint:
            return EaseInOutQuint(t);
        case LerpType::EaseInElastic:
            return EaseInElastic(t);
        case LerpType::EaseOutElastic:
            return EaseOutElastic(t);
        case LerpType::EaseInOutElastic:
            return EaseInOutElastic(t);
    }
    // Reached by a number outside the enumeration, which then moves linearly.
    return t;
}

}  // namespace Tarnwick
