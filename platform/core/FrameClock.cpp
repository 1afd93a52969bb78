#include "platform/core/FrameClock.h"

#include <algorithm>

namespace engine {

int FrameClock::beginFrame(float realSeconds) {
    unscaledDeltaTime_ = std::clamp(realSeconds, 0.0f, kMaxFrameSeconds);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    realTime_ += unscaledDeltaTime_;
    ++frameCount_;
    fixedAccumulator_ += deltaTime_;
    // A tiny tolerance keeps frames of exactly 0.02 s (or 1/60 s sums) from losing a step to rounding.
    constexpr double kTolerance = 1e-7;
    int steps = 0;
    while (fixedAccumulator_ + kTolerance >= kFixedStepSeconds) {
        fixedAccumulator_ -= kFixedStepSeconds;
        ++steps;
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    return steps;
}

}  // namespace engine
