#pragma once
// The device's vibration, as the game feels a hit or a win. The window's backend rumbles a haptic
// device where the machine has one (a phone's vibrator, a game pad) and does nothing elsewhere; the
// browser's asks the page to vibrate; the headless one records what was asked, so tests can see it.
namespace engine {

class Haptics {
  public:
    virtual ~Haptics() = default;
    // Vibrates for `seconds` at `strength` (0 to 1, clamped); a new vibration replaces one still going.
    virtual void vibrate(float seconds, float strength) = 0;
};

}  // namespace engine
