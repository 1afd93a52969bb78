#pragma once
// The contrast of two colours as the web's accessibility guidelines define it: from 1 (the same
// lightness) to 21 (black on white); 4.5 is their mark for text, 3 for large shapes.
#include "platform/base/Math.h"

#include <algorithm>
#include <cmath>

namespace fixtures {

inline double relativeLuminance(engine::Color c) {
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double contrast(engine::Color a, engine::Color b) {
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace fixtures
