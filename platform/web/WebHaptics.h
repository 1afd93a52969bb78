#pragma once
// Vibration through the page: the browser's navigator.vibrate, where the browser and the device have
// it (phones' browsers mostly); elsewhere it does nothing.
#include "platform/core/Haptics.h"

namespace engine::web {

class WebHaptics final : public Haptics {
  public:
    // The strength cannot be told to a browser: any vibration is the device's one strength.
    void vibrate(float seconds, float strength) override;
};

}  // namespace engine::web
