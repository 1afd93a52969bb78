#pragma once
// Stand-in for the VANTOR network's SDK, with the surface the game's adapter (online/VantorAdController)
// uses on a phone: the SDK reports through a listener. A phone build replaces this file pair with the
// binding to the real SDK, keeping these names.
//
//   initialise(game identifier, test mode)     VantorSdk::initialize
//   add listener(listener)                     VantorSdk::addListener
//   is-ready(placement)                        VantorSdk::isReady
//   show(placement), show(placement, options)  VantorSdk::show
//   banner: load(placement), is-loaded, set position(position), show(placement), hide(destroy flag)
//                                              VantorSdk::banner(): VantorBanner
//   callbacks: ready, error, started, finished(placement, failed|skipped|finished)   VantorListener
//
// The network knows its placements and their kinds (the dashboard of a real account); after
// initialisation it keeps every interstitial and rewarded placement loaded by itself, asking again
// after a load without an advert and after each show. Banners load only when asked. Every callback
// comes from the simulated ad service's per-frame update on the main loop, never inside a call.
#include "platform/ads/AdSimulationConfig.h"
#include "platform/ads/LifetimeGuard.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::ads {

class SimulatedAdService;

enum class VantorShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

// Banner positions as the SDK numbers them (the scene data stores the number).
enum class VantorBannerPosition : int {
    TOP_LEFT = 0,
    TOP_CENTER = 1,
    TOP_RIGHT = 2,
    BOTTOM_LEFT = 3,
    BOTTOM_CENTER = 4,
    BOTTOM_RIGHT = 5,
    CENTER = 6,
};
constexpr int kFirstVantorBannerPosition = static_cast<int>(VantorBannerPosition::TOP_LEFT);
constexpr int kLastVantorBannerPosition = static_cast<int>(VantorBannerPosition::CENTER);

// Options of one show; the game passes them empty.
struct VantorShowOptions {};

class VantorListener {
  public:
    virtual ~VantorListener() = default;
    virtual void OnVantorAdsReady(const std::string& placementId) = 0;
    virtual void OnVantorAdsDidError(const std::string& message) = 0;
    virtual void OnVantorAdsDidStart(const std::string& placementId) = 0;
    virtual void OnVantorAdsDidFinish(const std::string& placementId, VantorShowResult showResult) = 0;
};

class VantorBanner {
  public:
    explicit VantorBanner(std::shared_ptr<SimulatedAdService> service);
    ~VantorBanner();
    VantorBanner(const VantorBanner&) = delete;
    VantorBanner& operator=(const VantorBanner&) = delete;

    void load(const std::string& placementId);  // ignored while a load is on its way
    bool isLoaded() const { return loaded_; }
    void setPosition(VantorBannerPosition position) { position_ = position; }
    void show(const std::string& placementId);  // does nothing until loaded
    void hide(bool destroy);                    // destroying forgets the loaded banner

  private:
    std::shared_ptr<SimulatedAdService> service_;
    VantorBannerPosition position_ = VantorBannerPosition::BOTTOM_CENTER;
    bool loading_ = false;
    bool loaded_ = false;
    LifetimeGuard lifetime_;
};

class VantorSdk {
  public:
    using Placements = std::map<std::string, AdKind, std::less<>>;
    // The game's placements: "banner", "video" (interstitial) and "rewardedVideo".
    static Placements defaultPlacements();

    // `service` is the simulated network; it must not be null.
    explicit VantorSdk(std::shared_ptr<SimulatedAdService> service,
                       Placements placements = defaultPlacements());
    VantorSdk(const VantorSdk&) = delete;
    VantorSdk& operator=(const VantorSdk&) = delete;

    void initialize(const std::string& gameId, bool testMode);  // later calls are ignored
    bool isInitialized() const { return initialized_; }
    bool testMode() const { return testMode_; }

    // Listeners are not owned and must outlive this SDK object.
    void addListener(VantorListener* listener);

    bool isReady(const std::string& placementId) const;
    // Shows a ready placement; otherwise reports an error and a failed finish.
    void show(const std::string& placementId);
    void show(const std::string& placementId, const VantorShowOptions& options);

    VantorBanner& banner() { return banner_; }

  private:
    struct Placement {
        AdKind kind = AdKind::Interstitial;
        bool ready = false;
    };

    void keepLoaded(const std::string& placementId);
    void onAnswer(const std::string& placementId, bool filled);
    void onEnded(const std::string& placementId, VantorShowResult result);
    void reportFailedShow(const std::string& placementId, const std::string& message);
    void notify(const std::function<void(VantorListener&)>& call) const;

    std::shared_ptr<SimulatedAdService> service_;
    std::map<std::string, Placement, std::less<>> placements_;
    std::vector<VantorListener*> listeners_;
    VantorBanner banner_;
    bool initialized_ = false;
    bool testMode_ = false;
    LifetimeGuard lifetime_;
};

}  // namespace engine::ads
