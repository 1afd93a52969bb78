#pragma once
// The game's vibrations: a short one on every hit, a longer one on a won level, obeying the vibration
// switch kept in the preference store beside the sound and music switches (on until switched off).
#include "platform/core/Component.h"

namespace Tarnwick {

class VibrationManager : public engine::Component {
  public:
    struct Pulse {
        float seconds;
        float strength;  // 0 to 1
    };
    static constexpr Pulse kHit{0.04f, 0.5f};
    static constexpr Pulse kWin{0.4f, 0.9f};

    bool IsVibrationOff() const;
    void ToggleVibration();
    void Vibrate(Pulse pulse);
};

}  // namespace Tarnwick
