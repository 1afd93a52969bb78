#pragma once
// Stand-in for the ADMOB network's SDK, with the surface the game's adapter (online/AdmobController)
// uses on a phone: the SDK reports through events on its ad objects. A phone build replaces this file
// pair with the binding to the real SDK, keeping these names.
//
//   initialise(app identifier)                       AdmobSdk::initialize
//   request builder -> request (nothing added)       AdmobAdRequest::Builder().build()
//   banner view: create(unit id, size, position),    AdmobSdk::createBannerView, AdmobBannerView::load,
//                load(request), hide, destroy        hide, destroy; it shows itself once loaded
//   interstitial: create(unit id), load(request),    AdmobSdk::createInterstitial, AdmobInterstitialAd::
//                 is-loaded, show, destroy, closed   load, isLoaded, show, destroy, OnAdClosed
//   shared rewarded video: load(request, unit id),   AdmobSdk::rewardBasedVideo(), AdmobRewardBasedVideoAd::
//                 is-loaded, show, closed, rewarded  load, isLoaded, show, OnAdClosed, OnAdRewarded
//
// Behind it sits the simulated ad service: loads are answered, and events raised, from the service's
// per-frame update on the main loop. A failed load raises nothing; the object just stays unloaded.
#include "platform/ads/LifetimeGuard.h"
#include "platform/base/Event.h"

#include <memory>
#include <string>

namespace engine::ads {

class SimulatedAdService;

// Banner positions as the SDK numbers them (the scene data stores the number).
enum class AdmobAdPosition : int {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
constexpr int kFirstAdmobAdPosition = static_cast<int>(AdmobAdPosition::Top);
constexpr int kLastAdmobAdPosition = static_cast<int>(AdmobAdPosition::Center);

// The one size the game asks for: as wide as the screen, height chosen by the SDK.
enum class AdmobAdSize : int { SmartBanner = 0 };

// A load request; the game builds plain ones, with nothing added.
class AdmobAdRequest {
  public:
    class Builder {
      public:
        AdmobAdRequest build() const { return AdmobAdRequest{}; }
    };
};

struct AdmobAdEventArgs {};  // closed events carry nothing
struct AdmobReward {
    std::string type;
    double amount = 0.0;
};

using AdmobClosedEvent = Event<const void* /*sender*/, const AdmobAdEventArgs&>;
using AdmobRewardedEvent = Event<const void* /*sender*/, const AdmobReward&>;

// A banner strip; once loaded the SDK displays it by itself.
class AdmobBannerView {
  public:
    AdmobBannerView(std::shared_ptr<SimulatedAdService> service, std::string unitId, AdmobAdSize size,
                    AdmobAdPosition position);
    ~AdmobBannerView();
    AdmobBannerView(const AdmobBannerView&) = delete;
    AdmobBannerView& operator=(const AdmobBannerView&) = delete;

    void load(const AdmobAdRequest& request);
    void hide();
    void destroy();

    const std::string& unitId() const { return unitId_; }

  private:
    void onAnswer(bool filled, unsigned generation);

    std::shared_ptr<SimulatedAdService> service_;
    std::string unitId_;
    AdmobAdSize size_;
    AdmobAdPosition position_;
    unsigned loadGeneration_ = 0;  // an answer to an older load is stale
    bool hidden_ = false;
    bool destroyed_ = false;
    LifetimeGuard lifetime_;
};

// A one-shot full-screen advert: loaded once, shown once.
class AdmobInterstitialAd {
  public:
    AdmobInterstitialAd(std::shared_ptr<SimulatedAdService> service, std::string unitId);
    ~AdmobInterstitialAd();
    AdmobInterstitialAd(const AdmobInterstitialAd&) = delete;
    AdmobInterstitialAd& operator=(const AdmobInterstitialAd&) = delete;

    AdmobClosedEvent OnAdClosed;  // the advert left the screen; a handler may destroy this object

    void load(const AdmobAdRequest& request);  // ignored while loading, loaded or used
    bool isLoaded() const { return state_ == State::Loaded; }
    void show();  // does nothing unless loaded
    void destroy();

    const std::string& unitId() const { return unitId_; }

  private:
    enum class State { Fresh, Loading, Loaded, Used, Destroyed };
    void onAnswer(bool filled);

    std::shared_ptr<SimulatedAdService> service_;
    std::string unitId_;
    State state_ = State::Fresh;
    LifetimeGuard lifetime_;
};

// The SDK's single rewarded-video object, loaded again for every video.
class AdmobRewardBasedVideoAd {
  public:
    explicit AdmobRewardBasedVideoAd(std::shared_ptr<SimulatedAdService> service);
    AdmobRewardBasedVideoAd(const AdmobRewardBasedVideoAd&) = delete;
    AdmobRewardBasedVideoAd& operator=(const AdmobRewardBasedVideoAd&) = delete;

    AdmobClosedEvent OnAdClosed;      // the video left the screen
    AdmobRewardedEvent OnAdRewarded;  // the viewer earned the reward; raised before OnAdClosed

    // A load while one is on its way starts over; ignored while loaded or showing.
    void load(const AdmobAdRequest& request, const std::string& unitId);
    bool isLoaded() const { return state_ == State::Loaded; }
    void show();  // does nothing unless loaded

  private:
    enum class State { Empty, Loading, Loaded, Showing };
    void onAnswer(bool filled, unsigned generation);
    void onEnded(bool rewarded);

    std::shared_ptr<SimulatedAdService> service_;
    std::string unitId_;
    State state_ = State::Empty;
    unsigned loadGeneration_ = 0;  // an answer to an older load is stale
    LifetimeGuard lifetime_;
};

class AdmobSdk {
  public:
    // `service` is the simulated network; it must not be null.
    explicit AdmobSdk(std::shared_ptr<SimulatedAdService> service);

    void initialize(const std::string& appId);
    bool isInitialized() const { return initialized_; }

    AdmobRewardBasedVideoAd& rewardBasedVideo() { return rewardBasedVideo_; }
    std::unique_ptr<AdmobBannerView> createBannerView(const std::string& unitId, AdmobAdSize size,
                                                      AdmobAdPosition position);
    std::unique_ptr<AdmobInterstitialAd> createInterstitial(const std::string& unitId);

  private:
    std::shared_ptr<SimulatedAdService> service_;
    AdmobRewardBasedVideoAd rewardBasedVideo_;
    bool initialized_ = false;
};

}  // namespace engine::ads
