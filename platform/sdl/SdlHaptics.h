#pragma once
// Vibration through SDL's haptic rumble: the first haptic device that can rumble (a phone's vibrator,
// a game pad), opened once; on a machine without one every vibration does nothing.
#include "platform/core/Haptics.h"

#include <memory>

struct _SDL_Haptic;

namespace engine {

class SdlHaptics final : public Haptics {
  public:
    // Never fails: without a device the result vibrates nothing.
    static std::unique_ptr<SdlHaptics> open();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void vibrate(float seconds, float strength) override;
    bool hasDevice() const { return device_ != nullptr; }

  private:
    SdlHaptics(bool initialised, _SDL_Haptic* device) : initialised_(initialised), device_(device) {}

    bool initialised_ = false;  // SDL's haptic subsystem started, to be stopped with this
    _SDL_Haptic* device_ = nullptr;
};

}  // namespace engine
