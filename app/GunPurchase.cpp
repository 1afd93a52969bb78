#include "app/GunPurchase.h"

#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"

std::string buyNextAffordableGun() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    CharacterContainer* container = services ? services->CharacterContainer() : nullptr;
    const Tarnwick::RewardCoinManager* reward = services ? services->RewardCoinManager() : nullptr;
    if (!container || !reward) return {};
    const std::vector<CharacterController*>& guns = container->CharacterControls();
    for (std::size_t i = 0; i < guns.size(); ++i) {
        CharacterController& gun = *guns[i];
        // A free gun is owned from the start, whether or not the gun screen has stored it yet.
        if (gun.CharacterPrice() == 0 || gun.IsUnlocked()) continue;
        if (reward->FinalTotalCoins() < gun.CharacterPrice()) return {};
        gun.Unlock();
        container->SetSelectedCharacterIndex(static_cast<int>(i));
        return gun.CharacterName();
    }
    return {};
}
