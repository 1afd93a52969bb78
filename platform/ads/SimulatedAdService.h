#pragma once
// The one simulated advertising backend behind both ad SDK stand-ins (AdmobSdk.h, VantorSdk.h). It
// answers their load requests after the configured load time, with or without an advert (fill rate
// per kind, drawn from its own seeded random source); it puts full-screen adverts and one banner on
// screen; and it ends a full-screen advert once it has run its length (finished) or when the viewer
// finishes, skips, fails or closes it (the scripted driver's `ad` command, the window's close control).
//
// Everything happens on the main loop: load answers and endings reach the SDK stand-ins from update(),
// which AdServiceDriver calls once per frame. An ending asked for between frames is delivered by the
// next update(), as a phone's SDK reports after the advert's activity has gone.
//
// What a renderer draws: showing() (the full-screen advert, its kind, network and seconds left, and
// whether it may be closed now) and banner() (whether the banner shows, where, and how wide).
// Headless draws nothing.
#include "platform/ads/AdSimulationConfig.h"
#include "platform/base/Random.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ads {

// How a full-screen advert ended.
enum class AdEnding : std::uint8_t {
    Finished,  // watched to the end
    Skipped,   // the viewer skipped it
    Failed,    // it could not be played
    Closed,    // the viewer pressed the close control
};

// "finish", "skip", "fail" or "close"; nullopt for any other word.
std::optional<AdEnding> adEndingNamed(std::string_view word);

// Where the banner is anchored on screen (each SDK maps its own position numbers onto these).
enum class BannerAnchor : std::uint8_t {
    TopLeft,
    TopCentre,
    TopRight,
    BottomLeft,
    BottomCentre,
    BottomRight,
    Centre
};

struct ShowingAdvert {
    AdKind kind = AdKind::Interstitial;
    std::string network;         // "ADMOB" or "VANTOR", for the advert's caption
    std::string placement;       // unit identifier or placement name
    bool testAdvert = false;     // the network was asked for test adverts
    float lengthSeconds = 0.0f;  // real seconds
    float secondsLeft = 0.0f;    // real seconds until it ends by itself
    bool closable = true;        // the close control works now
};

struct BannerDisplay {
    bool visible = false;
    BannerAnchor anchor = BannerAnchor::BottomCentre;
    bool fullWidth = false;  // as wide as the screen (height chosen by the network), else a fixed strip
    std::string network;
};

class SimulatedAdService {
  public:
    using LoadAnswer = std::function<void(bool filled)>;
    using EndingHandler = std::function<void(AdEnding ending)>;

    struct Presentation {
        AdKind kind = AdKind::Interstitial;
        std::string network;
        std::string placement;
        bool testAdvert = false;
        EndingHandler ended;  // called once, from update()
    };

    enum class EndResult : std::uint8_t { Ended, NothingShowing, NotClosable };

    explicit SimulatedAdService(AdSimulationConfig config = {});
    SimulatedAdService(const SimulatedAdService&) = delete;
    SimulatedAdService& operator=(const SimulatedAdService&) = delete;

    const AdSimulationConfig& config() const { return config_; }

    // --- the SDK side ------------------------------------------------------------------------------
    // Answered by the first update() that finds loadSeconds gone, never within the call that asked.
    void requestLoad(AdKind kind, LoadAnswer answer);
    // Puts a full-screen advert on screen; refused (false) while another one shows.
    bool present(Presentation presentation);
    // Runs `notice` from the next update(), after what is already waiting: how an SDK reports an
    // outcome of a call (a show that could not start, an advert that started) outside that call.
    void post(std::function<void()> notice);
    // One banner slot: a new banner replaces the one shown; hiding touches only the owner's banner.
    void showBanner(const void* owner, BannerDisplay display);
    void hideBanner(const void* owner);

    // --- the viewer side ---------------------------------------------------------------------------
    const ShowingAdvert* showing() const { return showing_ ? &showing_->view : nullptr; }
    const BannerDisplay& banner() const { return banner_; }
    // Ends the showing advert now (it leaves the screen at once, its SDK hears on the next update()).
    // A rewarded video that may not be closed early refuses Skipped and Closed.
    EndResult end(AdEnding how);
    // The scripted driver's form: "" when done, otherwise what went wrong.
    std::string endByName(std::string_view action);

    // Advances the simulation by one frame of real time and delivers what became due.
    void update(float realSeconds);

    std::size_t loadRequestCount(AdKind kind) const { return loadRequests_[index(kind)]; }
    std::size_t presentationCount(AdKind kind) const { return presentations_[index(kind)]; }

  private:
    struct PendingLoad {
        std::uint64_t sequence;
        double dueSeconds;
        bool filled;
        LoadAnswer answer;
    };
    struct Showing {
        ShowingAdvert view;
        EndingHandler ended;
    };

    static std::size_t index(AdKind kind) { return static_cast<std::size_t>(kind); }
    bool drawFill(AdKind kind);
    void endShowing(AdEnding how);
    void deliverNotices();
    void answerDueLoads();

    AdSimulationConfig config_;
    Random random_;
    double nowSeconds_ = 0.0;
    std::uint64_t nextSequence_ = 0;
    std::vector<PendingLoad> loads_;
    std::optional<Showing> showing_;
    std::vector<std::function<void()>> notices_;
    const void* bannerOwner_ = nullptr;
    BannerDisplay banner_;
    std::array<std::size_t, 3> loadRequests_{};
    std::array<std::size_t, 3> presentations_{};
};

}  // namespace engine::ads
