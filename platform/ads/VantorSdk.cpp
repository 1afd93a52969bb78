/*
 * Models an SDK that keeps its full-screen placements stocked by itself and reports to registered
 * listeners. Initialising starts one load per full-screen placement; an unfilled answer asks
 * again, a filled one marks the placement ready, and the end of a showing starts the next load.
 * Showing therefore needs initialisation first and then a ready placement. Failures are reported
 * to listeners rather than returned. The banner stands apart, with its own load and an explicit
 * show.
 */
#include "platform/ads/VantorSdk.h"

#include "platform/ads/SimulatedAdService.h"

#include <utility>

namespace engine::ads {

namespace {

constexpr const char* kNetwork = "VANTOR";

BannerAnchor anchorOf(VantorBannerPosition position) {
    switch (position) {
        case VantorBannerPosition::TOP_LEFT:
            return BannerAnchor::TopLeft;
        case VantorBannerPosition::TOP_CENTER:
            return BannerAnchor::TopCentre;
        case VantorBannerPosition::TOP_RIGHT:
            return BannerAnchor::TopRight;
        case VantorBannerPosition::BOTTOM_LEFT:
            return BannerAnchor::BottomLeft;
        case VantorBannerPosition::BOTTOM_CENTER:
            return BannerAnchor::BottomCentre;
        case VantorBannerPosition::BOTTOM_RIGHT:
            return BannerAnchor::BottomRight;
        case VantorBannerPosition::CENTER:
            return BannerAnchor::Centre;
    }
    // Used for a number that matches no enum value, so the banner still gets a place.
    return BannerAnchor::BottomCentre;
}

// Listeners are not told skipping from closing: both arrive as Skipped, and only a video watched
// to its end counts as Finished.
VantorShowResult resultOf(AdEnding ending) {
    switch (ending) {
        case AdEnding::Finished:
            return VantorShowResult::Finished;
        case AdEnding::Skipped:
        case AdEnding::Closed:
            return VantorShowResult::Skipped;
        case AdEnding::Failed:
            return VantorShowResult::Failed;
    }
    return VantorShowResult::Failed;
}

}  // namespace

// --- banner -------------------------------------------------------------------------------------------

VantorBanner::VantorBanner(std::shared_ptr<SimulatedAdService> service) : service_(std::move(service)) {}

VantorBanner::~VantorBanner() {
    // Frees the slot if this banner holds it; the service would otherwise go on displaying a strip
    // whose owner is gone.
    service_->hideBanner(this);
}

void VantorBanner::load(const std::string& /*placementId*/) {
    // One load at a time: a second request is dropped while the first is unanswered, so answers
    // need no numbering.
    if (loading_) return;
    loading_ = true;
    service_->requestLoad(AdKind::Banner, lifetime_.guard([this](bool filled) {
        loading_ = false;
        // An unfilled reload does not take away an advert obtained earlier.
        loaded_ = loaded_ || filled;
    }));
}

void VantorBanner::show(const std::string& /*placementId*/) {
    // A show that comes too early is not remembered; the caller has to ask again once the load has
    // been answered.
    if (!loaded_) return;
    BannerDisplay display;
    display.anchor = anchorOf(position_);
    display.fullWidth = false;
    display.network = kNetwork;
    service_->showBanner(this, std::move(display));
}

void VantorBanner::hide(bool destroy) {
    service_->hideBanner(this);
    // A plain hide keeps the advert, so show() works again at once; hiding with destroy requires a
    // new load first.
    if (destroy) loaded_ = false;
}

// --- the SDK ------------------------------------------------------------------------------------------

VantorSdk::Placements VantorSdk::defaultPlacements() {
    return {{"banner", AdKind::Banner}, {"video", AdKind::Interstitial}, {"rewardedVideo", AdKind::Rewarded}};
}

VantorSdk::VantorSdk(std::shared_ptr<SimulatedAdService> service, Placements placements)
    : service_(std::move(service)), banner_(service_) {
    for (const auto& [name, kind] : placements) placements_[name].kind = kind;
}

void VantorSdk::initialize(const std::string& /*gameId*/, bool testMode) {
    // A second call would start another chain of loads for each placement, beside the one that
    // already renews itself.
    if (initialized_) return;
    initialized_ = true;
    testMode_ = testMode;
    // keepLoaded() looks up names that are already in the map, so it inserts nothing while this
    // loop walks it.
    for (const auto& [name, placement] : placements_) {
        if (placement.kind != AdKind::Banner) keepLoaded(name);
    }
}

void VantorSdk::addListener(VantorListener* listener) {
    // The pointer is kept without ownership, so the listener must stay valid while it is in the
    // list. One added twice is called twice.
    if (listener) listeners_.push_back(listener);
}

// Uses find() so that asking about an unknown name gives false and does not create a placement.
bool VantorSdk::isReady(const std::string& placementId) const {
    const auto found = placements_.find(placementId);
    return initialized_ && found != placements_.end() && found->second.ready;
}

void VantorSdk::show(const std::string& placementId) {
    show(placementId, VantorShowOptions{});
}

void VantorSdk::show(const std::string& placementId, const VantorShowOptions& /*options*/) {
    // Covers an unknown placement, a load still under way and a call before initialize(). Past
    // this line the name is known to exist, so the map lookups below add nothing.
    if (!isReady(placementId)) return reportFailedShow(placementId, "placement is not ready");
    SimulatedAdService::Presentation presentation;
    presentation.kind = placements_[placementId].kind;
    presentation.network = kNetwork;
    presentation.placement = placementId;
    presentation.testAdvert = testMode_;
    presentation.ended =
        lifetime_.guard([this, placementId](AdEnding ending) { onEnded(placementId, resultOf(ending)); });
    // The placement stays ready after this refusal, so its advert can be shown once the screen is
    // free.
    if (!service_->present(std::move(presentation)))
        return reportFailedShow(placementId, "an advert is showing");
    placements_[placementId].ready = false;
    // Queued before any ending of this advert can be, and notices run in order, so listeners hear
    // of the start before the finish even if the advert is ended in the same frame.
    service_->post(lifetime_.guard([this, placementId] {
        notify([&](VantorListener& listener) { listener.OnVantorAdsDidStart(placementId); });
    }));
}

void VantorSdk::keepLoaded(const std::string& placementId) {
    const AdKind kind = placements_[placementId].kind;
    service_->requestLoad(
        kind, lifetime_.guard([this, placementId](bool filled) { onAnswer(placementId, filled); }));
}

void VantorSdk::onAnswer(const std::string& placementId, bool filled) {
    // Keeps asking until a load is filled. Each retry waits for the load time and a later update,
    // so a fill rate of 0 means one request after another without blocking a frame.
    if (!filled) return keepLoaded(placementId);
    placements_[placementId].ready = true;
    notify([&](VantorListener& listener) { listener.OnVantorAdsReady(placementId); });
}

void VantorSdk::onEnded(const std::string& placementId, VantorShowResult result) {
    // The next load is requested before listeners hear of the end, but it is not answered yet. A
    // listener that shows the same placement from its finish callback gets a failed show.
    keepLoaded(placementId);
    notify([&](VantorListener& listener) { listener.OnVantorAdsDidFinish(placementId, result); });
}

// Each listener gets the error and then a Failed finish, so code that waits only for the finish
// still gets its answer. Both come from a later update, after show() has returned.
void VantorSdk::reportFailedShow(const std::string& placementId, const std::string& message) {
    service_->post(lifetime_.guard([this, placementId, message] {
        notify([&](VantorListener& listener) {
            listener.OnVantorAdsDidError(message);
            listener.OnVantorAdsDidFinish(placementId, VantorShowResult::Failed);
        });
    }));
}

void VantorSdk::notify(const std::function<void(VantorListener&)>& call) const {
    const std::vector<VantorListener*> listeners = listeners_;  // a listener may add another
    for (VantorListener* listener : listeners) call(*listener);
}

}  // namespace engine::ads
