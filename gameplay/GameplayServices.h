#pragma once
// How gameplay reaches the long-lived services. Every lookup answers nullptr when the registry or the
// service itself is missing (a test scene without sound), so that a caller skips its call instead of
// crashing.
#include "data/SoundClip.h"
#include "services/VibrationManager.h"

class CharacterContainer;

namespace Tarnwick {
class CoinManager;
class SoundManager;
}  // namespace Tarnwick

class GameplayServices {
  public:
    GameplayServices() = delete;

    static Tarnwick::CoinManager* Coins();
    static Tarnwick::SoundManager* Sounds();
    static ::CharacterContainer* Characters();

    // Plays one of the sound manager's named clips once, e.g. PlayOneSound(&SoundManager::shoot).
    static void PlayOneSound(Tarnwick::SoundClip Tarnwick::SoundManager::*clip);
    // Vibrates, e.g. Vibrate(VibrationManager::kHit), unless the player switched vibration off.
    static void Vibrate(Tarnwick::VibrationManager::Pulse pulse);
};
