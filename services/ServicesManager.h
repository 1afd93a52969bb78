#pragma once
// The long-lived registry through which every scene reaches the shared services. The first registry
// created stays for the run; a copy brought in by a later scene destroys its own object at once.
#include "platform/core/Component.h"

class CharacterContainer;
class LeaderboardManager;

namespace Tarnwick {

class AdManager;
class CoinManager;
class DailyRewardManager;
class RewardCoinManager;
class ShareManager;
class SoundManager;
class VibrationManager;

class ServicesManager : public engine::Component {
  public:
    static ServicesManager* Instance() { return instance_; }

    // Scene data: components on the registry's own object.
    Tarnwick::CoinManager* coinManager = nullptr;
    Tarnwick::SoundManager* soundManager = nullptr;
    Tarnwick::ShareManager* shareManager = nullptr;
    Tarnwick::AdManager* adManager = nullptr;
    ::CharacterContainer* characterContainer = nullptr;
    Tarnwick::DailyRewardManager* dailyRewardManager = nullptr;
    Tarnwick::RewardCoinManager* rewardCoinManager = nullptr;
    ::LeaderboardManager* leaderboardManager = nullptr;
    Tarnwick::VibrationManager* vibrationManager = nullptr;

    Tarnwick::CoinManager* CoinManager() const { return coinManager; }
    Tarnwick::SoundManager* SoundManager() const { return soundManager; }
    Tarnwick::ShareManager* ShareManager() const { return shareManager; }
    Tarnwick::AdManager* AdManager() const { return adManager; }
    Tarnwick::DailyRewardManager* DailyRewardManager() const { return dailyRewardManager; }
    Tarnwick::RewardCoinManager* RewardCoinManager() const { return rewardCoinManager; }
    ::CharacterContainer* CharacterContainer() const { return characterContainer; }
    ::LeaderboardManager* LeaderboardManager() const { return leaderboardManager; }
    Tarnwick::VibrationManager* VibrationManager() const { return vibrationManager; }

    // Runs before every other component, so that the services are known to everything that wakes
    // with it.
    int executionOrder() const override { return -1000; }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    static ServicesManager* instance_;
};

}  // namespace Tarnwick
