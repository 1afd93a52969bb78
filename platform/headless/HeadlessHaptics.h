#pragma once
// Vibrations that only record: the latest ones asked for, in order, as asked. The record keeps room
// for a fixed number and lets the older half go when it is full, so that a long headless run neither
// grows it without end nor allocates in play.
#include "platform/core/Haptics.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class HeadlessHaptics final : public Haptics {
  public:
    struct Vibration {
        float seconds = 0.0f;
        float strength = 0.0f;
    };

    static constexpr std::size_t kKept = 256;

    HeadlessHaptics() { vibrations_.reserve(kKept); }

    void vibrate(float seconds, float strength) override {
        if (vibrations_.size() == kKept)
            vibrations_.erase(vibrations_.begin(), vibrations_.begin() + kKept / 2);
        vibrations_.push_back({seconds, strength});
    }
    const std::vector<Vibration>& vibrations() const { return vibrations_; }

  private:
    std::vector<Vibration> vibrations_;
};

std::unique_ptr<Haptics> createHeadlessHaptics();

}  // namespace engine
