/*
 * Asks the registry afresh on every call and keeps no service pointer, so no order of start-up is
 * needed between gameplay and the services.
 */
#include "gameplay/GameplayServices.h"

#include "services/ServicesManager.h"
#include "services/SoundManager.h"

using Tarnwick::ServicesManager;

Tarnwick::CoinManager* GameplayServices::Coins() {
    return ServicesManager::Instance() ? ServicesManager::Instance()->CoinManager() : nullptr;
}

Tarnwick::SoundManager* GameplayServices::Sounds() {
    return ServicesManager::Instance() ? ServicesManager::Instance()->SoundManager() : nullptr;
}

::CharacterContainer* GameplayServices::Characters() {
    return ServicesManager::Instance() ? ServicesManager::Instance()->CharacterContainer() : nullptr;
}

// The member pointer lets a caller name a clip without having a sound manager; it is applied only
// after the lookup has found one.
void GameplayServices::PlayOneSound(Tarnwick::SoundClip Tarnwick::SoundManager::*clip) {
    if (Tarnwick::SoundManager* sounds = Sounds()) sounds->PlayOneSound(sounds->*clip);
}

void GameplayServices::Vibrate(Tarnwick::VibrationManager::Pulse pulse) {
    Tarnwick::VibrationManager* vibration =
        ServicesManager::Instance() ? ServicesManager::Instance()->VibrationManager() : nullptr;
    if (vibration) vibration->Vibrate(pulse);
}
