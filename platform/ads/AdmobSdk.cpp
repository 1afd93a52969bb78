/*
 * Turns calls on banner, interstitial and rewarded video objects into load and show requests on
 * the shared simulated service. Each object keeps its own small state, and the service's later
 * answers move that state on or are dropped when they no longer apply. Callbacks given to the
 * service go through the object's lifetime guard, so an object may be destroyed with a request
 * still under way. Full-screen adverts must be loaded before they are shown, and their events are
 * raised from the service's update, not from within the show call.
 */
#include "platform/ads/AdmobSdk.h"

#include "platform/ads/SimulatedAdService.h"

#include <utility>

namespace engine::ads {

namespace {

constexpr const char* kNetwork = "ADMOB";

BannerAnchor anchorOf(AdmobAdPosition position) {
    switch (position) {
        case AdmobAdPosition::Top:
            return BannerAnchor::TopCentre;
        case AdmobAdPosition::Bottom:
            return BannerAnchor::BottomCentre;
        case AdmobAdPosition::TopLeft:
            return BannerAnchor::TopLeft;
        case AdmobAdPosition::TopRight:
            return BannerAnchor::TopRight;
        case AdmobAdPosition::BottomLeft:
            return BannerAnchor::BottomLeft;
        case AdmobAdPosition::BottomRight:
            return BannerAnchor::BottomRight;
        case AdmobAdPosition::Center:
            return BannerAnchor::Centre;
    }
    // A number cast to the enum from outside 0 to 6, such as 7, ends up here and is shown at the
    // bottom centre.
    return BannerAnchor::BottomCentre;
}

}  // namespace

// --- banner view --------------------------------------------------------------------------------------

AdmobBannerView::AdmobBannerView(std::shared_ptr<SimulatedAdService> service, std::string unitId,
                                 AdmobAdSize size, AdmobAdPosition position)
    : service_(std::move(service)), unitId_(std::move(unitId)), size_(size), position_(position) {}

// The service knows the banner only by this object's address, so the strip must come down before
// that address becomes invalid.
AdmobBannerView::~AdmobBannerView() {
    destroy();
}

void AdmobBannerView::load(const AdmobAdRequest& /*request*/) {
    if (destroyed_) return;
    // Each load takes a new number that its answer carries back. After two quick loads, numbered 1
    // and 2, the answer to 1 no longer matches and only the answer to 2 can show the banner.
    const unsigned generation = ++loadGeneration_;
    service_->requestLoad(AdKind::Banner,
                          lifetime_.guard([this, generation](bool filled) { onAnswer(filled, generation); }));
}

void AdmobBannerView::onAnswer(bool filled, unsigned generation) {
    // hidden_ is not cleared again once hide() has set it, so a load answered after a hide does
    // not bring the strip back.
    if (!filled || destroyed_ || hidden_ || generation != loadGeneration_) return;
    BannerDisplay display;
    display.anchor = anchorOf(position_);
    display.fullWidth = size_ == AdmobAdSize::SmartBanner;
    display.network = kNetwork;
    service_->showBanner(this, std::move(display));
}

void AdmobBannerView::hide() {
    hidden_ = true;
    // Covers a banner already on screen, while the flag above covers one whose load is still
    // unanswered.
    service_->hideBanner(this);
}

void AdmobBannerView::destroy() {
    // Makes a second call harmless, which the destructor relies on after an explicit destroy().
    if (destroyed_) return;
    destroyed_ = true;
    service_->hideBanner(this);
}

// --- interstitial -------------------------------------------------------------------------------------

AdmobInterstitialAd::AdmobInterstitialAd(std::shared_ptr<SimulatedAdService> service, std::string unitId)
    : service_(std::move(service)), unitId_(std::move(unitId)) {}

AdmobInterstitialAd::~AdmobInterstitialAd() = default;

void AdmobInterstitialAd::load(const AdmobAdRequest& /*request*/) {
    // Only a fresh object loads. After an unfilled load or a showing, the caller needs a new
    // object to get another advert.
    if (state_ != State::Fresh) return;
    state_ = State::Loading;
    service_->requestLoad(AdKind::Interstitial, lifetime_.guard([this](bool filled) { onAnswer(filled); }));
}

void AdmobInterstitialAd::onAnswer(bool filled) {
    // The check for Loading keeps a late answer from reviving an object that was destroyed while
    // it waited. An unfilled answer leads to Used, which load() does not leave.
    if (state_ == State::Loading) state_ = filled ? State::Loaded : State::Used;
}

void AdmobInterstitialAd::show() {
    if (state_ != State::Loaded) return;
    SimulatedAdService::Presentation presentation;
    presentation.kind = AdKind::Interstitial;
    presentation.network = kNetwork;
    presentation.placement = unitId_;
    // The closed handler may destroy this object: raising is the last thing done here.
    presentation.ended = lifetime_.guard([this](AdEnding) {
        // destroy() during the advert does not take it off the screen; it only silences the closed
        // event.
        if (state_ != State::Destroyed) OnAdClosed.raise(this, AdmobAdEventArgs{});
    });
    // The service refuses while another advert shows. The state then stays Loaded, so the same
    // advert can be shown later.
    if (service_->present(std::move(presentation))) state_ = State::Used;
}

void AdmobInterstitialAd::destroy() {
    state_ = State::Destroyed;
}

// --- rewarded video -----------------------------------------------------------------------------------

AdmobRewardBasedVideoAd::AdmobRewardBasedVideoAd(std::shared_ptr<SimulatedAdService> service)
    : service_(std::move(service)) {}

void AdmobRewardBasedVideoAd::load(const AdmobAdRequest& /*request*/, const std::string& unitId) {
    // Replacing a loaded or showing video would lose it, so the request and its unit id are both
    // dropped; unitId_ keeps naming the video that is held.
    if (state_ == State::Loaded || state_ == State::Showing) return;
    unitId_ = unitId;
    state_ = State::Loading;
    const unsigned generation = ++loadGeneration_;
    service_->requestLoad(AdKind::Rewarded,
                          lifetime_.guard([this, generation](bool filled) { onAnswer(filled, generation); }));
}

void AdmobRewardBasedVideoAd::onAnswer(bool filled, unsigned generation) {
    // Both tests matter: when a second load overtakes the first, the state is Loading for both
    // answers and only the number tells them apart.
    if (state_ == State::Loading && generation == loadGeneration_)
        state_ = filled ? State::Loaded : State::Empty;
}

void AdmobRewardBasedVideoAd::show() {
    if (state_ != State::Loaded) return;
    SimulatedAdService::Presentation presentation;
    presentation.kind = AdKind::Rewarded;
    presentation.network = kNetwork;
    presentation.placement = unitId_;
    presentation.ended = lifetime_.guard([this](AdEnding ending) { onEnded(ending == AdEnding::Finished); });
    // Setting the state after the call is sound because present() does not run the ending handler
    // itself; that waits for an update.
    if (service_->present(std::move(presentation))) state_ = State::Showing;
}

// Empties the object before raising anything, because load() ignores requests while the state is
// Showing. A handler of either event can therefore ask for the next video straight away.
void AdmobRewardBasedVideoAd::onEnded(bool rewarded) {
    state_ = State::Empty;
    if (rewarded) OnAdRewarded.raise(this, AdmobReward{"Reward", 1.0});
    OnAdClosed.raise(this, AdmobAdEventArgs{});
}

// --- the SDK ------------------------------------------------------------------------------------------

AdmobSdk::AdmobSdk(std::shared_ptr<SimulatedAdService> service)
    : service_(std::move(service)), rewardBasedVideo_(service_) {}

void AdmobSdk::initialize(const std::string& /*appId*/) {
    initialized_ = true;
}

std::unique_ptr<AdmobBannerView> AdmobSdk::createBannerView(const std::string& unitId, AdmobAdSize size,
                                                            AdmobAdPosition position) {
    // The view shares ownership of the service, so it can still take its banner down if the SDK
    // object goes first.
    return std::make_unique<AdmobBannerView>(service_, unitId, size, position);
}

std::unique_ptr<AdmobInterstitialAd> AdmobSdk::createInterstitial(const std::string& unitId) {
    return std::make_unique<AdmobInterstitialAd>(service_, unitId);
}

}  // namespace engine::ads
