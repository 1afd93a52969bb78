#include "services/ServicesManager.h"

#include "platform/core/Engine.h"
#include "services/RewardCoinManager.h"

namespace Tarnwick {

ServicesManager* ServicesManager::instance_ = nullptr;

// The registry lives for the run, but an engine that shuts down frees it without hooks: never leave a
// dangling Instance behind for whatever engine comes next (tests make many).
ServicesManager::~ServicesManager() {
    if (instance_ == this) instance_ = nullptr;
}

void ServicesManager::awake() {
    if (instance_ && instance_ != this && !instance_->gameObject().isDestroyed()) {
        engine().world().destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine().world().dontDestroyOnLoad(&gameObject());
    // Only the registry that stays may finish the counts an earlier run left unfinished: a copy's
    // services never start, and the live registry's counts are still running.
    if (rewardCoinManager) rewardCoinManager->SettleUnfinishedCounts();
}

}  // namespace Tarnwick
