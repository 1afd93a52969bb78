#include "app/GunPurchase.h"

#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"

namespace {

// The next locked gun and its place in the list; null when every gun is owned.
CharacterController* nextLockedGun(const CharacterContainer& container, std::size_t& index) {
    const std::vector<CharacterController*>& guns = container.CharacterControls();
    for (index = 0; index < guns.size(); ++index) {
        // A free gun is owned from the start, whether or not the gun screen has stored it yet.
        if (guns[index]->CharacterPrice() != 0 && !guns[index]->IsUnlocked()) return guns[index];
    }
    return nullptr;
}

}  // namespace

const CharacterController* nextAffordableGun() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    const CharacterContainer* container = services ? services->CharacterContainer() : nullptr;
    const Tarnwick::RewardCoinManager* reward = services ? services->RewardCoinManager() : nullptr;
    std::size_t index = 0;
    CharacterController* gun = container && reward ? nextLockedGun(*container, index) : nullptr;
    return gun && reward->FinalTotalCoins() >= gun->CharacterPrice() ? gun : nullptr;
}

std::string buyNextAffordableGun() {
    if (!nextAffordableGun()) return {};
    CharacterContainer* container = Tarnwick::ServicesManager::Instance()->CharacterContainer();
    std::size_t index = 0;
    CharacterController* gun = nextLockedGun(*container, index);
    gun->Unlock();
    container->SetSelectedCharacterIndex(static_cast<int>(index));
    return gun->CharacterName();
}
