#pragma once
// Easing curves: progress t (normally 0..1) to an eased value. Neither t nor the result is clamped;
// outside 0..1 the polynomials simply continue. The in-out curves switch formula at t = 0.5, which
// already takes the second half.
//
// The polynomial curves are evaluated in single precision. The elastic ones compute the factor in
// front of the sine and the sine's argument in single precision, the sine, the product and the final
// "+ 1" in double precision, and round the result to single precision. Where their formula divides by
// zero (EaseInElastic at 0, EaseOutElastic at 1, EaseInOutElastic at 0.5) they return the formula's
// limit there: 0, 1 and 0.5.
#include "data/LerpType.h"

namespace Tarnwick {

class EasyType {
  public:
    EasyType() = delete;

    static float Liner(float t);           // t
    static float EaseInQuad(float t);      // t^2
    static float EaseOutQuad(float t);     // t(2 - t)
    static float EaseInOutQuad(float t);   // 2t^2 | (4 - 2t)t - 1
    static float EaseInCubic(float t);     // t^3
    static float EaseOutCubic(float t);    // (t - 1)^3 + 1
    static float EaseInOutCubic(float t);  // 4t^3 | (t - 1)(2t - 2)(2t - 2) + 1
    static float EaseInQuart(float t);     // t^4
    static float EaseOutQuart(float t);    // 1 - (t - 1)^4
    static float EaseInOutQuart(float t);  // 8t^4 | 1 - 8(t - 1)^4
    static float EaseInQuint(float t);     // t^5
    static float EaseOutQuint(float t);    // 1 + (t - 1)^5
    static float EaseInOutQuint(float t);  // 16t^5 | 1 + 16(t - 1)^5
    static float EaseInElastic(float t);   // (0.04 - 0.04/t) sin(25t) + 1
    static float EaseOutElastic(float t);  // (0.04t/(t - 1)) sin(25(t - 1))
    static float EaseInOutElastic(
        float t);  // u = t - 0.5: (0.02 + 0.01/u) sin(50u) | (0.02 - 0.01/u) sin(50u) + 1

    // The curve named by `lerpType` at t; t itself for Liner and for any number outside the enumeration.
    static float MatchedLerpType(LerpType lerpType, float t);
};

}  // namespace Tarnwick
