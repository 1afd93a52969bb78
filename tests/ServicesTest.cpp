// The long-lived services: the coin counts and their animated changes (exact ends, every step stored,
// overlapping counts and program ends that lose nothing), the single registry, and sound with its
// persisted switches and music volume ramps.
#include "collection/CharacterContainer.h"
#include "data/PreferenceKey.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/storage/PreferenceStore.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "tests/RegistryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using fixtures::kFrame;
using Tarnwick::CoinManager;
using Tarnwick::RewardCoinManager;
using Tarnwick::ServicesManager;

namespace {

// The first key holds the total as counted so far, the second the net change that was requested
// but not yet counted. While counts run, the sum of both is the true number of coins.
constexpr const char* kTotal = CoinManager::PPK_TOTALCOINS;
constexpr const char* kPending = RewardCoinManager::PPK_PENDINGCOINS;

int storedTotal(engine::Engine& engine) {
    // An absent key reads as -999999, so a total that was never stored cannot pass for a stored 0.
    return engine.preferences().getInt(kTotal, -999999);
}

// The values an ease-out count from `start` to `end` writes, one per frame of kFrame.
std::vector<int> easeOutSteps(int start, int end) {
    // The expected list is compared for equality, so it repeats the float arithmetic in full:
    // elapsed time is summed frame by frame, and the cast to int cuts the fraction off. Halfway
    // through, fraction 0.5 gives 0.5 * 1.5 = 0.75, so a count from 50 to 150 writes 125 there.
    std::vector<int> steps;
    float elapsed = 0.0f;
    while (elapsed < 0.5f) {
        elapsed += kFrame;
        // The summed frames may pass 0.5 s by a little; the cap at 1 makes the last step land on
        // the end instead of beyond it.
        const float fraction = std::min(elapsed / 0.5f, 1.0f);
        const float eased = fraction * (2.0f - fraction);
        steps.push_back(
            static_cast<int>(static_cast<float>(start) + (static_cast<float>(end) - start) * eased));
    }
    return steps;
}

// Every frame's stored total, for `frames` frames.
std::vector<int> recordTotals(engine::Engine& engine, int frames) {
    // The total is read after the frame has run, so element i is what frame i left in the store,
    // counting from 0.
    std::vector<int> totals;
    for (int i = 0; i < frames; ++i) {
        engine.runFrame(kFrame);
        totals.push_back(storedTotal(engine));
    }
    return totals;
}

// The order of the members matters: the registry is built from the engine, so the engine must be
// declared first, and it is then destroyed last. The empty structs below only give the tests suite
// names of their own.
struct RegistryTest : ::testing::Test {
    engine::StandardEngine engine;
    fixtures::Registry registry = fixtures::buildRegistry(engine);
};
struct CoinCounts : RegistryTest {};
struct RewardCoinCounts : RegistryTest {};
struct SoundService : RegistryTest {};

}  // namespace

// --- CoinManager -----------------------------------------------------------------------------------------

TEST(CoinTotal, TotalReadsInitialCoinsUntilTheFirstChangeIsStored) {
    engine::StandardEngine engine;
    fixtures::Registry registry = fixtures::buildRegistry(engine, 250);
    // The default of 250 is shown without being written. The first change starts from it, 250 + 5
    // = 255, and that sum is what gets stored.
    EXPECT_EQ(registry.coins->TotalCoins(), 250);
    EXPECT_FALSE(engine.preferences().hasKey(kTotal));
    registry.coins->AddTotalCoins(5);
    EXPECT_EQ(engine.preferences().getInt(kTotal), 255);
    registry.coins->initialCoins = 0;
    EXPECT_EQ(registry.coins->TotalCoins(), 255) << "once stored, the default no longer matters";
}

TEST_F(CoinCounts, TheTotalStaysWithinZeroAndTheIntRangeAndCollectedCoinsStayInMemory) {
    CoinManager& coins = *registry.coins;
    coins.SetTotalCoins(100);
    // 100 - 300 would be -200 and stops at 0. Adding a negative amount next meets the same lower
    // edge.
    coins.RemoveTotalCoins(300);
    EXPECT_EQ(storedTotal(engine), 0) << "removing more than there is leaves 0";
    coins.AddTotalCoins(-5);
    EXPECT_EQ(storedTotal(engine), 0);
    coins.AddTotalCoins(std::numeric_limits<int>::max() - 200);
    EXPECT_EQ(storedTotal(engine), std::numeric_limits<int>::max() - 200);
    // The total is 200 short of the largest int here, so adding 1000 passes it by 800. A plain int
    // addition would overflow, which is undefined behaviour in C++.
    coins.AddTotalCoins(1000);
    EXPECT_EQ(storedTotal(engine), std::numeric_limits<int>::max())
        << "a sum past the range stops at its edge";

    // Collected coins have no lower edge, unlike the total: 0 + 3 - 5 stays -2.
    coins.AddCollectedCoins(3);
    coins.RemoveCollectedCoins(5);
    EXPECT_EQ(coins.CollectedCoins(), -2);
    coins.SetCollectedCoins(12);
    EXPECT_EQ(coins.CollectedCoins(), 12);
    coins.ResetCollectedCoins();
    EXPECT_EQ(coins.CollectedCoins(), 0);

    // The claimed mark belongs to one level's coins. Adding coins keeps it, because a doubling may
    // still be counting after the claim; resetting or setting the count clears it, even when the
    // count is set to 0.
    EXPECT_FALSE(coins.CollectedCoinsClaimed());
    coins.MarkCollectedCoinsClaimed();
    coins.AddCollectedCoins(4);  // a doubling still counting after the claim
    EXPECT_TRUE(coins.CollectedCoinsClaimed());
    coins.ResetCollectedCoins();
    EXPECT_FALSE(coins.CollectedCoinsClaimed()) << "a new level counts anew";
    coins.MarkCollectedCoinsClaimed();
    coins.SetCollectedCoins(0);
    EXPECT_FALSE(coins.CollectedCoinsClaimed());
}

// --- RewardCoinManager ------------------------------------------------------------------------------------

TEST(RewardCoinCount, ARewardPlaysAtOnceThenStoresEveryEaseOutStepAndEndsExactly) {
    auto table = std::make_shared<engine::MemoryPreferenceStore>();
    engine::StandardEngine engine(fixtures::sharedStoreBackends(table));
    // The cast holds because the engine was given the backends of sharedStoreBackends. This store
    // counts the writes of each key, while `table` lets the test read the same values directly.
    auto& store = static_cast<fixtures::SharedStore&>(engine.preferences());
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    registry.coins->SetTotalCoins(50);
    engine.runFrame(kFrame);

    registry.reward->RewardTotalCoins(100, 0.2f);
    EXPECT_EQ(fixtures::oneShots(engine, "rewarded"), 1u) << "the clip plays with the request";
    // Taken after the request, so the write made by SetTotalCoins(50) is not counted among the
    // steps.
    const int writesBefore = store.writesOf(kTotal);

    const std::vector<int> totals = recordTotals(engine, 60);
    const std::vector<int> expected = easeOutSteps(50, 150);
    // The delay of 0.2 s ends in the twelfth recorded frame, and that same frame already writes
    // the first step. Elements 0 to 10 therefore still hold 50, and step i is found at element 11
    // + i.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(totals[i], 50) << "frame " << i << " is still within the delay";
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(totals[11 + i], expected[i]) << "step " << i;
    EXPECT_EQ(totals.back(), 150);
    EXPECT_EQ(store.writesOf(kTotal) - writesBefore, static_cast<int>(expected.size()))
        << "one store per step";
    EXPECT_EQ(table->getInt(kPending, 0), 0);
}

// A total below 0 can only come from a save edited by hand: it is shown, compared and changed as 0.
TEST_F(CoinCounts, ATotalStoredBelowZeroCountsAsZero) {
    CoinManager& coins = *registry.coins;
    struct Case {
        int stored;
        int change;
        int shown;
        int after;
    };
    // In the first case -500 counts as 0, so adding 20 gives 20 and not -480. The smallest int
    // with a change of 0 shows that even an empty change replaces the negative value by 0. The
    // last case is an ordinary total, 7 + 3 = 10, which must not be touched by the rule.
    for (const Case c : {Case{-500, 20, 0, 20}, Case{std::numeric_limits<int>::min(), 0, 0, 0},
                         Case{-1, -10, 0, 0}, Case{7, 3, 7, 10}}) {
        SCOPED_TRACE(c.stored);
        // Written straight to the preferences, because CoinManager itself stops at 0 and could not
        // produce such a total.
        engine.preferences().setInt(kTotal, c.stored);
        EXPECT_EQ(coins.TotalCoins(), c.shown);
        coins.AddTotalCoins(c.change);
        EXPECT_EQ(storedTotal(engine), c.after);
    }
    engine.preferences().setInt(kTotal, -500);
    registry.reward->RewardTotalCoins(20, 0.2f);
    fixtures::runFor(engine, 1.0);
    EXPECT_EQ(storedTotal(engine), 20) << "a reward counts up from 0";
    EXPECT_EQ(engine.preferences().getInt(kPending, 0), 0);
}

TEST_F(RewardCoinCounts, RemovalsCountDownToExactlyTheirEnd) {
    struct Case {
        int total;
        int price;
        int end;
    };
    // The second case asks for more than there is and ends at 0. The third ends at 16777217, which
    // is 2^24 + 1, the first whole number a float cannot hold; a count that took its last value
    // from the float easing would miss it by one.
    for (const Case c : {Case{1000, 300, 700}, Case{100, 300, 0}, Case{16777219, 2, 16777217}}) {
        registry.coins->SetTotalCoins(c.total);
        // The delay comes first and the amount second here, the reverse of RewardTotalCoins.
        registry.reward->RemoveTotalCoins(0.2f, c.price);
        fixtures::runFor(engine, 0.1);
        EXPECT_EQ(storedTotal(engine), c.total) << "nothing moves during the delay";
        // Together with the 0.1 s above this makes 0.8 s, which is past the 0.2 s delay and the
        // 0.5 s count.
        fixtures::runFor(engine, 0.7);
        EXPECT_EQ(storedTotal(engine), c.end) << "from " << c.total;
    }
    EXPECT_EQ(fixtures::oneShots(engine, "rewarded"), 0u) << "removals play nothing";
}

TEST(RewardCoinCount, AZeroRewardStillPlaysAndStoresTheUnchangedTotalEveryStep) {
    auto table = std::make_shared<engine::MemoryPreferenceStore>();
    engine::StandardEngine engine(fixtures::sharedStoreBackends(table));
    auto& store = static_cast<fixtures::SharedStore&>(engine.preferences());
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    registry.coins->SetTotalCoins(40);
    registry.reward->RewardTotalCoins(0, 0.0f);
    const int writesBefore = store.writesOf(kTotal);
    const std::vector<int> totals = recordTotals(engine, 40);
    EXPECT_EQ(fixtures::oneShots(engine, "rewarded"), 1u);
    EXPECT_TRUE(std::all_of(totals.begin(), totals.end(), [](int total) { return total == 40; }));
    // Easing from 40 to 40 yields nothing but 40, so only the length of the list matters: an
    // unchanged total is still written once per step.
    EXPECT_EQ(store.writesOf(kTotal) - writesBefore, static_cast<int>(easeOutSteps(40, 40).size()));
}

TEST_F(RewardCoinCounts, ACountStartsFromTheValueAtTheEndOfItsDelay) {
    registry.coins->SetTotalCoins(50);
    registry.reward->RewardTotalCoins(100, 0.2f);
    fixtures::runFor(engine, 0.1);
    // Changed during the delay, before the count has taken its start. It must run from 80 to 180;
    // a start remembered at the request would end at 150 and lose the 30 coins added in between.
    registry.coins->SetTotalCoins(80);
    fixtures::runFor(engine, 0.2);
    EXPECT_GT(storedTotal(engine), 80);
    fixtures::runFor(engine, 0.5);
    EXPECT_EQ(storedTotal(engine), 180);
}

TEST_F(RewardCoinCounts, OverlappingCountsOnOneCounterKeepEveryChange) {
    registry.coins->SetTotalCoins(50);
    // The first count runs from about 0.2 s to 0.7 s, the second from 0.3 s to 0.8 s, and the
    // removal, asked for at 0.2 s with a delay of 0.1 s, also from 0.3 s to 0.8 s. The end must be
    // 50 + 100 + 100 - 30 = 220. Counts that each wrote their own absolute value would overwrite
    // one another and lose changes.
    registry.reward->RewardTotalCoins(100, 0.2f);
    fixtures::runFor(engine, 0.1);
    registry.reward->RewardTotalCoins(100, 0.2f);  // counts from 0.3 s, while the first one runs
    fixtures::runFor(engine, 0.1);
    registry.reward->RemoveTotalCoins(0.1f, 30);
    fixtures::runFor(engine, 1.0);
    EXPECT_EQ(storedTotal(engine), 220);

    // The counter kept in memory follows the same rule: 20 + 20 + 20 = 60, with the second reward
    // starting while the first is due to begin.
    registry.coins->SetCollectedCoins(20);
    registry.reward->RewardCollectedCoins(20, 0.2f);
    fixtures::runFor(engine, 0.2);
    registry.reward->RewardCollectedCoins(20, 0.0f);
    fixtures::runFor(engine, 1.0);
    EXPECT_EQ(registry.coins->CollectedCoins(), 60);
    EXPECT_EQ(engine.preferences().getInt(kPending, 0), 0);
}

TEST_F(RewardCoinCounts, TheFinalTotalHoldsEveryRequestedChangeFromTheMomentOfTheRequest) {
    registry.coins->SetTotalCoins(1000);
    registry.reward->RemoveTotalCoins(0.2f, 300);
    EXPECT_EQ(registry.coins->TotalCoins(), 1000) << "the count has not begun";
    // The final total includes changes whose delay is still running, 1000 - 300 = 700, while
    // TotalCoins shows only what has been counted.
    EXPECT_EQ(registry.reward->FinalTotalCoins(), 700);
    fixtures::runFor(engine, 0.3);
    registry.reward->RewardTotalCoins(50, 0.2f);
    registry.coins->AddTotalCoins(5);  // an immediate change counts too
    // About 0.1 s of the 0.5 s count has run: fraction 0.2 eases to 0.36, so some 108 of the 300
    // coins are gone and the total, with the 5 added, is near 897. The final total is already 1000
    // - 300 + 50 + 5 = 755.
    EXPECT_GT(registry.coins->TotalCoins(), 755) << "halfway through the first count";
    EXPECT_EQ(registry.reward->FinalTotalCoins(), 755);
    fixtures::runFor(engine, 1.0);
    EXPECT_EQ(registry.coins->TotalCoins(), 755);
    EXPECT_EQ(registry.reward->FinalTotalCoins(), 755);
}

TEST_F(RewardCoinCounts, RemovingCollectedCoinsCountsThemDownToZero) {
    registry.coins->SetCollectedCoins(30);
    registry.reward->RemoveCollectedCoins(0.2f);
    registry.coins->AddCollectedCoins(10);  // the end is 0 whatever the count is when it begins
    // The count has run for about 0.05 s, a fraction of 0.1 that eases to 0.19, so roughly 32 of
    // the 40 coins are left. The bounds are kept wide so that a frame more or less does not
    // matter.
    fixtures::runFor(engine, 0.25);
    const int midway = registry.coins->CollectedCoins();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 40);
    fixtures::runFor(engine, 0.5);
    EXPECT_EQ(registry.coins->CollectedCoins(), 0);
    EXPECT_EQ(fixtures::oneShots(engine, "rewarded"), 0u);
}

// What a store holds at one moment: all that a program killed then leaves behind.
std::shared_ptr<engine::MemoryPreferenceStore> snapshotOf(const engine::MemoryPreferenceStore& store) {
    // The copy must be a separate store, since the original goes on changing after the snapshot. A
    // value that is not an int is taken to be a string; std::get would throw for any other type.
    auto copy = std::make_shared<engine::MemoryPreferenceStore>();
    store.forEachEntry([&](std::string_view key, const engine::PreferenceValue& value) {
        if (const auto* number = std::get_if<std::int32_t>(&value))
            copy->setInt(key, *number);
        else
            copy->setString(key, std::get<std::string>(value));
    });
    return copy;
}

TEST(RewardCoinCount, AProgramThatEndsDuringCountsLosesNoCoin) {
    auto table = std::make_shared<engine::MemoryPreferenceStore>();
    std::shared_ptr<engine::MemoryPreferenceStore> killed;  // what the store held when the program died
    {
        engine::StandardEngine engine(fixtures::sharedStoreBackends(table));
        fixtures::Registry registry = fixtures::buildRegistry(engine);
        registry.coins->SetTotalCoins(50);
        registry.reward->RewardTotalCoins(100, 0.2f);
        fixtures::runFor(engine, 0.1);
        // Both requests together change the total by 100 - 30 = 70. Until the first count begins
        // the store holds 50 counted and 70 pending, and each step moves coins from one key to the
        // other without changing the sum of 120.
        registry.reward->RemoveTotalCoins(0.2f, 30);
        for (int frame = 0; frame < 20; ++frame) {
            engine.runFrame(kFrame);
            // What the store holds, counted and not yet counted, is always the whole change.
            EXPECT_EQ(table->getInt(kTotal) + table->getInt(kPending), 120) << "frame " << frame;
        }
        ASSERT_NE(table->getInt(kTotal), 120) << "the program must end in the middle of the counts";
        // Copied before the scope closes. The destructors of the registry and the engine still run
        // after this line, and whatever they write into `table` must not reach the copy, because a
        // killed program would not have run them.
        killed = snapshotOf(*table);
    }
    table = killed;

    engine::StandardEngine nextRun(fixtures::sharedStoreBackends(table));
    fixtures::Registry registry = fixtures::buildRegistry(nextRun);
    // No frame has run yet: building the registry is enough to add the pending coins to the total
    // and to set the pending key back to 0. If that key kept its value, the next start would add
    // the same coins again.
    EXPECT_EQ(registry.coins->TotalCoins(), 120);
    EXPECT_EQ(table->getInt(kPending), 0);

    engine::StandardEngine runAfter(fixtures::sharedStoreBackends(table));
    fixtures::buildRegistry(runAfter);
    EXPECT_EQ(table->getInt(kTotal), 120) << "settled once, never again";
}

TEST_F(RewardCoinCounts, DisablingTheCountsAppliesWhatTheyHadLeftAtOnce) {
    registry.coins->SetTotalCoins(50);
    registry.coins->SetCollectedCoins(10);
    registry.reward->RewardTotalCoins(100, 0.2f);
    registry.reward->RewardCollectedCoins(10, 0.0f);
    fixtures::runFor(engine, 0.25);
    // Both counts are in the middle here, the total since about 0.2 s and the collected coins
    // since the request. Disabling must add the rest in the same call, giving 50 + 100 and 10 +
    // 10.
    registry.reward->setEnabled(false);
    EXPECT_EQ(storedTotal(engine), 150);
    EXPECT_EQ(registry.coins->CollectedCoins(), 20);
    // Another second shows that the counts have really ended: nothing is added on top of the rest
    // already applied.
    fixtures::runFor(engine, 1.0);
    EXPECT_EQ(storedTotal(engine), 150);
    EXPECT_EQ(engine.preferences().getInt(kPending, 0), 0);
}

TEST_F(RewardCoinCounts, ACountKeepsRunningAcrossASceneChange) {
    engine.scenes().registerScene("Next", [](engine::Engine& e) { e.world().createObject("Thing"); });
    registry.coins->SetTotalCoins(10);
    registry.reward->RewardTotalCoins(20, 0.1f);
    fixtures::runFor(engine, 0.2);
    // At 0.2 s the delay of 0.1 s is over and the count is under way, so the scene changes in the
    // middle of it. The remaining 0.6 s are enough to reach 10 + 20 = 30.
    ASSERT_TRUE(engine.scenes().loadScene("Next"));
    fixtures::runFor(engine, 0.6);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Next");
    EXPECT_EQ(storedTotal(engine), 30);
}

TEST_F(RewardCoinCounts, ASecondRegistryIsGoneBeforeItsServicesRun) {
    registry.coins->SetTotalCoins(10);
    registry.reward->RewardTotalCoins(20, 0.1f);
    fixtures::runFor(engine, 0.2);

    // The first count is unfinished, so the store still holds pending coins. A starting registry
    // adds those to the total, so a duplicate that got as far as starting its services would pay
    // them a second time and the end would be above 30.
    fixtures::Registry copy = fixtures::buildRegistry(engine, 999);
    EXPECT_TRUE(copy.object->isDestroyed());
    EXPECT_EQ(ServicesManager::Instance(), registry.services);
    fixtures::runFor(engine, 0.6);
    EXPECT_EQ(storedTotal(engine), 30) << "the first registry's count ran on untouched";
}

// --- SoundManager -----------------------------------------------------------------------------------------

TEST_F(SoundService, FreshInstallStoresBothSwitchesOn) {
    engine.runFrame(kFrame);
    // The fallback of -1 tells a switch that was never written from one stored as 0 or 1.
    EXPECT_EQ(engine.preferences().getInt(Tarnwick::PreferenceKey::SOUND_PPK, -1), 1);
    EXPECT_EQ(engine.preferences().getInt(Tarnwick::PreferenceKey::MUSIC_PPK, -1), 1);
    EXPECT_FALSE(registry.sound->IsSoundOff());
    EXPECT_FALSE(registry.sound->IsMusicOff());
    EXPECT_FALSE(registry.soundSource->mute());
    EXPECT_FALSE(registry.musicSource->mute());
}

TEST(SoundSwitches, TogglesPersistAndTheNextStartKeepsThemOff) {
    auto table = std::make_shared<engine::MemoryPreferenceStore>();
    {
        engine::StandardEngine engine(fixtures::sharedStoreBackends(table));
        fixtures::Registry registry = fixtures::buildRegistry(engine);
        engine.runFrame(kFrame);
        registry.sound->ToggleSound();
        registry.sound->ToggleMusic();
        EXPECT_EQ(table->getInt(Tarnwick::PreferenceKey::SOUND_PPK), 0);
        EXPECT_EQ(table->getInt(Tarnwick::PreferenceKey::MUSIC_PPK), 0);
        EXPECT_TRUE(registry.soundSource->mute());
        EXPECT_TRUE(registry.musicSource->mute());
    }
    // The first engine is gone by now, so the two switches can only have come through `table`.
    // They are muted after one frame, without a toggle in this run.
    engine::StandardEngine engine(fixtures::sharedStoreBackends(table));
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    engine.runFrame(kFrame);
    EXPECT_TRUE(registry.sound->IsSoundOff());
    EXPECT_TRUE(registry.soundSource->mute());
    EXPECT_TRUE(registry.musicSource->mute());
    // Only the sound switch goes back on, and its new value is stored and applied to the source at
    // once.
    registry.sound->ToggleSound();
    EXPECT_EQ(table->getInt(Tarnwick::PreferenceKey::SOUND_PPK), 1);
    EXPECT_FALSE(registry.soundSource->mute());
}

TEST_F(SoundService, SwitchedOffSilencesEffectsAtOnceThoughTheyStillPlay) {
    engine.runFrame(kFrame);
    auto& audio = fixtures::audio(engine);
    registry.sound->PlayOneSound(registry.sound->shoot);
    EXPECT_TRUE(audio.isAudible(registry.soundSource->voice()));
    // The switch mutes the source and does not block the call: the shot already playing falls
    // silent, and the coin effect below is still counted as played. Music behaves differently, as
    // PlayMusic does nothing while its switch is off.
    registry.sound->ToggleSound();
    EXPECT_FALSE(audio.isAudible(registry.soundSource->voice()));
    registry.sound->PlayOneSound(registry.sound->coin);
    EXPECT_EQ(fixtures::oneShots(engine, "coin"), 1u) << "the effect is played on the muted source";
}

TEST_F(SoundService, MusicRisesToOneTenthAndStopsAtOnce) {
    engine.runFrame(kFrame);
    const Tarnwick::SoundClip track = fixtures::namedClip("track", 10.0);
    registry.sound->PlayMusic(track, 0.5f);
    EXPECT_EQ(registry.musicSource->clip(), track.AudioClip());
    EXPECT_TRUE(registry.musicSource->loop());
    EXPECT_TRUE(registry.musicSource->isPlaying());
    fixtures::runFor(engine, 0.25 - kFrame);  // the first step ran with the request
    // The rise is linear, unlike the coin counts: half of the time gives half of 0.1. An ease-out
    // would already be at 0.075.
    EXPECT_NEAR(registry.musicSource->volume(), 0.05f, 1e-4f);
    fixtures::runFor(engine, 0.25 + kFrame);  // past half a second, whatever the float sums say
    EXPECT_EQ(registry.musicSource->volume(), 0.1f);
    fixtures::runFor(engine, 1.0);
    EXPECT_EQ(registry.musicSource->volume(), 0.1f) << "never above a tenth";

    // Playback ends with the call, while the volume of the stopped source still takes its half
    // second to fall to 0.
    registry.sound->StopMusic(0.5f);
    EXPECT_FALSE(registry.musicSource->isPlaying()) << "silent in the same frame";
    fixtures::runFor(engine, 0.5);
    EXPECT_EQ(registry.musicSource->volume(), 0.0f);
}

TEST_F(SoundService, MusicSwitchedOffSkipsPlayMusicEntirely) {
    engine.runFrame(kFrame);
    registry.sound->ToggleMusic();
    // Kept so that the test can show that no ramp ran either: a skipped PlayMusic must leave both
    // the clip and the volume as they were.
    const float volumeBefore = registry.musicSource->volume();
    registry.sound->PlayMusic(fixtures::namedClip("track", 10.0), 0.5f);
    fixtures::runFor(engine, 0.6);
    EXPECT_EQ(registry.musicSource->clip(), nullptr);
    EXPECT_EQ(registry.musicSource->volume(), volumeBefore);
    registry.sound->ToggleMusic();
    EXPECT_FALSE(registry.musicSource->isPlaying()) << "switching on starts no track";
}

TEST_F(SoundService, AFallThatOutlastsTheNextTrackCannotSilenceIt) {
    engine.runFrame(kFrame);
    registry.sound->PlayMusic(fixtures::namedClip("first", 10.0), 0.1f);
    fixtures::runFor(engine, 0.2);
    // This fall would last until about 1.2 s. The second track starts at 0.3 s and reaches its
    // full volume at 0.5 s, so a fall left running would go on lowering the volume and end at 0.
    registry.sound->StopMusic(1.0f);
    fixtures::runFor(engine, 0.1);
    registry.sound->PlayMusic(fixtures::namedClip("second", 10.0), 0.2f);
    // Runs to about 1.8 s, well past the moment when the old fall would have finished.
    fixtures::runFor(engine, 1.5);
    EXPECT_TRUE(registry.musicSource->isPlaying());
    EXPECT_EQ(registry.musicSource->volume(), 0.1f);
}
