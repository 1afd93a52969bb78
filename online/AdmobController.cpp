/*
 * Runs ADMOB's banner, interstitial and rewarded video behind one switch, isOn_, which awake sets
 * after checking the settings. Methods that follow rewardBasedVideo_ test the switch first,
 * because awake sets that pointer only when the network is on. Shows are tasks that wait out a
 * delay and then look at the state again; a full-screen advert not loaded by then is requested
 * instead of shown. A reward event only raises a flag, which the close event passes to the ad
 * manager.
 */
#include "online/AdmobController.h"

#include "online/AdIdentifiers.h"
#include "online/AdManager.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "services/ServicesManager.h"

namespace Tarnwick {

namespace {

using engine::ads::AdmobAdRequest;

constexpr const char* kAppIdKey = "ads.admob.appId";
constexpr const char* kBannerIdKey = "ads.admob.bannerId";
constexpr const char* kInterstitialIdKey = "ads.admob.interstitialId";
constexpr const char* kRewardedVideoIdKey = "ads.admob.rewardedVideoId";
constexpr const char* kBannerPositionKey = "ads.admob.bannerPosition";

AdmobAdRequest PlainRequest() {
    return AdmobAdRequest::Builder().build();
}

}  // namespace

// Must run before awake, which checks the identifiers once and hands the app identifier to the
// SDK.
void AdmobController::ConfigureFrom(const engine::Settings& settings) {
    androidAdmobAppId = settings.getString(kAppIdKey, androidAdmobAppId);
    androidBannerId = settings.getString(kBannerIdKey, androidBannerId);
    androidInterstitialId = settings.getString(kInterstitialIdKey, androidInterstitialId);
    androidRewardedBaseVideoId = settings.getString(kRewardedVideoIdKey, androidRewardedBaseVideoId);
    bannerPosition = static_cast<engine::ads::AdmobAdPosition>(
        settings.getInt(kBannerPositionKey, static_cast<int>(bannerPosition),
                        engine::ads::kFirstAdmobAdPosition, engine::ads::kLastAdmobAdPosition));
}

bool AdmobController::CheckConfiguration() const {
    if (!sdk) {
        engine::log::warning("ADMOB adverts are off: no SDK is connected");
        return false;
    }
    // Every identifier goes through the check even after one has failed. A single failure turns
    // off the whole network, not just the kind of advert it belongs to.
    IdentifierCheck check;
    check.Require(IsAdmobAppId(androidAdmobAppId), kAppIdKey);
    check.Require(IsAdmobUnitId(androidBannerId), kBannerIdKey);
    check.Require(IsAdmobUnitId(androidInterstitialId), kInterstitialIdKey);
    check.Require(IsAdmobUnitId(androidRewardedBaseVideoId), kRewardedVideoIdKey);
    if (!check.Passed()) check.ReportNetworkOff("ADMOB");
    return check.Passed();
}

void AdmobController::awake() {
    isOn_ = CheckConfiguration();
    if (!isOn_) return;
    sdk->initialize(androidAdmobAppId);
    rewardBasedVideo_ = &sdk->rewardBasedVideo();
    // Subscribed with this as the owner so that onDestroy can remove both handlers.
    rewardBasedVideo_->OnAdClosed.subscribe(
        this, [this](const void* sender, const auto& args) { HandleRewardBasedVideoClosed(sender, args); });
    rewardBasedVideo_->OnAdRewarded.subscribe(this, [this](const void* sender, const auto& reward) {
        HandleRewardBasedVideoRewarded(sender, reward);
    });
}

// Order matters: the rewarded video belongs to the SDK, so its handlers come off while sdk is
// alive, and the banner and interstitial are released before it. If the network never came on,
// rewardBasedVideo_ is null and there is nothing to unsubscribe.
void AdmobController::onDestroy() {
    if (rewardBasedVideo_) {
        rewardBasedVideo_->OnAdClosed.unsubscribe(this);
        rewardBasedVideo_->OnAdRewarded.unsubscribe(this);
    }
    isOn_ = false;
    rewardBasedVideo_ = nullptr;
    bannerView_.reset();
    interstitial_.reset();
    sdk.reset();
}

// Each load uses a new interstitial object, so the close handler is subscribed afresh, before the
// load starts.
void AdmobController::RequestInterstitial() {
    if (!isOn_) return;
    if (interstitial_) interstitial_->destroy();
    interstitial_ = sdk->createInterstitial(androidInterstitialId);
    interstitial_->OnAdClosed.subscribe(
        this, [this](const void* sender, const auto& args) { HandleInterstitialClosed(sender, args); });
    interstitial_->load(PlainRequest());
}

void AdmobController::RequestRewardedVideo() {
    if (isOn_) rewardBasedVideo_->load(PlainRequest(), androidRewardedBaseVideoId);
}

// A no from a running network is also a request: it replaces the current interstitial with a fresh
// load.
bool AdmobController::IsInterstitialReady() {
    if (!isOn_) return false;
    if (interstitial_ && interstitial_->isLoaded()) return true;
    RequestInterstitial();
    return false;
}

// The rewarded video is one SDK object reused for each load, so unlike the interstitial nothing is
// recreated.
bool AdmobController::IsRewardedVideoReady() {
    if (!isOn_) return false;
    if (rewardBasedVideo_->isLoaded()) return true;
    RequestRewardedVideo();
    return false;
}

engine::Task AdmobController::CRLoadAndShowBanner(float delay) {
    co_await engine::waitSeconds(delay);
    if (!isOn_) co_return;
    if (bannerView_) bannerView_->destroy();
    // Loaded banner views show themselves, so there is no show call.
    bannerView_ =
        sdk->createBannerView(androidBannerId, engine::ads::AdmobAdSize::SmartBanner, bannerPosition);
    bannerView_->load(PlainRequest());
}

engine::Task AdmobController::CRShowInterstitial(float delay) {
    co_await engine::waitSeconds(delay);
    if (!isOn_) co_return;
    // Asked again here because readiness may have changed during the delay.
    if (interstitial_ && interstitial_->isLoaded()) {
        interstitial_->show();
    } else {
        RequestInterstitial();
    }
}

engine::Task AdmobController::CRShowRewardedVideoAd(float delay) {
    // Real time: the show must happen even while the game's time stands still.
    co_await engine::waitRealSeconds(delay);
    if (!isOn_) co_return;
    if (rewardBasedVideo_->isLoaded()) {
        rewardBasedVideo_->show();
    } else {
        RequestRewardedVideo();
    }
}

void AdmobController::LoadAndShowBanner(float delay) {
    startTask(CRLoadAndShowBanner(delay));
}

void AdmobController::ShowInterstitial(float delay) {
    startTask(CRShowInterstitial(delay));
}

void AdmobController::ShowRewardedVideo(float delay) {
    startTask(CRShowRewardedVideoAd(delay));
}

// The hidden view is kept, so the next CRLoadAndShowBanner still destroys it before making
// another.
void AdmobController::HideBanner() {
    if (bannerView_) bannerView_->hide();
}

void AdmobController::HandleInterstitialClosed(const void* /*sender*/,
                                               const engine::ads::AdmobAdEventArgs& /*args*/) {
    RequestInterstitial();
}

void AdmobController::HandleRewardBasedVideoRewarded(const void* /*sender*/,
                                                     const engine::ads::AdmobReward& /*reward*/) {
    isCompletedRewardedVideo_ = true;
}

// Clearing the flag after the report lets each video be judged by itself: one watched to its
// reward reports true, and the next, closed early, reports false. Without a services registry or
// ad manager the result is dropped, but the flag is still cleared and the next video requested.
void AdmobController::HandleRewardBasedVideoClosed(const void* /*sender*/,
                                                   const engine::ads::AdmobAdEventArgs& /*args*/) {
    ServicesManager* services = ServicesManager::Instance();
    if (services && services->AdManager())
        services->AdManager()->OnRewardedVideoClosed(isCompletedRewardedVideo_);
    isCompletedRewardedVideo_ = false;
    RequestRewardedVideo();
}

}  // namespace Tarnwick
