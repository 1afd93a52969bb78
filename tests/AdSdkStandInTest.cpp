// The simulated ad service and the two SDK stand-ins on it: load answers after the load time and by
// fill rate, full-screen adverts that end by themselves or by the viewer, the banner slot, the shapes
// of both SDKs' reports, and the driver that runs the service on the main loop.
#include "platform/ads/AdServiceDriver.h"
#include "platform/ads/AdmobSdk.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/ads/VantorSdk.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/factory/StandardEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace engine;
using namespace engine::ads;

namespace {

// One frame of test time. 1/64 is a power of two, so float and double sums of it are exact here:
// 0.5 s is 32 steps and 2 s is 128. A step such as 0.01 would let rounding decide on which update
// a load or an advert is due, and the tests that check the exact update would become unreliable.
constexpr float kStep = 1.0f / 64.0f;

// The base configuration, with one fill rate for all three kinds. The default of 1 makes every
// load succeed, 0 makes every load fail. At kStep a load takes 32 updates and a video 128. Pausing
// is off, so the driver test has to switch it on itself.
AdSimulationConfig Simulation(float fill = 1.0f) {
    AdSimulationConfig config;
    config.bannerFillRate = config.interstitialFillRate = config.rewardedFillRate = fill;
    config.loadSeconds = 0.5f;
    config.videoSeconds = 2.0f;
    config.pauseGameWhileShowing = false;
    return config;
}

// Runs whole steps, so a duration that is not a multiple of kStep is rounded up to the next one.
// The 1e-9 keeps a rounding error in the caller's sum from adding a step: 0.5 gives 32 updates,
// and 0.5 - kStep gives 31.
void Advance(SimulatedAdService& service, double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStep) service.update(kStep);
}

// A fresh full-screen presentation that records how it ended.
SimulatedAdService::Presentation Recorded(AdKind kind, std::vector<AdEnding>& endings) {
    SimulatedAdService::Presentation presentation;
    presentation.kind = kind;
    presentation.network = "TEST";
    // The callback holds a reference to the caller's vector, so the vector has to be alive
    // whenever the service delivers an ending. Several presentations may share one vector, which
    // then shows their endings in order of delivery.
    presentation.ended = [&endings](AdEnding ending) { endings.push_back(ending); };
    return presentation;
}

// Yields an empty optional when the JSON can't be read, and drops the error text, so the caller
// must check the result before using it.
std::optional<Settings> ParseSettings(const std::string& json) {
    std::string error;
    return Settings::fromJson(json, error);
}

// Writes each listener call down as one line of text, so a test can compare content and order in a
// single expectation. The error message is left out, which keeps the tests independent of its
// wording.
struct VantorJournal final : VantorListener {
    std::vector<std::string> calls;
    void OnVantorAdsReady(const std::string& placement) override { calls.push_back("ready " + placement); }
    void OnVantorAdsDidError(const std::string&) override { calls.push_back("error"); }
    void OnVantorAdsDidStart(const std::string& placement) override { calls.push_back("start " + placement); }
    void OnVantorAdsDidFinish(const std::string& placement, VantorShowResult result) override {
        // Indexed by the numeric value of VantorShowResult, so the names must stay in the enum's
        // order: 0 failed, 1 skipped, 2 finished. A new enum value needs a name here, or the
        // lookup reads past the array.
        static const char* names[] = {"failed", "skipped", "finished"};
        calls.push_back("finish " + placement + " " + names[static_cast<int>(result)]);
    }
};

}  // namespace

// --- configuration -------------------------------------------------------------------------------------

TEST(AdSimulationConfig, ReadsEveryKeyAndBringsOutOfRangeValuesIntoRangeWithOneLineEach) {
    const auto settings = ParseSettings(R"({"ads": {"simulation": {
        "fillRate": {"banner": 0.25, "interstitial": 1.5, "rewarded": -1},
        "loadSeconds": 3, "videoSeconds": 0, "rewardedClosableEarly": false,
        "pauseGameWhileShowing": false, "seed": 42}}})");
    ASSERT_TRUE(settings);
    // Capturing starts after the parse, so the count below covers what fromSettings logs. Three
    // values are out of range: 1.5 becomes 1, -1 becomes 0, and a video length of 0 becomes
    // something positive. Each gives one line that names its full key, while 0.25, 3 and 42 pass
    // through silently.
    log::ScopedCapture capture;
    const AdSimulationConfig config = AdSimulationConfig::fromSettings(*settings);

    EXPECT_FLOAT_EQ(config.fillRate(AdKind::Banner), 0.25f);
    EXPECT_FLOAT_EQ(config.fillRate(AdKind::Interstitial), 1.0f);
    EXPECT_FLOAT_EQ(config.fillRate(AdKind::Rewarded), 0.0f);
    EXPECT_FLOAT_EQ(config.loadSeconds, 3.0f);
    EXPECT_GT(config.videoSeconds, 0.0f);
    EXPECT_FALSE(config.rewardedClosableEarly);
    EXPECT_FALSE(config.pauseGameWhileShowing);
    EXPECT_EQ(config.seed, 42u);
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_TRUE(capture.contains("ads.simulation.fillRate.interstitial"));
    EXPECT_TRUE(capture.contains("ads.simulation.fillRate.rewarded"));
    EXPECT_TRUE(capture.contains("ads.simulation.videoSeconds"));
}

TEST(AdSimulationConfig, WithoutSettingsEveryKindFillsAfterAShortLoad) {
    const AdSimulationConfig config = AdSimulationConfig::fromSettings(Settings{});
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        EXPECT_FLOAT_EQ(config.fillRate(kind), 1.0f);
    }
    // Just an upper bound, so the default load time can be tuned without touching this test as
    // long as it stays at 2 s or less.
    EXPECT_LE(config.loadSeconds, 2.0f);
    EXPECT_TRUE(config.rewardedClosableEarly);
}

// --- the service ---------------------------------------------------------------------------------------

TEST(AdSimulatedService, AnswersALoadAfterTheLoadTimeAndNeverInsideTheCall) {
    SimulatedAdService service(Simulation());
    std::vector<bool> answers;
    service.requestLoad(AdKind::Interstitial, [&](bool filled) { answers.push_back(filled); });
    EXPECT_TRUE(answers.empty());
    // 31 of the 32 updates pass without an answer, and the single update after them brings it.
    // Together with the check right after the request, this pins the answer to one exact update.
    Advance(service, 0.5 - kStep);
    EXPECT_TRUE(answers.empty());
    service.update(kStep);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(service.loadRequestCount(AdKind::Interstitial), 1u);
}

// Each answer makes a new request from inside the service's own callback. With a load time of 0
// that request is due at once, so a service that also served it in the same update would go round
// without end. Two updates must therefore give exactly two answers, and a third request is left
// waiting.
TEST(AdSimulatedService, AnAnswerThatAsksAgainWaitsForALaterUpdateEvenWithoutLoadTime) {
    AdSimulationConfig config = Simulation(0.0f);
    config.loadSeconds = 0.0f;
    SimulatedAdService service(config);
    int answers = 0;
    // The function captures itself by reference in order to pass itself on, so it has to be a
    // named std::function that is still alive during every update. The fill result is ignored,
    // which is why the rate of 0 makes no difference here.
    std::function<void(bool)> askAgain = [&](bool) {
        ++answers;
        service.requestLoad(AdKind::Rewarded, askAgain);
    };
    service.requestLoad(AdKind::Rewarded, askAgain);
    service.update(kStep);
    service.update(kStep);
    EXPECT_EQ(answers, 2);
}

TEST(AdSimulatedService, FillRateDecidesTheShareOfFilledLoadsAndASeedRepeatsThem) {
    const auto draw = [](std::uint64_t seed) {
        AdSimulationConfig config = Simulation(0.3f);
        config.seed = seed;
        SimulatedAdService service(config);
        std::vector<bool> answers;
        for (int i = 0; i < 1000; ++i)
            service.requestLoad(AdKind::Banner, [&](bool f) { answers.push_back(f); });
        Advance(service, 1.0);
        return answers;
    };
    const std::vector<bool> first = draw(9);
    EXPECT_EQ(first, draw(9));
    EXPECT_NE(first, draw(10));
    // At a rate of 0.3, 1000 loads should give about 300 filled ones with a standard deviation
    // near 14.5, so the limits of 230 and 370 lie almost five deviations away. The seed is fixed,
    // so the count is the same on every run and the test can't fail now and then.
    const auto filled = std::count(first.begin(), first.end(), true);
    EXPECT_GT(filled, 230);
    EXPECT_LT(filled, 370);
    // The two ends of the range must be exact and not merely likely: a rate of 0 fills none of 200
    // loads and a rate of 1 fills all of them, whatever the random numbers are.
    for (float sure : {0.0f, 1.0f}) {
        SimulatedAdService service(Simulation(sure));
        int filledCount = 0;
        for (int i = 0; i < 200; ++i) service.requestLoad(AdKind::Banner, [&](bool f) { filledCount += f; });
        Advance(service, 1.0);
        EXPECT_EQ(filledCount, sure == 1.0f ? 200 : 0);
    }
}

TEST(AdSimulatedService, AFullScreenAdvertCountsDownAndEndsFinishedByItself) {
    SimulatedAdService service(Simulation());
    std::vector<AdEnding> endings;
    ASSERT_TRUE(service.present(Recorded(AdKind::Rewarded, endings)));
    ASSERT_NE(service.showing(), nullptr);
    EXPECT_EQ(service.showing()->kind, AdKind::Rewarded);
    EXPECT_FLOAT_EQ(service.showing()->secondsLeft, 2.0f);
    // The refused presentation records into the same vector. The single Finished expected at the
    // end thus also shows that a refused advert's callback isn't called.
    EXPECT_FALSE(service.present(Recorded(AdKind::Interstitial, endings))) << "one advert at a time";

    // 96 updates take the 2 s down to 0.5 s, and 32 more bring it to zero. The ending arrives
    // within that last update, without a further one, unlike an ending caused by the viewer.
    Advance(service, 1.5);
    EXPECT_FLOAT_EQ(service.showing()->secondsLeft, 0.5f);
    Advance(service, 0.5);
    EXPECT_EQ(service.showing(), nullptr);
    EXPECT_EQ(endings, std::vector<AdEnding>{AdEnding::Finished});
    EXPECT_EQ(service.presentationCount(AdKind::Rewarded), 1u);
}

TEST(AdSimulatedService, TheViewerEndsTheAdvertAtOnceAndItsSdkHearsOnTheNextUpdate) {
    const std::vector<std::tuple<std::string, AdEnding>> actions = {{"finish", AdEnding::Finished},
                                                                    {"skip", AdEnding::Skipped},
                                                                    {"fail", AdEnding::Failed},
                                                                    {"close", AdEnding::Closed}};
    for (const auto& [word, ending] : actions) {
        SCOPED_TRACE(word);
        SimulatedAdService service(Simulation());
        std::vector<AdEnding> endings;
        service.present(Recorded(AdKind::Interstitial, endings));
        // An empty string means success, and any other text is the reason for the refusal. The
        // advert leaves the screen inside this call, but its callback waits for the next update,
        // so SDK code isn't re-entered from the caller's own stack.
        EXPECT_EQ(service.endByName(word), "");
        EXPECT_EQ(service.showing(), nullptr);
        EXPECT_TRUE(endings.empty());
        service.update(kStep);
        EXPECT_EQ(endings, std::vector<AdEnding>{ending});
    }
}

TEST(AdSimulatedService, ARewardedVideoThatMayNotBeLeftRefusesSkipAndCloseButNotFailOrFinish) {
    AdSimulationConfig config = Simulation();
    config.rewardedClosableEarly = false;
    SimulatedAdService service(config);
    std::vector<AdEnding> endings;
    service.present(Recorded(AdKind::Rewarded, endings));
    EXPECT_FALSE(service.showing()->closable);
    // A refusal has to leave the advert running, which the check on showing() below confirms.
    // Failed is still accepted, because a technical failure isn't the viewer's choice to leave.
    EXPECT_EQ(service.end(AdEnding::Closed), SimulatedAdService::EndResult::NotClosable);
    EXPECT_EQ(service.end(AdEnding::Skipped), SimulatedAdService::EndResult::NotClosable);
    EXPECT_NE(service.endByName("close"), "");
    ASSERT_NE(service.showing(), nullptr);
    EXPECT_EQ(service.end(AdEnding::Failed), SimulatedAdService::EndResult::Ended);

    // Delivers the pending Failed ending before the next advert is presented.
    service.update(kStep);
    service.present(Recorded(AdKind::Interstitial, endings));
    EXPECT_TRUE(service.showing()->closable) << "interstitials can always be closed";
}

TEST(AdSimulatedService, ScriptActionsReportWhatWentWrong) {
    SimulatedAdService service(Simulation());
    // The two refusals differ: "finish" is a known word but no advert is there to end, while
    // "dance" is no action at all. Names are matched with their case, so "Finish" isn't found.
    EXPECT_EQ(service.endByName("finish"), "no advert is showing");
    EXPECT_NE(service.endByName("dance"), "");
    EXPECT_FALSE(adEndingNamed("Finish"));
}

TEST(AdSimulatedService, TheBannerSlotShowsTheNewestBannerAndOnlyItsOwnerHidesIt) {
    SimulatedAdService service(Simulation());
    // The addresses of these two variables serve as owner identities, and their values play no
    // part. Once the second owner has taken the slot, a hide from the first has no effect. Without
    // that rule, a view that is cleaned up late would take down its successor's banner.
    int first = 0, second = 0;
    BannerDisplay top;
    top.anchor = BannerAnchor::TopCentre;
    service.showBanner(&first, top);
    service.showBanner(&second, BannerDisplay{});
    EXPECT_TRUE(service.banner().visible);
    EXPECT_EQ(service.banner().anchor, BannerAnchor::BottomCentre);
    service.hideBanner(&first);
    EXPECT_TRUE(service.banner().visible);
    service.hideBanner(&second);
    EXPECT_FALSE(service.banner().visible);
}

// --- the ADMOB stand-in --------------------------------------------------------------------------------

TEST(AdSdkStandInAdmob, AnInterstitialLoadsShowsOnceAndRaisesClosedAndMayBeDestroyedByItsHandler) {
    auto service = std::make_shared<SimulatedAdService>(Simulation());
    AdmobSdk sdk(service);
    std::unique_ptr<AdmobInterstitialAd> interstitial = sdk.createInterstitial("unit");
    int closed = 0;
    // The handler destroys the advert that is raising the event, so the raising code must not
    // touch the object once the handler has run. The sender is compared first, because after the
    // reset the pointer is null.
    interstitial->OnAdClosed.subscribe(&closed, [&](const void* sender, const AdmobAdEventArgs&) {
        EXPECT_EQ(sender, interstitial.get());
        ++closed;
        interstitial.reset();  // the adapter replaces it from this very handler
    });
    interstitial->load(AdmobAdRequest::Builder().build());
    EXPECT_FALSE(interstitial->isLoaded());
    Advance(*service, 0.5);
    ASSERT_TRUE(interstitial->isLoaded());

    interstitial->show();
    EXPECT_FALSE(interstitial->isLoaded()) << "one-shot";
    ASSERT_NE(service->showing(), nullptr);
    EXPECT_EQ(service->showing()->network, "ADMOB");
    EXPECT_EQ(service->showing()->placement, "unit");
    // Ending the advert doesn't raise OnAdClosed yet. The update after it does, and that is when
    // the handler runs.
    service->end(AdEnding::Closed);
    service->update(kStep);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(interstitial, nullptr);
}

// Closed is raised for all four endings, even for a failure, so it can't be taken as proof of a
// reward. For a finished video, rewarded has to come first, since game code may settle the outcome
// as soon as it hears closed.
TEST(AdSdkStandInAdmob, TheRewardedVideoRaisesRewardedBeforeClosedOnlyWhenWatchedToTheEnd) {
    for (AdEnding ending : {AdEnding::Finished, AdEnding::Closed, AdEnding::Skipped, AdEnding::Failed}) {
        SCOPED_TRACE(static_cast<int>(ending));
        auto service = std::make_shared<SimulatedAdService>(Simulation());
        AdmobSdk sdk(service);
        AdmobRewardBasedVideoAd& video = sdk.rewardBasedVideo();
        std::vector<std::string> events;
        video.OnAdRewarded.subscribe(&events,
                                     [&](const void*, const AdmobReward&) { events.push_back("rewarded"); });
        video.OnAdClosed.subscribe(&events,
                                   [&](const void*, const AdmobAdEventArgs&) { events.push_back("closed"); });
        video.load(AdmobAdRequest::Builder().build(), "unit");
        Advance(*service, 0.5);
        ASSERT_TRUE(video.isLoaded());
        video.show();
        EXPECT_FALSE(video.isLoaded());
        service->end(ending);
        service->update(kStep);
        const std::vector<std::string> expected = ending == AdEnding::Finished
                                                      ? std::vector<std::string>{"rewarded", "closed"}
                                                      : std::vector<std::string>{"closed"};
        EXPECT_EQ(events, expected);
    }
}

// The first request would answer at 0.5 s. The second, made at 0.25 s, replaces it and answers at
// 0.75 s. So the video isn't loaded at 0.5 s, although an answer for it was due then, and is
// loaded at 0.75 s. The third call finds a loaded video and doesn't reach the service, which
// leaves the count at 2.
TEST(AdSdkStandInAdmob, ARewardedLoadOnItsWayStartsOverWhenAskedAgain) {
    auto service = std::make_shared<SimulatedAdService>(Simulation());
    AdmobSdk sdk(service);
    AdmobRewardBasedVideoAd& video = sdk.rewardBasedVideo();
    video.load(AdmobAdRequest::Builder().build(), "unit");
    Advance(*service, 0.25);
    video.load(AdmobAdRequest::Builder().build(), "unit");
    Advance(*service, 0.25);
    EXPECT_FALSE(video.isLoaded()) << "the first answer is stale";
    Advance(*service, 0.25);
    EXPECT_TRUE(video.isLoaded());
    video.load(AdmobAdRequest::Builder().build(), "unit");
    EXPECT_EQ(service->loadRequestCount(AdKind::Rewarded), 2u) << "a loaded video is not loaded again";
}

// The view has no separate show step here: the load's answer puts it on screen. A game that wants
// it hidden must call hide() after that. The table pairs each SDK position with its anchor in the
// banner slot.
TEST(AdSdkStandInAdmob, ABannerViewShowsItselfOnceLoadedAtItsPositionAcrossTheScreenWidth) {
    const std::vector<std::pair<AdmobAdPosition, BannerAnchor>> positions = {
        {AdmobAdPosition::Top, BannerAnchor::TopCentre},
        {AdmobAdPosition::Bottom, BannerAnchor::BottomCentre},
        {AdmobAdPosition::TopLeft, BannerAnchor::TopLeft},
        {AdmobAdPosition::TopRight, BannerAnchor::TopRight},
        {AdmobAdPosition::BottomLeft, BannerAnchor::BottomLeft},
        {AdmobAdPosition::BottomRight, BannerAnchor::BottomRight},
        {AdmobAdPosition::Center, BannerAnchor::Centre}};
    for (const auto& [position, anchor] : positions) {
        auto service = std::make_shared<SimulatedAdService>(Simulation());
        AdmobSdk sdk(service);
        auto banner = sdk.createBannerView("unit", AdmobAdSize::SmartBanner, position);
        banner->load(AdmobAdRequest::Builder().build());
        EXPECT_FALSE(service->banner().visible);
        Advance(*service, 0.5);
        ASSERT_TRUE(service->banner().visible);
        EXPECT_EQ(service->banner().anchor, anchor);
        EXPECT_TRUE(service->banner().fullWidth);
        banner->hide();
        EXPECT_FALSE(service->banner().visible);
    }
    // Pins the numeric values, so that reordering the enum is noticed even though the table above
    // would still pass.
    EXPECT_EQ(static_cast<int>(AdmobAdPosition::Bottom), 1);
    EXPECT_EQ(static_cast<int>(AdmobAdPosition::Center), 6);
}

TEST(AdSdkStandInAdmob, ADestroyedBannerLeavesTheScreenAndALateAnswerShowsNothing) {
    auto service = std::make_shared<SimulatedAdService>(Simulation());
    AdmobSdk sdk(service);
    auto banner = sdk.createBannerView("unit", AdmobAdSize::SmartBanner, AdmobAdPosition::Bottom);
    banner->load(AdmobAdRequest::Builder().build());
    // The view goes while its load is still under way. The answer falls due at 0.5 s, inside the 1
    // s that follows, and must neither reach the destroyed view nor show a banner.
    banner.reset();
    Advance(*service, 1.0);
    EXPECT_FALSE(service->banner().visible);
}

// --- the VANTOR stand-in -------------------------------------------------------------------------------

TEST(AdSdkStandInVantor, InitialisingLoadsTheVideoPlacementsAndReportsEachReady) {
    auto service = std::make_shared<SimulatedAdService>(Simulation());
    VantorSdk sdk(service);
    VantorJournal journal;
    sdk.addListener(&journal);
    EXPECT_FALSE(sdk.isReady("video"));
    sdk.initialize("1234567", true);
    EXPECT_TRUE(sdk.testMode());
    Advance(*service, 0.5);
    EXPECT_TRUE(sdk.isReady("video"));
    EXPECT_TRUE(sdk.isReady("rewardedVideo"));
    EXPECT_FALSE(sdk.isReady("banner"));
    EXPECT_FALSE(sdk.isReady("nowhere"));
    // The comparison includes the order, so rewardedVideo must be reported before video although
    // both loads take the same time. Code that changes the order in which placements are loaded or
    // stored can break this line.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"ready rewardedVideo", "ready video"}));
    EXPECT_EQ(service->loadRequestCount(AdKind::Banner), 0u) << "banners load only when asked";
}

TEST(AdSdkStandInVantor, AShowReportsStartAndItsResultFromLaterUpdatesAndTheVideoLoadsAgain) {
    const std::vector<std::pair<AdEnding, std::string>> outcomes = {{AdEnding::Finished, "finished"},
                                                                    {AdEnding::Skipped, "skipped"},
                                                                    {AdEnding::Closed, "skipped"},
                                                                    {AdEnding::Failed, "failed"}};
    for (const auto& [ending, result] : outcomes) {
        SCOPED_TRACE(result);
        auto service = std::make_shared<SimulatedAdService>(Simulation());
        VantorSdk sdk(service);
        VantorJournal journal;
        sdk.addListener(&journal);
        sdk.initialize("1234567", true);
        Advance(*service, 0.5);
        // Drops the two ready reports from initialising, so the journal below holds just what the
        // show causes.
        journal.calls.clear();

        sdk.show("rewardedVideo");
        ASSERT_NE(service->showing(), nullptr);
        EXPECT_TRUE(service->showing()->testAdvert);
        EXPECT_FALSE(sdk.isReady("rewardedVideo"));
        EXPECT_TRUE(journal.calls.empty()) << "nothing is reported inside the call";
        // The start report comes with this update and the finish with the one after end(). A
        // viewer's close has no result of its own in this SDK and is reported as skipped, so a
        // listener can't tell the two apart.
        service->update(kStep);
        service->end(ending);
        service->update(kStep);
        EXPECT_EQ(journal.calls,
                  (std::vector<std::string>{"start rewardedVideo", "finish rewardedVideo " + result}));
        Advance(*service, 0.5);
        EXPECT_TRUE(sdk.isReady("rewardedVideo"));
    }
}

// With a fill rate of 0 the placement can't become ready, not even during the update. The caller
// still gets a finish after the error, so code that waits for a finish to go on doesn't hang. Both
// reports wait for the update, as with a successful show.
TEST(AdSdkStandInVantor, ShowingAPlacementThatIsNotReadyReportsAnErrorAndAFailedFinish) {
    auto service = std::make_shared<SimulatedAdService>(Simulation(0.0f));
    VantorSdk sdk(service);
    VantorJournal journal;
    sdk.addListener(&journal);
    sdk.initialize("1234567", false);
    sdk.show("rewardedVideo", VantorShowOptions{});
    EXPECT_EQ(service->showing(), nullptr);
    service->update(kStep);
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"error", "finish rewardedVideo failed"}));
}

// Unlike the ADMOB view, this banner needs load, then show, and a show before the load puts
// nothing on screen. It appears as a strip, not across the full width. hide(false) keeps the
// loaded banner for another show, while hide(true) also gives it up, so a new load is needed.
TEST(AdSdkStandInVantor, TheBannerLoadsWhenAskedAndShowsAtItsPositionAsAStrip) {
    const std::vector<std::pair<VantorBannerPosition, BannerAnchor>> positions = {
        {VantorBannerPosition::TOP_LEFT, BannerAnchor::TopLeft},
        {VantorBannerPosition::TOP_CENTER, BannerAnchor::TopCentre},
        {VantorBannerPosition::TOP_RIGHT, BannerAnchor::TopRight},
        {VantorBannerPosition::BOTTOM_LEFT, BannerAnchor::BottomLeft},
        {VantorBannerPosition::BOTTOM_CENTER, BannerAnchor::BottomCentre},
        {VantorBannerPosition::BOTTOM_RIGHT, BannerAnchor::BottomRight},
        {VantorBannerPosition::CENTER, BannerAnchor::Centre}};
    for (const auto& [position, anchor] : positions) {
        auto service = std::make_shared<SimulatedAdService>(Simulation());
        VantorSdk sdk(service);
        sdk.initialize("1234567", false);
        VantorBanner& banner = sdk.banner();
        banner.show("banner");
        EXPECT_FALSE(service->banner().visible) << "nothing loaded yet";
        banner.load("banner");
        Advance(*service, 0.5);
        ASSERT_TRUE(banner.isLoaded());
        banner.setPosition(position);
        banner.show("banner");
        ASSERT_TRUE(service->banner().visible);
        EXPECT_EQ(service->banner().anchor, anchor);
        EXPECT_FALSE(service->banner().fullWidth);
        banner.hide(false);
        EXPECT_FALSE(service->banner().visible);
        EXPECT_TRUE(banner.isLoaded());
        banner.hide(true);
        EXPECT_FALSE(banner.isLoaded());
    }
    EXPECT_EQ(static_cast<int>(VantorBannerPosition::BOTTOM_CENTER), 4);
}

// --- the driver ----------------------------------------------------------------------------------------

TEST(AdServiceDriver, RunsTheServiceEveryFrameInRealTimeAndStandsScaledTimeStillUnderAnAdvert) {
    for (bool pause : {true, false}) {
        SCOPED_TRACE(pause);
        StandardEngine engine;
        AdSimulationConfig config = Simulation();
        config.pauseGameWhileShowing = pause;
        auto service = std::make_shared<SimulatedAdService>(config);
        AdServiceDriver* driver = nullptr;
        {
            World::BuildScope build(engine.world());
            driver = engine.world().createObject("Ads")->addComponent<AdServiceDriver>();
            driver->service = service;
        }
        // A scale other than 1 shows that the driver restores the value it found: putting back a
        // fixed 1 would fail the check after the advert.
        engine.clock().setTimeScale(0.5f);
        std::vector<AdEnding> endings;
        service->present(Recorded(AdKind::Rewarded, endings));
        // This frame already counts 1/64 s of the advert, so 127 more complete its 128. The driver
        // has to pass on real time: with scaled time the advert would never end at scale 0, and at
        // 0.5 it would need 256 frames.
        engine.runFrame(kStep);
        EXPECT_EQ(engine.clock().timeScale(), pause ? 0.0f : 0.5f);
        EXPECT_EQ(driver->pausesGame(), pause);

        const double scaledBefore = engine.clock().time();
        for (int i = 0; i < 127; ++i) engine.runFrame(kStep);  // 2 s of real time, less the first frame
        EXPECT_EQ(endings, std::vector<AdEnding>{AdEnding::Finished});
        EXPECT_EQ(engine.clock().timeScale(), 0.5f);
        // Scaled time must not move at all, including in the frame in which the advert ends and
        // the scale returns to 0.5. Without pausing, the clock runs on at half speed, so there is
        // nothing to compare.
        if (pause) {
            EXPECT_DOUBLE_EQ(engine.clock().time(), scaledBefore);
        }
    }
}
