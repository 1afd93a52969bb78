/*
 * Keeps the fill share within 0..1, storing NaN as 0.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace engine {

void Image::setFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.0f : clamp01(amount);
}

}  // namespace engine
