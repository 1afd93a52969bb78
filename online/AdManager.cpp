#include "online/AdManager.h"

#include "gameplay/IngameManager.h"
#include "online/AdmobController.h"
#include "online/VantorAdController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"

namespace Tarnwick {

namespace {

constexpr const char* kHomeScene = "Home";
constexpr const char* kIngameScene = "Ingame";
constexpr int kGiftStep = 5;  // home-screen gifts are whole multiples of this

}  // namespace

void AdManager::onEnable() {
    IngameManager::GameStateChanged.subscribe(
        this, [this](IngameState state) { GameManager_GameStateChanged(state); });
}

void AdManager::onDisable() {
    IngameManager::GameStateChanged.unsubscribe(this);
}

void AdManager::start() {
    listShowAdCount_.clear();
    for (const InterstitialAdConfig& rule : listShowInterstitialAdConfig) {
        listShowAdCount_.push_back(rule.GameStateCountForShowingAd);
    }

    if (bannerAdType == BannerAdType::VANTOR && vantorAdController) {
        vantorAdController->startTask(vantorAdController->CRShowBanner(showingBannerAdDelay));
    } else if (bannerAdType == BannerAdType::ADMOB && admobController) {
        admobController->startTask(admobController->CRLoadAndShowBanner(showingBannerAdDelay));
    }

    if (!admobController) return;
    for (const InterstitialAdConfig& rule : listShowInterstitialAdConfig) {
        for (InterstitialAdType network : rule.ListInterstitialAdType) {
            if (network == InterstitialAdType::ADMOB) admobController->RequestInterstitial();
        }
    }
    for (RewardedAdType network : listRewardedAdType) {
        if (network == RewardedAdType::ADMOB) admobController->RequestRewardedVideo();
    }
}

void AdManager::GameManager_GameStateChanged(IngameState obj) {
    for (std::size_t i = 0; i < listShowAdCount_.size(); ++i) {
        const InterstitialAdConfig& rule = listShowInterstitialAdConfig[i];
        if (rule.GameStateForShowingAd != obj) continue;
        if (--listShowAdCount_[i] >= 1) continue;
        // Reset before any network is asked: a turn without a ready network is used up all the same.
        listShowAdCount_[i] = rule.GameStateCountForShowingAd;
        ShowInterstitialFor(rule);
    }
}

void AdManager::ShowInterstitialFor(const InterstitialAdConfig& rule) {
    for (InterstitialAdType network : rule.ListInterstitialAdType) {
        if (network == InterstitialAdType::VANTOR && vantorAdController &&
            vantorAdController->IsInterstitialReady()) {
            vantorAdController->startTask(vantorAdController->CRShowInterstitial(rule.ShowAdDelay));
            return;
        }
        if (network == InterstitialAdType::ADMOB && admobController &&
            admobController->IsInterstitialReady()) {
            admobController->startTask(admobController->CRShowInterstitial(rule.ShowAdDelay));
            return;
        }
    }
}

bool AdManager::IsRewardedVideoAdReady() {
    for (RewardedAdType network : listRewardedAdType) {
        const bool ready = network == RewardedAdType::VANTOR
                               ? vantorAdController && vantorAdController->IsRewardedVideoReady()
                               : admobController && admobController->IsRewardedVideoReady();
        if (ready) {
            readyAdType_ = network;
            return true;
        }
    }
    return false;
}

void AdManager::ShowRewardedVideoAd() {
    if (readyAdType_ == RewardedAdType::ADMOB && admobController) {
        admobController->startTask(admobController->CRShowRewardedVideoAd(showingRewardedVideoAdDelay));
    } else if (readyAdType_ == RewardedAdType::VANTOR && vantorAdController) {
        vantorAdController->startTask(vantorAdController->CRShowRewardedVideo(showingRewardedVideoAdDelay));
    }
}

void AdManager::OnRewardedVideoClosed(bool isFinishedVideo) {
    // The result first, then the flag that announces it: whoever sees the flag sees this result.
    isRewarded_.store(isFinishedVideo, std::memory_order_release);
    isCalledback_.store(true, std::memory_order_release);
}

void AdManager::update() {
    // Lowered and tested in one step, so a result is paid exactly once even if a network thread
    // reports again meanwhile (that report then waits for the next frame).
    if (!isCalledback_.exchange(false, std::memory_order_acquire)) return;
    PayRewardedResult(isRewarded_.load(std::memory_order_acquire));
}

void AdManager::PayRewardedResult(bool isRewarded) {
    const std::string& scene = engine().scenes().activeSceneName();
    IngameManager* ingame = IngameManager::Instance();
    const bool reviveOpen = ingame && ingame->IngameState() == IngameState::Ingame_Revive;
    ServicesManager* services = ServicesManager::Instance();
    Tarnwick::RewardCoinManager* rewards = services ? services->RewardCoinManager() : nullptr;

    if (!isRewarded) {
        if (scene == kIngameScene && reviveOpen) ingame->GameOver();
        return;
    }
    if (scene == kHomeScene) {
        const int gift = engine().random().range(minRewardedCoins, maxRewardedCoins) / kGiftStep * kGiftStep;
        if (rewards) rewards->RewardTotalCoins(gift, rewardDelay);
        return;
    }
    if (!ingame) return;  // neither the home screen nor a level: nothing was offered here
    if (reviveOpen) {
        ingame->SetContinueGame();
        return;
    }
    // In every other in-game state, the level still playing included, the video pays the collected coins
    // once more. Once they are claimed (the claim came between the video's end and this payout, or
    // before the video showed), the once-more goes to the total, where the claim took the rest.
    Tarnwick::CoinManager* coins = services ? services->CoinManager() : nullptr;
    if (!rewards || !coins) return;
    if (coins->CollectedCoinsClaimed())
        rewards->RewardTotalCoins(coins->CollectedCoins(), rewardDelay);
    else
        rewards->RewardCollectedCoins(coins->CollectedCoins(), rewardDelay);
}

}  // namespace Tarnwick
