#include "services/ServicesManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "services/RewardCoinManager.h"

namespace Tarnwick {

ServicesManager* ServicesManager::instance_ = nullptr;

void ServicesManager::awake() {
    if (!engine::claimFirstInstance(instance_, *this)) return;
    // Only the registry that stays may finish the counts an earlier run left unfinished: a copy's
    // services never start, and the live registry's counts are still running.
    if (rewardCoinManager) rewardCoinManager->SettleUnfinishedCounts();
}

// The registry lives for the run; an engine that shuts down destroys it, and the next engine (tests make
// many) starts with none.
void ServicesManager::onDestroy() {
    engine::releaseInstance(instance_, *this);
}

}  // namespace Tarnwick
