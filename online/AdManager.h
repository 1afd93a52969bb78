#pragma once
// Decides when adverts appear and what a watched rewarded video pays. The two network adapters do the
// advertising; this service tells them what to load and show, and pays a closed video's result on the
// next frame by where the player is.
#include "data/IngameState.h"
#include "online/AdTypes.h"
#include "platform/core/Component.h"

#include <atomic>
#include <vector>

namespace Tarnwick {

class AdmobController;
class VantorAdController;

class AdManager : public engine::Component {
  public:
    // Scene data.
    BannerAdType bannerAdType = BannerAdType::NONE;
    float showingBannerAdDelay = 0.5f;
    std::vector<InterstitialAdConfig> listShowInterstitialAdConfig;
    float showingRewardedVideoAdDelay = 0.2f;
    std::vector<RewardedAdType> listRewardedAdType;
    int minRewardedCoins = 100;
    int maxRewardedCoins = 150;
    float rewardDelay = 0.2f;
    AdmobController* admobController = nullptr;
    VantorAdController* vantorAdController = nullptr;

    bool IsRewardedVideoAdReady();
    void ShowRewardedVideoAd();
    // Called by the adapters when a rewarded video closes; safe from another thread.
    void OnRewardedVideoClosed(bool isFinishedVideo);
    void GameManager_GameStateChanged(IngameState obj);

    RewardedAdType ReadyAdType() const { return readyAdType_; }
    const std::vector<int>& ShowAdCounts() const { return listShowAdCount_; }

  protected:
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

  private:
    void ShowInterstitialFor(const InterstitialAdConfig& rule);
    void PayRewardedResult(bool isRewarded);

    std::vector<int> listShowAdCount_;
    RewardedAdType readyAdType_ = RewardedAdType::VANTOR;
    // Written by the adapters (isRewarded first, then isCalledback), read on the main loop.
    std::atomic<bool> isCalledback_{false};
    std::atomic<bool> isRewarded_{false};
};

}  // namespace Tarnwick
