#include "gameplay/GameplayServices.h"

#include "online/AdManager.h"
#include "screens/IngameViewController.h"
#include "screens/ViewManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

#include <utility>

using Tarnwick::ServicesManager;

Tarnwick::CoinManager* GameplayServices::Coins() {
    return ServicesManager::Instance() ? ServicesManager::Instance()->CoinManager() : nullptr;
}

Tarnwick::SoundManager* GameplayServices::Sounds() {
    return ServicesManager::Instance() ? ServicesManager::Instance()->SoundManager() : nullptr;
}

Tarnwick::ShareManager* GameplayServices::Share() {
    return ServicesManager::Instance() ? ServicesManager::Instance()->ShareManager() : nullptr;
}

::CharacterContainer* GameplayServices::Characters() {
    return ServicesManager::Instance() ? ServicesManager::Instance()->CharacterContainer() : nullptr;
}

PlayingViewController* GameplayServices::PlayingView() {
    ViewManager* views = ViewManager::Instance();
    ::IngameViewController* ingameView = views ? views->IngameViewController() : nullptr;
    return ingameView ? ingameView->PlayingViewControl() : nullptr;
}

void GameplayServices::PlayOneSound(Tarnwick::SoundClip Tarnwick::SoundManager::*clip) {
    if (Tarnwick::SoundManager* sounds = Sounds()) sounds->PlayOneSound(sounds->*clip);
}

std::function<bool()> GameplayServices::rewardedVideoReadyQuery_;

void GameplayServices::SetRewardedVideoReadyQuery(std::function<bool()> query) {
    rewardedVideoReadyQuery_ = std::move(query);
}

bool GameplayServices::IsRewardedVideoAdReady() {
    if (rewardedVideoReadyQuery_) return rewardedVideoReadyQuery_();
    Tarnwick::AdManager* ads =
        ServicesManager::Instance() ? ServicesManager::Instance()->AdManager() : nullptr;
    return ads && ads->IsRewardedVideoAdReady();
}
