// The two network adapters on their SDK stand-ins: identifier forms and the network that stays off
// when one is malformed, readiness and its side effects, the timed shows (scaled and real time), the
// VANTOR banner's retries, and which rewarded-video outcomes reach the ad manager.
#include "gameplay/IngameManager.h"
#include "online/AdIdentifiers.h"
#include "online/AdManager.h"
#include "online/AdmobController.h"
#include "online/VantorAdController.h"
#include "platform/ads/AdmobSdk.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/ads/VantorSdk.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/factory/StandardEngine.h"
#include "services/CoinManager.h"
#include "tests/AdFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using ad_test::AdWorld;
using engine::ads::AdEnding;
using engine::ads::AdKind;
using Tarnwick::IngameState;

namespace {

// Has to match the frame length the world runs with: 12 frames are 0.1875 s. A 64th of a second is
// exact in binary floating point, so sums of frames land on 0.5 s or 5.5 s without rounding, which
// the checks on a single frame below depend on.
constexpr int kFramesPerSecond = 64;

// Each argument is the inside of a JSON object without its braces, so a case can append members to
// a good section with a leading comma.
std::string WithAdSettings(const std::string& admob, const std::string& vantor) {
    return R"({"ads": {"admob": {)" + admob + R"(}, "vantor": {)" + vantor + "}}}";
}
// Complete and well formed: the app id joins its two numbers with a tilde, the unit ids with a
// slash. Cases append to it to spoil or add one member.
const std::string kGoodAdmob =
    R"("appId": "ca-app-pub-1234567890123456~1234567890", "bannerId": "ca-app-pub-1234567890123456/1111111111",
       "interstitialId": "ca-app-pub-1234567890123456/2222222222",
       "rewardedVideoId": "ca-app-pub-1234567890123456/3333333333")";
// The id has to be a JSON string; a case below gives the same digits as a number and expects the
// network to stay off.
const std::string kGoodVantor = R"("gameId": "7654321")";

// A level in the revive offer, whose videos come from `network`.
void OpenRevive(AdWorld& world, RewardedAdType network) {
    // With a single network in the list, the video and its result can only come from the adapter
    // under test.
    world.ads->listRewardedAdType = {network};
    world.Load("Ingame");
    world.RunFor(0.5);  // both networks have their videos loaded
    // Leaves the level in Ingame_Revive. A paid video moves it to Ingame_Playing and a lost one to
    // Ingame_GameOver, so the state alone tells which result the ad manager received, if one came
    // at all.
    world.Ingame()->Revive();
}

// Asks the ad manager for a video as the revive button does, and lets it come on screen.
void WatchVideo(AdWorld& world) {
    // The fatal assertions need a function that returns void, and one that fails leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(world.ads->IsRewardedVideoAdReady());
    world.ads->ShowRewardedVideoAd();
    world.RunFor(0.25);
    ASSERT_NE(world.service->showing(), nullptr);
    ASSERT_EQ(world.service->showing()->kind, AdKind::Rewarded);
}

// Ends the showing advert and runs the frames in which the SDK reports and the ad manager pays.
void EndAdvert(AdWorld& world, AdEnding how) {
    ASSERT_EQ(world.service->end(how), engine::ads::SimulatedAdService::EndResult::Ended);
    world.Frames(2);
}

}  // namespace

// --- identifiers ---------------------------------------------------------------------------------------

TEST(AdAdaptersIdentifiers, OnlyTheNetworksFormsPass) {
    EXPECT_TRUE(Tarnwick::IsAdmobAppId("ca-app-pub-1234567890123456~1234567890"));
    EXPECT_TRUE(Tarnwick::IsAdmobUnitId("ca-app-pub-1234567890123456/1234567890"));
    // Each entry breaks one part of the form. The 15-digit publisher is paired with an 11-digit
    // app number, so the whole still has the right 38 characters: a check of the length alone
    // would let it through.
    const std::vector<std::string> badAdmob = {
        "",
        "ca-app-pub-1234567890123456/1234567890",   // unit form as app id
        "ca-app-pob-1234567890123456~1234567890",   // prefix
        "ca-app-pub-123456789012345~12345678901",   // 15-digit publisher
        "ca-app-pub-1234567890123456~123456789",    // 9-digit app number
        "ca-app-pub-1234567890123456~12345678901",  // 39 characters
        "ca-app-pub-12345678901234x6~1234567890",   // letter in the publisher number
        "ca-app-pub-1234567890123456~1234567890 ",  // trailing space
    };
    for (const std::string& id : badAdmob) EXPECT_FALSE(Tarnwick::IsAdmobAppId(id)) << id;
    // The separator is the only difference from a good unit id. The next one has the right length
    // and separator but a letter among the last ten characters, so the digits themselves must be
    // checked too.
    EXPECT_FALSE(Tarnwick::IsAdmobUnitId("ca-app-pub-1234567890123456~1234567890"));
    EXPECT_FALSE(Tarnwick::IsAdmobUnitId("ca-app-pub-1234567890123456/12345678x0"));

    // The leading zero must be accepted, so the id is text and not a number. Of the bad ones, the
    // letter, the leading space and the minus sign all keep the length at seven, and the last two
    // could also pass a lenient number parser.
    EXPECT_TRUE(Tarnwick::IsVantorGameId("0123456"));
    for (const char* id : {"", "123456", "12345678", "12a4567", " 123456", "-123456"}) {
        EXPECT_FALSE(Tarnwick::IsVantorGameId(id)) << id;
    }
}

TEST(AdAdaptersIdentifiers, AMalformedIdentifierTurnsItsNetworkOffWithOneLineNamingTheKeys) {
    struct Case {
        std::string settings;
        std::vector<std::string> expectedKeys;  // all in one line
        bool admobOn;
        bool vantorOn;
    };
    // The second case has an app id in unit form and no unit ids, so one malformed and three
    // absent identifiers must share a line. The third repeats bannerId after the good one and
    // relies on the later of two equal keys being used. The last gives the right seven digits as a
    // JSON number, which is refused like a wrong length. In each case the other network must stay
    // on.
    const std::vector<Case> cases = {
        {WithAdSettings(kGoodAdmob, kGoodVantor), {}, true, true},
        {WithAdSettings(R"("appId": "ca-app-pub-1234567890123456/1234567890")", kGoodVantor),
         {"ads.admob.appId", "ads.admob.bannerId", "ads.admob.interstitialId", "ads.admob.rewardedVideoId"},
         false,
         true},
        {WithAdSettings(kGoodAdmob + R"(, "bannerId": "ca-app-pub-1234567890123456/111")", kGoodVantor),
         {"ads.admob.bannerId"},
         false,
         true},
        {WithAdSettings(kGoodAdmob, R"("gameId": "765432")"), {"ads.vantor.gameId"}, true, false},
        {WithAdSettings(kGoodAdmob, R"("gameId": 7654321)"), {"ads.vantor.gameId"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // Opened before the world is built, so that lines written during its construction are
        // caught as well as those of the first frame.
        engine::log::ScopedCapture capture;
        AdWorld world(ad_test::QuickSimulation(), c.settings);
        world.ads->listRewardedAdType = {RewardedAdType::ADMOB, RewardedAdType::VANTOR};
        world.Frames(1);

        std::vector<std::string> offLines;
        for (const std::string& line : capture.lines()) {
            if (line.find("adverts are off") != std::string::npos) offLines.push_back(line);
        }
        // Fatal on purpose: the checks below index offLines[0], which exists only if the expected
        // line was logged.
        ASSERT_EQ(offLines.size(), c.expectedKeys.empty() ? 0u : 1u);
        for (const std::string& key : c.expectedKeys)
            EXPECT_NE(offLines[0].find(key), std::string::npos) << key;
        EXPECT_TRUE(offLines.empty() || offLines[0].find("ca-app-pub") == std::string::npos)
            << "identifiers stay out of the log";

        // The SDK object is there even when the network is off; what must not happen is its
        // initialization, so both are compared with the same expectation.
        EXPECT_EQ(world.admob->IsOn(), c.admobOn);
        EXPECT_EQ(world.admob->sdk->isInitialized(), c.admobOn);
        EXPECT_EQ(world.vantor->IsOn(), c.vantorOn);
        EXPECT_EQ(world.vantor->sdk->isInitialized(), c.vantorOn);
        // Loading takes time, so readiness is asked only after half a second. By then a false
        // answer means that the network is off, not that its video is still on the way.
        world.RunFor(0.5);
        EXPECT_EQ(world.admob->IsRewardedVideoReady(), c.admobOn);
        EXPECT_EQ(world.vantor->IsRewardedVideoReady(), c.vantorOn);
        EXPECT_EQ(world.admob->IsInterstitialReady(), false) << "nothing asked for an interstitial yet";
    }
}

TEST(AdAdaptersIdentifiers, WithoutAnyAdSettingsBothNetworksStayOffAndNothingShows) {
    engine::log::ScopedCapture capture;
    AdWorld world(ad_test::QuickSimulation(), "{}");
    world.ads->bannerAdType = BannerAdType::ADMOB;
    world.ads->listRewardedAdType = {RewardedAdType::VANTOR, RewardedAdType::ADMOB};
    world.ads->listShowInterstitialAdConfig = {
        {IngameState::Ingame_GameOver, 1, 0.2f, {InterstitialAdType::VANTOR, InterstitialAdType::ADMOB}}};
    world.Frames(1);
    EXPECT_TRUE(capture.contains("ADMOB adverts are off"));
    EXPECT_TRUE(capture.contains("VANTOR adverts are off"));

    world.RunFor(1.0);
    EXPECT_FALSE(world.ads->IsRewardedVideoAdReady());
    world.ads->ShowRewardedVideoAd();
    // Raised by hand, as no level is loaded. The state is the one configured above, so an
    // interstitial would be due here if a network were on. The two calls after it go round the ad
    // manager and ask the adapters directly.
    IngameManager::GameStateChanged.raise(IngameState::Ingame_GameOver);
    world.admob->ShowRewardedVideo(0.0f);
    world.vantor->ShowRewardedVideo(0.0f);
    world.RunFor(1.0);
    EXPECT_EQ(world.service->showing(), nullptr);
    EXPECT_FALSE(world.service->banner().visible);
    // What is on screen does not show a load made in the background; the request counts rule that
    // out for all three kinds.
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        EXPECT_EQ(world.service->loadRequestCount(kind), 0u);
    }
}

TEST(AdAdaptersIdentifiers, AnAdapterWithoutAnSdkSaysSoOnceAndStaysOff) {
    // A bare engine takes the place of AdWorld so that the adapters' sdk is left unset. Every call
    // below must therefore cope with its absence.
    engine::StandardEngine engine;
    engine::log::ScopedCapture capture;
    Tarnwick::AdmobController* admob = nullptr;
    Tarnwick::VantorAdController* vantor = nullptr;
    {
        engine::World::BuildScope build(engine.world());
        engine::GameObject* object = engine.world().createObject("Ads");
        admob = object->addComponent<Tarnwick::AdmobController>();
        vantor = object->addComponent<Tarnwick::VantorAdController>();
    }
    engine.runFrame(ad_test::kFrame);
    // Two adapters, two lines: the exact count also rules out a repeated message or one from
    // elsewhere in this frame.
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains("ADMOB adverts are off: no SDK"));
    EXPECT_TRUE(capture.contains("VANTOR adverts are off: no SDK"));
    EXPECT_FALSE(admob->IsRewardedVideoReady());
    EXPECT_FALSE(admob->IsInterstitialReady());
    EXPECT_FALSE(vantor->IsRewardedVideoReady());
    admob->ShowInterstitial(0.0f);
    vantor->ShowBanner(0.0f);
    // Longer than the five seconds between the VANTOR banner's requests, so a banner wait left
    // running by ShowBanner would reach for the absent SDK within this test.
    engine.runFor(6.0, ad_test::kFrame);
}

TEST(AdAdaptersConfiguration, SettingsFillTheIdentifiersTestModeAndBannerPositions) {
    // No frame is run before the checks: the settings have to be in the fields once the world is
    // built. The positions are given as enum numbers, 0 for Top and 2 for TOP_RIGHT.
    AdWorld world(ad_test::QuickSimulation(),
                  WithAdSettings(kGoodAdmob + R"(, "bannerPosition": 0)",
                                 kGoodVantor + R"(, "testMode": true, "bannerPosition": 2)"));
    EXPECT_EQ(world.admob->androidAdmobAppId, "ca-app-pub-1234567890123456~1234567890");
    EXPECT_EQ(world.admob->androidBannerId, "ca-app-pub-1234567890123456/1111111111");
    EXPECT_EQ(world.admob->androidInterstitialId, "ca-app-pub-1234567890123456/2222222222");
    EXPECT_EQ(world.admob->androidRewardedBaseVideoId, "ca-app-pub-1234567890123456/3333333333");
    EXPECT_EQ(world.admob->bannerPosition, engine::ads::AdmobAdPosition::Top);
    EXPECT_EQ(world.vantor->vantorAdID, "7654321");
    EXPECT_TRUE(world.vantor->enableTestMode);
    EXPECT_EQ(world.vantor->bannerPosition, engine::ads::VantorBannerPosition::TOP_RIGHT);
    // The settings above name no placements, so these three values have to stand without them.
    EXPECT_EQ(world.vantor->videoAdPlacementID, "video");
    EXPECT_EQ(world.vantor->rewardedVideoAdPlacementID, "rewardedVideo");
    EXPECT_EQ(world.vantor->bannerAdPlacementID, "banner");

    std::string error;
    // One number above the range and one below it. Each must be reported by its key and leave the
    // earlier position alone; clamping would show, since -1 would become 0 while TOP_RIGHT is 2.
    const auto badPositions = engine::Settings::fromJson(
        R"({"ads": {"admob": {"bannerPosition": 7}, "vantor": {"bannerPosition": -1}}})", error);
    ASSERT_TRUE(badPositions);
    engine::log::ScopedCapture capture;
    world.admob->ConfigureFrom(*badPositions);
    world.vantor->ConfigureFrom(*badPositions);
    EXPECT_EQ(world.admob->bannerPosition, engine::ads::AdmobAdPosition::Top);
    EXPECT_EQ(world.vantor->bannerPosition, engine::ads::VantorBannerPosition::TOP_RIGHT);
    EXPECT_TRUE(capture.contains("ads.admob.bannerPosition"));
    EXPECT_TRUE(capture.contains("ads.vantor.bannerPosition"));
}

// --- ADMOB ---------------------------------------------------------------------------------------------

TEST(AdAdaptersAdmob, AVideoClosedBeforeItsRewardReportsFalseAndTheNextWatchedOneTrueExactlyOnce) {
    AdWorld world;
    OpenRevive(world, RewardedAdType::ADMOB);
    WatchVideo(world);
    EXPECT_EQ(world.service->showing()->network, "ADMOB");
    EndAdvert(world, AdEnding::Closed);
    EXPECT_FALSE(world.admob->IsCompletedRewardedVideo());
    EXPECT_EQ(world.Ingame()->IngameState(), IngameState::Ingame_GameOver) << "false: the revive is lost";

    // The lost revive has put the level in game over, where a watched video pays by doubling the
    // level's coins instead: 6 + 6 = 12. The coins are set only now, so the first video cannot
    // have touched them.
    world.registry.coins->SetCollectedCoins(6);
    world.RunFor(0.25);  // the next video loads at once after the close
    WatchVideo(world);
    EndAdvert(world, AdEnding::Finished);
    EXPECT_FALSE(world.admob->IsCompletedRewardedVideo()) << "cleared after the report";
    // The doubling counts up over half a second, so the total is read after a full one. The two
    // further seconds would reveal a second report, which would lift the coins above 12.
    world.RunFor(1.0);
    EXPECT_EQ(world.registry.coins->CollectedCoins(), 12) << "true: the level's coins doubled";
    world.RunFor(2.0);
    EXPECT_EQ(world.registry.coins->CollectedCoins(), 12);
}

// The ad manager gets false here just as after an early close, so the offer ends in game over. The
// VANTOR adapter differs: after the same ending it reports nothing and the offer stays open.
TEST(AdAdaptersAdmob, AFailedVideoCountsAsClosedBeforeItsReward) {
    AdWorld world;
    OpenRevive(world, RewardedAdType::ADMOB);
    WatchVideo(world);
    EndAdvert(world, AdEnding::Failed);
    EXPECT_EQ(world.Ingame()->IngameState(), IngameState::Ingame_GameOver);
}

// The times matter. ADMOB asks at 0 s; the query at 0.125 s replaces the object and asks again; at
// 0.25 s the first answer has come, but for the replaced object; at 0.375 s the second has
// arrived. The total therefore goes from 2 to 3 requests and stays there.
TEST(AdAdaptersAdmob, EveryReadinessQueryWhileNothingIsLoadedReplacesTheInterstitialAndRestartsItsLoad) {
    AdWorld world;
    world.Frames(1);
    world.admob->RequestInterstitial();
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Interstitial), 2u) << "VANTOR's own load, then ADMOB's";
    world.RunFor(0.125);
    EXPECT_FALSE(world.admob->IsInterstitialReady());
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Interstitial), 3u);
    EXPECT_NE(world.admob->Interstitial(), nullptr);
    world.RunFor(0.125);
    // Asks the object itself, not IsInterstitialReady(): a false answer from that would replace
    // the interstitial once more, and the check 0.125 s later would find nothing loaded.
    EXPECT_FALSE(world.admob->Interstitial()->isLoaded()) << "the first load's answer went to the old object";
    world.RunFor(0.125);
    EXPECT_TRUE(world.admob->IsInterstitialReady());
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Interstitial), 3u) << "a true answer loads nothing";
}

TEST(AdAdaptersAdmob, AClosedInterstitialAndAShowThatFindsNothingEachRequestANewOne) {
    AdWorld world;
    world.Frames(1);
    world.admob->RequestInterstitial();
    world.RunFor(0.25);
    // Taken as a base because the count covers both networks, VANTOR's own load included; only the
    // growth from here on belongs to this test.
    const std::size_t loads = world.service->loadRequestCount(AdKind::Interstitial);
    world.admob->ShowInterstitial(0.2f);
    world.RunFor(0.25);
    ASSERT_NE(world.service->showing(), nullptr);
    EXPECT_EQ(world.service->showing()->network, "ADMOB");
    EXPECT_FALSE(world.admob->Interstitial()->isLoaded());

    // The close only reaches the adapter in the next frame, and that is when it asks for a new
    // interstitial.
    world.service->end(AdEnding::Closed);
    world.Frames(1);
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Interstitial), loads + 1);

    // One frame is too short for the load that the close started, so this show finds nothing and
    // asks again: the first new request came from the close, the second from here.
    world.admob->ShowInterstitial(0.0f);  // still loading
    world.Frames(1);
    EXPECT_EQ(world.service->showing(), nullptr);
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Interstitial), loads + 2);
}

// Two queries in a row make two requests, even though the first is still on its way, so a caller
// that polls while nothing is loaded adds a request each time. Once the answer is true the count
// stands still.
TEST(AdAdaptersAdmob, AFalseRewardedAnswerStartsANewLoad) {
    AdWorld world;
    world.Frames(1);
    const std::size_t before = world.service->loadRequestCount(AdKind::Rewarded);
    EXPECT_FALSE(world.admob->IsRewardedVideoReady());
    EXPECT_FALSE(world.admob->IsRewardedVideoReady());
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Rewarded), before + 2);
    world.RunFor(0.25);
    EXPECT_TRUE(world.admob->IsRewardedVideoReady());
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Rewarded), before + 2);
}

TEST(AdAdaptersAdmob, TheRewardedShowWaitsInRealTimeWhileTheInterstitialAndBannerWaitForScaledTime) {
    AdWorld world;
    world.Frames(1);
    world.admob->RequestInterstitial();
    world.admob->RequestRewardedVideo();
    world.RunFor(0.5);
    // Time stops only after both adverts have loaded, so from here on nothing but the delays can
    // hold back a show.
    world.engine->clock().setTimeScale(0.0f);

    world.admob->ShowRewardedVideo(0.2f);
    // 12 frames are 0.1875 s, just short of the delay of 0.2 s; the 13th reaches 0.203125 s. The
    // video must appear in exactly that frame although scaled time has not moved.
    world.Frames(12);  // 0.1875 s of real time
    EXPECT_EQ(world.service->showing(), nullptr);
    world.Frames(1);
    ASSERT_NE(world.service->showing(), nullptr);
    EXPECT_EQ(world.service->showing()->kind, AdKind::Rewarded);
    world.service->end(AdEnding::Closed);
    world.Frames(1);

    world.admob->ShowInterstitial(0.2f);
    world.admob->LoadAndShowBanner(0.2f);
    // Three seconds of frames at scale 0 add nothing to a scaled wait of 0.2 s, so neither the
    // interstitial nor the banner request may come.
    world.Frames(3 * kFramesPerSecond);
    EXPECT_EQ(world.service->showing(), nullptr);
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Banner), 0u);

    world.engine->clock().setTimeScale(1.0f);
    // 16 frames at full scale bring both waits past 0.2 s. The interstitial was loaded and shows
    // at once, while the banner has only now made its first request.
    world.RunFor(0.25);
    ASSERT_NE(world.service->showing(), nullptr);
    EXPECT_EQ(world.service->showing()->kind, AdKind::Interstitial);
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Banner), 1u);
}

TEST(AdAdaptersAdmob, TheBannerIsMadeAfterItsDelayAndShowsItselfAtItsPositionOnceLoaded) {
    AdWorld world;
    // Set after the settings were applied and before the banner is made, as the view takes its
    // position when it is created.
    world.admob->bannerPosition = engine::ads::AdmobAdPosition::TopLeft;
    world.Frames(1);
    world.admob->LoadAndShowBanner(0.5f);
    // The delay is over, so the view exists, but its load has just begun. Nothing calls the
    // adapter again before the banner is visible, so showing has to follow from the load itself.
    world.RunFor(0.5);
    EXPECT_NE(world.admob->BannerView(), nullptr);
    EXPECT_FALSE(world.service->banner().visible);
    world.RunFor(0.25);
    ASSERT_TRUE(world.service->banner().visible);
    EXPECT_EQ(world.service->banner().anchor, engine::ads::BannerAnchor::TopLeft);
    EXPECT_EQ(world.service->banner().network, "ADMOB");
    world.admob->HideBanner();
    EXPECT_FALSE(world.service->banner().visible);
}

// --- VANTOR --------------------------------------------------------------------------------------------

TEST(AdAdaptersVantor, OnlyAFinishedRewardedPlacementReachesTheAdManager) {
    // Each ending gets a fresh world, because an ending that did pay would change the level's
    // state for the next one.
    for (AdEnding ending : {AdEnding::Skipped, AdEnding::Closed, AdEnding::Failed}) {
        SCOPED_TRACE(static_cast<int>(ending));
        AdWorld world;
        OpenRevive(world, RewardedAdType::VANTOR);
        WatchVideo(world);
        EXPECT_EQ(world.service->showing()->network, "VANTOR");
        EndAdvert(world, ending);
        world.Frames(2);
        // The offer is still open. Had the adapter passed on false, as the ADMOB one does, the
        // level would be in Ingame_GameOver.
        EXPECT_EQ(world.Ingame()->IngameState(), IngameState::Ingame_Revive) << "no result at all";
    }
    AdWorld world;
    OpenRevive(world, RewardedAdType::VANTOR);
    WatchVideo(world);
    EndAdvert(world, AdEnding::Finished);
    EXPECT_EQ(world.Ingame()->IngameState(), IngameState::Ingame_Playing);
    EXPECT_TRUE(world.Ingame()->IsRevived());
}

TEST(AdAdaptersVantor, AFinishedInterstitialPlacementReportsNothing) {
    AdWorld world;
    // The open offer serves as a detector: a finished interstitial taken for a rewarded video
    // would revive the player and move the state to Ingame_Playing.
    OpenRevive(world, RewardedAdType::VANTOR);
    ASSERT_TRUE(world.vantor->IsInterstitialReady());
    world.vantor->ShowInterstitial(0.2f);
    world.RunFor(0.25);
    ASSERT_NE(world.service->showing(), nullptr);
    // The ending is Finished here too, so only the placement can tell the adapter that no reward
    // is due.
    EXPECT_EQ(world.service->showing()->placement, "video");
    EndAdvert(world, AdEnding::Finished);
    world.Frames(2);
    EXPECT_EQ(world.Ingame()->IngameState(), IngameState::Ingame_Revive);
}

TEST(AdAdaptersVantor, ReadinessAsksThePlacementOfItsKind) {
    struct Case {
        engine::ads::VantorSdk::Placements dashboard;
        bool interstitial;
        bool rewarded;
    };
    // The first two offer just one of the adapter's default placements, so each readiness must
    // answer for its own kind. The third has both kinds under other names, and neither may be
    // found until the adapter's ids are changed.
    const std::vector<Case> cases = {
        {{{"video", AdKind::Interstitial}}, true, false},
        {{{"rewardedVideo", AdKind::Rewarded}}, false, true},
        {{{"inter", AdKind::Interstitial}, {"reward", AdKind::Rewarded}}, false, false}};
    for (const Case& c : cases) {
        AdWorld world;
        world.vantor->sdk =
            std::make_unique<engine::ads::VantorSdk>(world.service, c.dashboard);  // before start
        world.Frames(1);
        world.RunFor(0.25);
        EXPECT_EQ(world.vantor->IsInterstitialReady(), c.interstitial);
        EXPECT_EQ(world.vantor->IsRewardedVideoReady(), c.rewarded);
        // Changed while running, without a restart: the ids must be read at each query. Only the
        // third dashboard has these names, so the other two now answer false for both kinds, even
        // the one that was ready before.
        world.vantor->videoAdPlacementID = "inter";
        world.vantor->rewardedVideoAdPlacementID = "reward";
        EXPECT_EQ(world.vantor->IsInterstitialReady(), c.dashboard.count("inter") == 1);
        EXPECT_EQ(world.vantor->IsRewardedVideoReady(), c.dashboard.count("reward") == 1);
    }
}

TEST(AdAdaptersVantor, ABannerLoadedWithinTheDelayShowsRightAfterItWithoutALoadRequest) {
    AdWorld world;
    world.Frames(1);
    // This load is the test's own and accounts for the single request counted at the end; the
    // adapter must add none.
    world.vantor->sdk->banner().load("banner");  // the network had one ready
    world.vantor->ShowBanner(0.5f);
    // 31 frames are 0.484375 s, still within the delay; the 32nd completes 0.5 s and the banner
    // must show in that very frame.
    world.Frames(kFramesPerSecond / 2 - 1);
    EXPECT_FALSE(world.service->banner().visible);
    world.Frames(1);
    ASSERT_TRUE(world.service->banner().visible);
    EXPECT_EQ(world.service->banner().anchor, engine::ads::BannerAnchor::BottomCentre);
    EXPECT_EQ(world.service->banner().network, "VANTOR");
    // Long enough for four retries at five-second intervals, so a retry loop that went on after
    // the banner was shown would raise the count.
    world.RunFor(20.0);
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Banner), 1u);
    world.vantor->HideBanner(true);
    EXPECT_FALSE(world.service->banner().visible);
}

TEST(AdAdaptersVantor, ABannerThatNeverLoadsIsAskedForEveryFiveSecondsOfScaledTimeOnly) {
    engine::ads::AdSimulationConfig simulation = ad_test::QuickSimulation();
    simulation.bannerFillRate = 0.0f;
    AdWorld world(simulation);
    world.Frames(1);
    world.vantor->ShowBanner(0.5f);
    const auto requests = [&] { return world.service->loadRequestCount(AdKind::Banner); };

    // 64 * 11 / 2 is worked out from left to right, 704 / 2 = 352 frames or 5.5 s; grouping 11 / 2
    // first would cut it to 5 and give 320. After the delay the adapter waits five seconds before
    // its first request, so 351 frames see none and the 352nd sees one.
    world.Frames(kFramesPerSecond * 11 / 2 - 1);  // up to 5.5 s: the delay and almost five seconds
    EXPECT_EQ(requests(), 0u);
    world.Frames(1);
    EXPECT_EQ(requests(), 1u);
    world.Frames(kFramesPerSecond * 5);
    EXPECT_EQ(requests(), 2u);

    // Stopped right after a request, so the whole five-second wait still lies ahead. 20 s of
    // frames would hold four retries if the wait ran in real time.
    world.engine->clock().setTimeScale(0.0f);
    world.Frames(kFramesPerSecond * 20);
    EXPECT_EQ(requests(), 2u) << "no retries while time stands still";
    world.engine->clock().setTimeScale(1.0f);
    // The 320 frames at full scale are the complete wait, which brings exactly one more request;
    // the retries missed during the stop are not made up.
    world.Frames(kFramesPerSecond * 5);
    EXPECT_EQ(requests(), 3u);
    EXPECT_FALSE(world.service->banner().visible);
}
