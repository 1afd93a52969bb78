#pragma once
// The adapter of the VANTOR network: initialises its SDK before the first frame, shows a banner, an
// interstitial and a rewarded video when the ad manager asks, answers readiness queries, and listens
// to the SDK; a rewarded video watched to the end is reported to the ad manager (through the
// services registry), every other outcome is ignored.
//
// Wiring (scene code, inside the registry's build, before the build closes):
//   auto* vantor = registry->addComponent<Tarnwick::VantorAdController>();
//   vantor->ConfigureFrom(engine.settings());
//   vantor->sdk = std::make_unique<engine::ads::VantorSdk>(adService);  // the shared simulated service
// Settings: "ads.vantor.gameId" (7 digits), "ads.vantor.testMode" (bool) and "ads.vantor.bannerPosition"
// (0 top-left, 1 top-centre, 2 top-right, 3 bottom-left, 4 bottom-centre, 5 bottom-right, 6 centre).
//
// Before the first frame a malformed game identifier, or a missing SDK, is reported in one log line and
// the network stays off: it answers not ready and shows nothing.
#include "platform/ads/VantorSdk.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class Settings;
}

namespace Tarnwick {

class VantorAdController : public engine::Component, public engine::ads::VantorListener {
  public:
    // Scene data (the identifier, test mode and banner position are deployment settings).
    std::string vantorAdID;
    std::string bannerAdPlacementID = "banner";
    std::string videoAdPlacementID = "video";
    std::string rewardedVideoAdPlacementID = "rewardedVideo";
    engine::ads::VantorBannerPosition bannerPosition = engine::ads::VantorBannerPosition::BOTTOM_CENTER;
    bool enableTestMode = false;
    // Wiring: the SDK this adapter talks to.
    std::unique_ptr<engine::ads::VantorSdk> sdk;

    // Reads the game identifier, test mode and banner position from the settings; absent keys leave the
    // fields as they are, a banner position outside 0..6 is logged and ignored.
    void ConfigureFrom(const engine::Settings& settings);

    bool IsInterstitialReady();
    bool IsRewardedVideoReady();
    // The banner's load is retried every this many seconds of scaled time until one has loaded.
    static constexpr float kBannerRetrySeconds = 5.0f;
    engine::Task CRShowBanner(float delay);
    engine::Task CRShowInterstitial(float delay);
    engine::Task CRShowRewardedVideo(float delay);
    void ShowBanner(float delay);
    void ShowInterstitial(float delay);
    void ShowRewardedVideo(float delay);
    void HideBanner(bool destroyBanner);

    void OnVantorAdsReady(const std::string& placementId) override;
    void OnVantorAdsDidError(const std::string& message) override;
    void OnVantorAdsDidStart(const std::string& placementId) override;
    void OnVantorAdsDidFinish(const std::string& placementId,
                              engine::ads::VantorShowResult showResult) override;

    bool IsOn() const { return isOn_; }

  protected:
    void start() override;
    void onDestroy() override;

  private:
    bool CheckConfiguration() const;

    bool isOn_ = false;
};

}  // namespace Tarnwick
