// The ad orchestration on both adapters and the simulated networks: interstitial counters per rule,
// the order in which networks are asked, readiness choosing the network, the start-up banner and
// preloads, and the rewarded result paid on the next frame by scene and in-game state, exactly once.
#include "gameplay/IngameManager.h"
#include "online/AdManager.h"
#include "online/AdmobController.h"
#include "online/VantorAdController.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/base/Log.h"
#include "services/CoinManager.h"
#include "tests/AdFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using ad_test::AdWorld;
using engine::ads::AdEnding;
using engine::ads::AdKind;
using Tarnwick::IngameState;

namespace {

constexpr int kFramesPerSecond = 64;
// At 64 frames a second 0.2 s runs out during frame 13 (12.8 rounded up), so the 0.25 s waits in
// these tests, 16 frames long, leave a small margin after the delay.
constexpr float kShowDelay = 0.2f;

// VANTOR cannot run: its game identifier is malformed.
std::string VantorOffSettings() {
    // The search includes the quotes because the same seven digits also open the numbers inside
    // the ADMOB identifiers. Seven digits and two quotes make the 9 characters replaced.
    std::string settings = ad_test::ValidAdSettingsJson();
    settings.replace(settings.find("\"1234567\""), 9, "\"12345\"");
    return settings;
}

// Takes the count and networks first because each test varies those; the struct itself is filled
// in the order state, count, delay, networks.
InterstitialAdConfig Rule(int count, std::vector<InterstitialAdType> networks, float delay = kShowDelay,
                          IngameState state = IngameState::Ingame_GameOver) {
    return InterstitialAdConfig{state, count, delay, std::move(networks)};
}

// Raises the static event directly, so the ad manager hears a state change without a level being
// loaded, and no IngameManager changes its own state.
void Publish(IngameState state) {
    IngameManager::GameStateChanged.raise(state);
}

// The network of the interstitial that comes on screen within `seconds`, or "" when none does; it is
// then closed and its network given time to load the next one.
std::string InterstitialShownWithin(AdWorld& world, double seconds) {
    // Looks once, at the end of the wait, so the advert must still be on screen then. A showing
    // advert of another kind is closed too but reported as "". The call uses up `seconds` plus 0.5
    // s of scaled time, which counts towards delays still running from other rules.
    world.RunFor(seconds);
    const engine::ads::ShowingAdvert* showing = world.service->showing();
    const std::string network = showing && showing->kind == AdKind::Interstitial ? showing->network : "";
    if (showing) world.service->end(AdEnding::Closed);
    world.RunFor(0.5);
    return network;
}

// Starts the world and lets every network load its adverts.
void StartAndLoad(AdWorld& world) {
    // The first frame starts the components, which is when counters are set up and preloads
    // requested from the manager's lists. A test therefore fills those lists before calling this.
    // The 0.5 s after it is twice the quick simulation's load time.
    world.Frames(1);
    world.RunFor(0.5);
}

std::size_t RewardedSounds(AdWorld& world) {
    return fixtures::oneShots(*world.engine, "rewarded");
}

}  // namespace

// --- interstitials -------------------------------------------------------------------------------------

TEST(AdManagerInterstitials, ARuleFiresOnEveryNthOccurrenceOfItsStateAndOtherStatesLeaveItsCounterAlone) {
    // Each case pairs a rule's count with the occurrences, out of nine, that should show an
    // advert.
    const std::vector<std::pair<int, std::vector<int>>> cases = {{1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                                                 {3, {3, 6, 9}}};
    for (const auto& [count, expectedFirings] : cases) {
        SCOPED_TRACE(count);
        AdWorld world;
        world.ads->listShowInterstitialAdConfig = {Rule(count, {InterstitialAdType::ADMOB})};
        StartAndLoad(world);
        // Counters run downwards from the rule's count: with 3 they read 3, 2, 1, and the third
        // occurrence fires and puts 3 back.
        ASSERT_EQ(world.ads->ShowAdCounts(), std::vector<int>{count});
        std::vector<int> firings;
        for (int occurrence = 1; occurrence <= 9; ++occurrence) {
            // The counter is compared around the unrelated states on each round, so a stray
            // decrement is caught even where it would not yet cause a firing.
            const std::vector<int> before = world.ads->ShowAdCounts();
            for (IngameState other : {IngameState::Ingame_Playing, IngameState::Ingame_Revive,
                                      IngameState::Ingame_CompletedLevel}) {
                Publish(other);
            }
            EXPECT_EQ(world.ads->ShowAdCounts(), before);
            Publish(IngameState::Ingame_GameOver);
            if (InterstitialShownWithin(world, 0.25) == "ADMOB") firings.push_back(occurrence);
        }
        EXPECT_EQ(firings, expectedFirings);
    }
}

TEST(AdManagerInterstitials, AFiringWithoutAReadyNetworkStillResetsTheCounter) {
    engine::ads::AdSimulationConfig noInterstitials = ad_test::QuickSimulation();
    // With a fill rate of zero no interstitial load succeeds, so the rules fire with nothing to
    // show.
    noInterstitials.interstitialFillRate = 0.0f;
    AdWorld world(noInterstitials);
    world.ads->listShowInterstitialAdConfig = {
        Rule(3, {InterstitialAdType::VANTOR, InterstitialAdType::ADMOB}), Rule(2, {})};
    StartAndLoad(world);
    // Each pair holds both counters after one more game over. The first rule goes 3, 2, 1, back to
    // 3; the second goes 2, 1, back to 2, although it lists no network at all. On the sixth
    // occurrence both fire together and read {3, 2}.
    const std::vector<std::vector<int>> countsAfter = {{2, 1}, {1, 2}, {3, 1}, {2, 2}, {1, 1}, {3, 2}};
    for (const std::vector<int>& expected : countsAfter) {
        Publish(IngameState::Ingame_GameOver);
        EXPECT_EQ(world.ads->ShowAdCounts(), expected);
        EXPECT_EQ(InterstitialShownWithin(world, 0.25), "");
    }
}

TEST(AdManagerInterstitials, TwoRulesOnOneStateEachCountAndBothFireOnTheSameChange) {
    AdWorld world;
    world.ads->listShowInterstitialAdConfig = {Rule(1, {InterstitialAdType::VANTOR}, kShowDelay),
                                               Rule(2, {InterstitialAdType::ADMOB}, 1.0f)};
    StartAndLoad(world);
    Publish(IngameState::Ingame_GameOver);
    EXPECT_EQ(InterstitialShownWithin(world, 0.25), "VANTOR");
    // By the end of this wait 1.75 s have passed since the game over, well beyond the second
    // rule's 1 s delay, so an empty answer means that it did not fire, not that it is still
    // waiting.
    EXPECT_EQ(InterstitialShownWithin(world, 1.0), "") << "the second rule waits for its second game over";

    Publish(IngameState::Ingame_GameOver);
    EXPECT_EQ(world.ads->ShowAdCounts(), (std::vector<int>{1, 2}));
    EXPECT_EQ(InterstitialShownWithin(world, 0.25), "VANTOR");
    // Both delays began at the same game over. The call above used 0.25 s and then 0.5 s, so 0.75
    // s are gone and the ADMOB advert is due 0.25 s into this 0.5 s wait.
    EXPECT_EQ(InterstitialShownWithin(world, 0.5), "ADMOB");  // its 1 s delay ran meanwhile
}

TEST(AdManagerInterstitials, NetworksAreAskedInTheRulesOrderAndTheFirstReadyOneShows) {
    struct Case {
        std::vector<InterstitialAdType> order;
        bool vantorOn;
        std::string shown;
    };
    // The third case passes over a network that cannot run and takes the next in the list. The
    // fourth has no next entry, so nothing shows: a rule does not reach for a network that it does
    // not name.
    const std::vector<Case> cases = {
        {{InterstitialAdType::VANTOR, InterstitialAdType::ADMOB}, true, "VANTOR"},
        {{InterstitialAdType::ADMOB, InterstitialAdType::VANTOR}, true, "ADMOB"},
        {{InterstitialAdType::VANTOR, InterstitialAdType::ADMOB}, false, "ADMOB"},
        {{InterstitialAdType::VANTOR}, false, ""},
    };
    for (const Case& c : cases) {
        // Declared before the world, so the capture is in place while the world is built and is
        // still there when it is destroyed.
        engine::log::ScopedCapture quiet;
        AdWorld world(ad_test::QuickSimulation(),
                      c.vantorOn ? ad_test::ValidAdSettingsJson() : VantorOffSettings());
        world.ads->listShowInterstitialAdConfig = {Rule(1, c.order)};
        StartAndLoad(world);
        Publish(IngameState::Ingame_GameOver);
        EXPECT_EQ(InterstitialShownWithin(world, 0.25), c.shown);
    }
}

TEST(AdManagerInterstitials, AnEmptyRuleListNeverShowsOne) {
    AdWorld world;
    StartAndLoad(world);
    for (int i = 0; i < 5; ++i) {
        Publish(IngameState::Ingame_GameOver);
        EXPECT_EQ(InterstitialShownWithin(world, 0.25), "");
    }
    // There is one counter per rule, so without rules the list of counters is empty too.
    EXPECT_TRUE(world.ads->ShowAdCounts().empty());
}

// --- start-up ------------------------------------------------------------------------------------------

TEST(AdManagerStartUp, PreloadsOneAdmobInterstitialPerAdmobEntryAndOneVideoPerAdmobEntry) {
    engine::log::ScopedCapture quiet;
    // With VANTOR off, the load counts below come from ADMOB alone.
    AdWorld world(ad_test::QuickSimulation(), VantorOffSettings());
    world.ads->listShowInterstitialAdConfig = {
        Rule(3, {InterstitialAdType::ADMOB, InterstitialAdType::VANTOR}),
        Rule(2, {InterstitialAdType::ADMOB})};
    world.ads->listRewardedAdType = {RewardedAdType::ADMOB, RewardedAdType::VANTOR, RewardedAdType::ADMOB};
    world.Frames(1);
    EXPECT_EQ(world.ads->ShowAdCounts(), (std::vector<int>{3, 2}));
    // Loads are counted per entry, not per network: ADMOB stands in both interstitial rules and
    // twice in the rewarded list, which makes two requests of each kind. The VANTOR entries add
    // none.
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Interstitial), 2u);
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Rewarded), 2u);
    world.RunFor(0.25);
    EXPECT_TRUE(world.admob->IsInterstitialReady());
    EXPECT_TRUE(world.admob->IsRewardedVideoReady());
}

TEST(AdManagerStartUp, TheBannerComesFromTheChosenNetworkAfterItsDelayAndNoneShowsNoBanner) {
    struct Case {
        BannerAdType type;
        double visibleAfter;  // seconds; 0: never
        std::string network;
    };
    // ADMOB: 0.5 s delay, then 0.25 s load. VANTOR: 0.5 s delay, first load 5 s later, 0.25 s load.
    const std::vector<Case> cases = {{BannerAdType::NONE, 0.0, ""},
                                     {BannerAdType::ADMOB, 0.75, "ADMOB"},
                                     {BannerAdType::VANTOR, 5.75, "VANTOR"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        AdWorld world;
        world.ads->bannerAdType = c.type;
        world.Frames(1);
        if (c.visibleAfter > 0) {
            // Looks just before the banner is due and again just after, so one that is early fails
            // as well as one that is late. RunFor works in whole frames: for ADMOB 0.65 s takes 42
            // and 0.1 s takes 7, so the second look comes after 49 frames, about 0.77 s, with the
            // banner due at 0.75 s.
            world.RunFor(c.visibleAfter - 0.1);
            EXPECT_FALSE(world.service->banner().visible);
            world.RunFor(0.1);
            ASSERT_TRUE(world.service->banner().visible);
            EXPECT_EQ(world.service->banner().network, c.network);
        }
        world.RunFor(12.0);
        EXPECT_EQ(world.service->banner().visible, c.visibleAfter > 0) << "the banner is never hidden again";
        // One load request in all, even after 12 more seconds: the banner on screen is not fetched
        // again, and NONE asks for nothing.
        EXPECT_EQ(world.service->loadRequestCount(AdKind::Banner), c.visibleAfter > 0 ? 1u : 0u);
    }
}

// --- rewarded readiness and show -----------------------------------------------------------------------

TEST(AdManagerRewarded, TheFirstReadyNetworkInTheListIsChosenAndShown) {
    struct Case {
        std::vector<RewardedAdType> order;
        bool vantorOn;
        RewardedAdType chosen;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {{RewardedAdType::VANTOR, RewardedAdType::ADMOB}, true, RewardedAdType::VANTOR, "VANTOR"},
        {{RewardedAdType::ADMOB, RewardedAdType::VANTOR}, true, RewardedAdType::ADMOB, "ADMOB"},
        {{RewardedAdType::VANTOR, RewardedAdType::ADMOB}, false, RewardedAdType::ADMOB, "ADMOB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        engine::log::ScopedCapture quiet;
        AdWorld world(ad_test::QuickSimulation(),
                      c.vantorOn ? ad_test::ValidAdSettingsJson() : VantorOffSettings());
        world.ads->listRewardedAdType = c.order;
        StartAndLoad(world);
        // The question also makes the choice: a yes records the network that ReadyAdType reports
        // and that the show then uses. Callers must ask before they show.
        ASSERT_TRUE(world.ads->IsRewardedVideoAdReady());
        EXPECT_EQ(world.ads->ReadyAdType(), c.chosen);
        world.ads->ShowRewardedVideoAd();
        // 0.2 s less one frame rounds up to 12 frames, or 0.1875 s, still inside the delay. The
        // two frames that follow reach 0.21875 s, just past it, so the pair of checks pins the
        // delay to within two frames.
        world.RunFor(kShowDelay - 1.0 / kFramesPerSecond);
        EXPECT_EQ(world.service->showing(), nullptr) << "the show waits its delay";
        world.RunFor(2.0 / kFramesPerSecond);
        ASSERT_NE(world.service->showing(), nullptr);
        EXPECT_EQ(world.service->showing()->kind, AdKind::Rewarded);
        EXPECT_EQ(world.service->showing()->network, c.shown);
    }
}

TEST(AdManagerRewarded, ANoAnswerLeavesTheChoiceAsItWas) {
    engine::log::ScopedCapture quiet;
    AdWorld world(ad_test::QuickSimulation(), VantorOffSettings());
    world.ads->listRewardedAdType = {RewardedAdType::VANTOR, RewardedAdType::ADMOB};
    StartAndLoad(world);
    ASSERT_TRUE(world.ads->IsRewardedVideoAdReady());
    world.ads->ShowRewardedVideoAd();
    world.RunFor(0.25);
    ASSERT_NE(world.service->showing(), nullptr);
    EXPECT_FALSE(world.ads->IsRewardedVideoAdReady()) << "the only video is on screen";
    // ADMOB is not the starting value of the choice, which is VANTOR, so this tells a choice left
    // alone from one that was reset by the failed question.
    EXPECT_EQ(world.ads->ReadyAdType(), RewardedAdType::ADMOB);
}

TEST(AdManagerRewarded, AnEmptyListIsNeverReadyAndAsksNoNetwork) {
    AdWorld world;
    StartAndLoad(world);
    // Taken after start-up, so the comparison sees only loads caused by the question itself.
    const std::size_t loads = world.service->loadRequestCount(AdKind::Rewarded);
    EXPECT_FALSE(world.ads->IsRewardedVideoAdReady());
    // VANTOR here is just the value the manager starts with; no network was chosen.
    EXPECT_EQ(world.ads->ReadyAdType(), RewardedAdType::VANTOR);
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Rewarded), loads);
}

TEST(AdManagerRewarded, AskingTheAdmobNetworkStartsANewLoadOnEachNoButOnlyWhenItIsAsked) {
    {
        // The inner scope destroys this world before the next is built, since only one may hold
        // the registry.
        AdWorld world;
        world.ads->listRewardedAdType = {RewardedAdType::VANTOR, RewardedAdType::ADMOB};
        StartAndLoad(world);
        const std::size_t loads = world.service->loadRequestCount(AdKind::Rewarded);
        EXPECT_TRUE(world.ads->IsRewardedVideoAdReady());
        EXPECT_EQ(world.service->loadRequestCount(AdKind::Rewarded), loads) << "VANTOR answered first";
    }
    engine::log::ScopedCapture quiet;
    AdWorld world(ad_test::QuickSimulation(), VantorOffSettings());
    world.ads->listRewardedAdType = {RewardedAdType::VANTOR, RewardedAdType::ADMOB};
    world.Frames(1);  // the preload is on its way
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Rewarded), 1u);
    EXPECT_FALSE(world.ads->IsRewardedVideoAdReady());
    EXPECT_FALSE(world.ads->IsRewardedVideoAdReady());
    // One preload and one new request for each of the two refusals make three. Asking repeatedly
    // while a video is loading therefore adds requests.
    EXPECT_EQ(world.service->loadRequestCount(AdKind::Rewarded), 3u);
    world.RunFor(0.25);
    EXPECT_TRUE(world.ads->IsRewardedVideoAdReady());
}

// --- rewarded result -----------------------------------------------------------------------------------

TEST(AdManagerResult, IsHandledOnTheNextFrameAndExactlyOnceWhateverArrivedBetween) {
    AdWorld world;
    world.Load("Home");
    // Both calls come before a frame, so neither is handled yet. If the first result were the one
    // kept, no coins would arrive and the last check would fail.
    world.ads->OnRewardedVideoClosed(false);
    world.ads->OnRewardedVideoClosed(true);  // a second close before the frame: its result counts, once
    EXPECT_EQ(RewardedSounds(world), 0u);
    world.Frames(1);
    EXPECT_EQ(RewardedSounds(world), 1u);
    // The sound belongs to the frame that handles the result, while coins are still to come after
    // it, so this total can be compared with the later one.
    const int total = world.TotalCoins();
    world.RunFor(2.0);
    EXPECT_EQ(RewardedSounds(world), 1u);
    EXPECT_GT(world.TotalCoins(), total);
}

TEST(AdManagerResult, OnTheHomeScreenAFinishedVideoGivesAMultipleOfFiveFromTheGiftRange) {
    AdWorld world;
    world.Load("Home");
    std::set<int> gifts;
    // Only ten gifts are possible, 100 to 145 in steps of five. Forty draws make it very unlikely
    // that three or fewer different ones turn up, as a fixed gift would.
    for (int i = 0; i < 40; ++i) {
        const int before = world.TotalCoins();
        world.ads->OnRewardedVideoClosed(true);
        world.RunFor(1.0);
        gifts.insert(world.TotalCoins() - before);
    }
    for (int gift : gifts) {
        EXPECT_EQ(gift % 5, 0) << gift;
        EXPECT_GE(gift, 100);
        EXPECT_LE(gift, 145);
    }
    EXPECT_GT(gifts.size(), 3u) << "the gift is drawn";

    // The limits are read when a result is paid, so they can be changed between videos. A draw of
    // 103 or 104 is rounded down to a multiple of five and gives 100, which is below the minimum
    // set here.
    world.ads->minRewardedCoins = 103;
    world.ads->maxRewardedCoins = 104;
    const int before = world.TotalCoins();
    world.ads->OnRewardedVideoClosed(true);
    world.RunFor(1.0);
    EXPECT_EQ(world.TotalCoins() - before, 100);
}

TEST(AdManagerResult, InALevelTheResultIsRoutedByTheInGameState) {
    // `bulletsAfter` also stands for the revived flag: above zero means that the level was
    // revived.
    struct Case {
        std::string name;
        void (*enter)(IngameManager&);
        bool finished;
        IngameState stateAfter;
        int collectedAfter;  // from 7
        int bulletsAfter;
    };
    const auto revive = [](IngameManager& m) { m.Revive(); };
    const auto lose = [](IngameManager& m) { m.GameOver(); };
    const auto win = [](IngameManager& m) { m.CompletedLevel(); };
    // Does nothing because a freshly loaded level is already in the playing state.
    const auto play = [](IngameManager&) {};
    // A finished video means something different in each state. During the revive offer it
    // continues the level and leaves the 7 coins alone; in the other states it doubles them to 14.
    // Closing early turns a pending revive into a loss and otherwise has no effect.
    const std::vector<Case> cases = {
        {"revive, finished: continue", revive, true, IngameState::Ingame_Playing, 7, 5},
        {"revive, closed early: lost", revive, false, IngameState::Ingame_GameOver, 7, 0},
        {"lost, finished: doubled", lose, true, IngameState::Ingame_GameOver, 14, 0},
        {"won, finished: doubled", win, true, IngameState::Ingame_CompletedLevel, 14, 0},
        {"lost, closed early: nothing", lose, false, IngameState::Ingame_GameOver, 7, 0},
        {"playing, finished: doubled", play, true, IngameState::Ingame_Playing, 14, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdWorld world;
        world.Load("Ingame");
        IngameManager& level = *world.Ingame();
        world.registry.coins->SetCollectedCoins(7);
        c.enter(level);
        world.ads->OnRewardedVideoClosed(c.finished);
        // State and bullets change on the frame that handles the result, so one frame is enough
        // for them. The coins are checked only after a further second because they are paid with a
        // delay.
        world.Frames(1);
        EXPECT_EQ(level.IngameState(), c.stateAfter);
        EXPECT_EQ(level.IsRevived(), c.bulletsAfter > 0);
        EXPECT_EQ(level.TotalBullet(), c.bulletsAfter);
        world.RunFor(1.0);
        EXPECT_EQ(world.registry.coins->CollectedCoins(), c.collectedAfter);
    }
}

TEST(AdManagerResult, OutsideHomeAndALevelAResultChangesNothing) {
    for (bool finished : {true, false}) {
        AdWorld world;
        world.Load("Character");
        const int total = world.TotalCoins();
        world.registry.coins->SetCollectedCoins(7);
        world.ads->OnRewardedVideoClosed(finished);
        world.RunFor(1.0);
        EXPECT_EQ(world.TotalCoins(), total);
        EXPECT_EQ(world.registry.coins->CollectedCoins(), 7);
        EXPECT_EQ(RewardedSounds(world), 0u);
    }
    // The home screen would pay for a finished video, so here it is the early close alone that
    // keeps the coins unchanged.
    AdWorld home;
    home.Load("Home");
    const int total = home.TotalCoins();
    home.ads->OnRewardedVideoClosed(false);
    home.RunFor(1.0);
    EXPECT_EQ(home.TotalCoins(), total);
}

TEST(AdManagerResult, TheReviveFlowRunsThroughTheNetworkAndThePauseUnderTheVideo) {
    engine::ads::AdSimulationConfig phone = ad_test::QuickSimulation();
    phone.pauseGameWhileShowing = true;
    phone.videoSeconds = 30.0f;  // far longer than the revive offer
    AdWorld world(phone);
    // Set before Load, whose frames are this world's first, so that the ADMOB preload is
    // requested.
    world.ads->listRewardedAdType = {RewardedAdType::ADMOB};
    world.Load("Ingame");
    world.RunFor(0.5);
    IngameManager& level = *world.Ingame();
    level.Revive();
    ASSERT_TRUE(world.ads->IsRewardedVideoAdReady());
    world.ads->ShowRewardedVideoAd();
    // Frames, not RunFor, from here on: RunFor waits for scaled time, which stands still while the
    // video is showing. These 16 frames outlast the show delay.
    world.Frames(kFramesPerSecond / 4);
    ASSERT_NE(world.service->showing(), nullptr);
    const double scaled = world.engine->clock().time();
    // Together with the frames already shown, 1920 frames cover the whole 30 s video.
    world.Frames(kFramesPerSecond * 30);  // the video ends by itself, finished
    EXPECT_EQ(world.service->showing(), nullptr);
    world.Frames(2);
    // Some 1920 frames went by, but fewer than 7 of them, 0.1 s, may count as game time. Had the
    // clock kept running, the revive offer would have ended before the video did.
    EXPECT_LT(world.engine->clock().time() - scaled, 0.1) << "the game stood still under the video";
    EXPECT_EQ(level.IngameState(), IngameState::Ingame_Playing);
    EXPECT_EQ(level.TotalBullet(), level.extraBulletAfterWatchingAd);
}
