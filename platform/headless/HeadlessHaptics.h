#pragma once
// Vibrations that only record: every one asked for, in order, as asked.
#include "platform/core/Haptics.h"

#include <memory>
#include <vector>

namespace engine {

class HeadlessHaptics final : public Haptics {
  public:
    struct Vibration {
        float seconds = 0.0f;
        float strength = 0.0f;
    };

    void vibrate(float seconds, float strength) override { vibrations_.push_back({seconds, strength}); }
    const std::vector<Vibration>& vibrations() const { return vibrations_; }

  private:
    std::vector<Vibration> vibrations_;
};

std::unique_ptr<Haptics> createHeadlessHaptics();

}  // namespace engine
