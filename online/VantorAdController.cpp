/*
 * Connects the game's advert requests to the SDK, with isOn_ as the gate between them. The
 * settings and the SDK must be in place before start, which checks them once, opens the gate and
 * registers for callbacks. Show requests run as tasks that wait out their delay and then look at
 * the gate, while readiness queries go straight to the SDK. News flows back through the finish
 * callback, which passes a completed rewarded video on to the ad manager.
 */
#include "online/VantorAdController.h"

#include "online/AdIdentifiers.h"
#include "online/AdManager.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/Engine.h"
#include "services/ServicesManager.h"

namespace Tarnwick {

namespace {

constexpr const char* kGameIdKey = "ads.vantor.gameId";
constexpr const char* kTestModeKey = "ads.vantor.testMode";
constexpr const char* kBannerPositionKey = "ads.vantor.bannerPosition";

}  // namespace

void VantorAdController::ConfigureFrom(const engine::Settings& settings) {
    vantorAdID = settings.getString(kGameIdKey, vantorAdID);
    enableTestMode = settings.getBool(kTestModeKey, enableTestMode);
    // The position already set serves as the default, and the first and last enumerators bound the
    // number before it is cast.
    bannerPosition = static_cast<engine::ads::VantorBannerPosition>(
        settings.getInt(kBannerPositionKey, static_cast<int>(bannerPosition),
                        engine::ads::kFirstVantorBannerPosition, engine::ads::kLastVantorBannerPosition));
}

// A missing SDK returns at once, before the identifier is looked at, so a failed check reports a
// single cause.
bool VantorAdController::CheckConfiguration() const {
    if (!sdk) {
        engine::log::warning("VANTOR adverts are off: no SDK is connected");
        return false;
    }
    IdentifierCheck check;
    check.Require(IsVantorGameId(vantorAdID), kGameIdKey);
    if (!check.Passed()) check.ReportNetworkOff("VANTOR");
    return check.Passed();
}

void VantorAdController::start() {
    isOn_ = CheckConfiguration();
    if (!isOn_) return;
    sdk->initialize(vantorAdID, enableTestMode);
    sdk->addListener(this);
}

// Clearing isOn_ makes later readiness queries and HideBanner stop at the flag instead of
// dereferencing the released SDK.
void VantorAdController::onDestroy() {
    // The SDK holds this adapter as its listener: it goes first.
    isOn_ = false;
    sdk.reset();
}

bool VantorAdController::IsInterstitialReady() {
    return isOn_ && sdk->isReady(videoAdPlacementID);
}

bool VantorAdController::IsRewardedVideoReady() {
    return isOn_ && sdk->isReady(rewardedVideoAdPlacementID);
}

engine::Task VantorAdController::CRShowBanner(float delay) {
    co_await engine::waitSeconds(delay);
    // Asked after the wait, because the network may have been switched off during the delay.
    if (!isOn_) co_return;
    // The timer starts at zero, so this loop requests its first load only after a full interval:
    // with frames of 0.5 s scaled time, on the tenth. At time scale 0 it stands still and requests
    // nothing.
    float timer = 0.0f;
    while (!sdk->banner().isLoaded()) {
        co_await engine::nextFrame();
        timer += engine().clock().deltaTime();
        if (timer >= kBannerRetrySeconds) {
            timer = 0.0f;
            sdk->banner().load(bannerAdPlacementID);
        }
    }
    sdk->banner().setPosition(bannerPosition);
    sdk->banner().show(bannerAdPlacementID);
}

engine::Task VantorAdController::CRShowInterstitial(float delay) {
    co_await engine::waitSeconds(delay);
    // Readiness is judged when the delay ends; an interstitial not ready by then is dropped, with
    // no retry as the banner has.
    if (isOn_ && sdk->isReady(videoAdPlacementID))
        sdk->show(videoAdPlacementID, engine::ads::VantorShowOptions{});
}

engine::Task VantorAdController::CRShowRewardedVideo(float delay) {
    co_await engine::waitSeconds(delay);
    // Shown without asking readiness: a placement that is not ready reports a failed finish, ignored.
    if (isOn_) sdk->show(rewardedVideoAdPlacementID);
}

void VantorAdController::ShowBanner(float delay) {
    startTask(CRShowBanner(delay));
}

void VantorAdController::ShowInterstitial(float delay) {
    startTask(CRShowInterstitial(delay));
}

void VantorAdController::ShowRewardedVideo(float delay) {
    startTask(CRShowRewardedVideo(delay));
}

void VantorAdController::HideBanner(bool destroyBanner) {
    if (isOn_) sdk->banner().hide(destroyBanner);
}

// Nothing is stored here, since readiness is asked of the SDK whenever it is needed.
void VantorAdController::OnVantorAdsReady(const std::string& /*placementId*/) {}

void VantorAdController::OnVantorAdsDidError(const std::string& /*message*/) {}

void VantorAdController::OnVantorAdsDidStart(const std::string& /*placementId*/) {}

void VantorAdController::OnVantorAdsDidFinish(const std::string& placementId,
                                              engine::ads::VantorShowResult showResult) {
    // The placement is compared too, because an interstitial's finish arrives through the same
    // callback and must not count as a rewarded video.
    if (showResult != engine::ads::VantorShowResult::Finished || placementId != rewardedVideoAdPlacementID)
        return;
    // The registry or its ad manager may be absent; the finish then goes unreported.
    ServicesManager* services = ServicesManager::Instance();
    if (services && services->AdManager()) services->AdManager()->OnRewardedVideoClosed(true);
}

}  // namespace Tarnwick
