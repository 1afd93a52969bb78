#pragma once
// The adapter of the ADMOB network: initialises its SDK, loads and shows a banner, an interstitial and
// a rewarded video when the ad manager asks, answers readiness queries, and reports the end of a
// rewarded video to the ad manager (through the services registry).
//
// Wiring (scene code, inside the registry's build, before the build closes):
//   auto* admob = registry->addComponent<Tarnwick::AdmobController>();
//   admob->ConfigureFrom(engine.settings());
//   admob->sdk = std::make_unique<engine::ads::AdmobSdk>(adService);  // the shared simulated service
// Settings: "ads.admob.appId", "ads.admob.bannerId", "ads.admob.interstitialId",
// "ads.admob.rewardedVideoId" (identifier forms in online/AdIdentifiers.h) and "ads.admob.bannerPosition"
// (0 top, 1 bottom, 2 top-left, 3 top-right, 4 bottom-left, 5 bottom-right, 6 centre).
//
// On creation a malformed identifier, or a missing SDK, is reported in one log line and the network
// stays off: it answers not ready, loads nothing and shows nothing.
#include "platform/ads/AdmobSdk.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class Settings;
}

namespace Tarnwick {

class AdmobController : public engine::Component {
  public:
    // Scene data (deployment settings, see ConfigureFrom).
    std::string androidAdmobAppId;
    std::string androidBannerId;
    engine::ads::AdmobAdPosition bannerPosition = engine::ads::AdmobAdPosition::Bottom;
    std::string androidInterstitialId;
    std::string androidRewardedBaseVideoId;
    // Wiring: the SDK this adapter talks to.
    std::unique_ptr<engine::ads::AdmobSdk> sdk;

    // Reads the identifiers and the banner position from the settings; absent keys leave the fields
    // as they are, a banner position outside 0..6 is logged and ignored.
    void ConfigureFrom(const engine::Settings& settings);

    void RequestInterstitial();
    void RequestRewardedVideo();
    bool IsInterstitialReady();
    bool IsRewardedVideoReady();
    engine::Task CRLoadAndShowBanner(float delay);
    engine::Task CRShowInterstitial(float delay);
    engine::Task CRShowRewardedVideoAd(float delay);
    void LoadAndShowBanner(float delay);
    void ShowInterstitial(float delay);
    void ShowRewardedVideo(float delay);
    void HideBanner();

    void HandleInterstitialClosed(const void* sender, const engine::ads::AdmobAdEventArgs& args);
    void HandleRewardBasedVideoRewarded(const void* sender, const engine::ads::AdmobReward& reward);
    void HandleRewardBasedVideoClosed(const void* sender, const engine::ads::AdmobAdEventArgs& args);

    bool IsOn() const { return isOn_; }
    bool IsCompletedRewardedVideo() const { return isCompletedRewardedVideo_; }
    const engine::ads::AdmobInterstitialAd* Interstitial() const { return interstitial_.get(); }
    const engine::ads::AdmobBannerView* BannerView() const { return bannerView_.get(); }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    bool CheckConfiguration() const;

    std::unique_ptr<engine::ads::AdmobBannerView> bannerView_;
    std::unique_ptr<engine::ads::AdmobInterstitialAd> interstitial_;
    engine::ads::AdmobRewardBasedVideoAd* rewardBasedVideo_ = nullptr;  // belongs to the SDK
    bool isCompletedRewardedVideo_ = false;
    bool isOn_ = false;
};

}  // namespace Tarnwick
