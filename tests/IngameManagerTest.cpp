// One level attempt: set-up from the level table, the state machine with its publications, the loss
// check one second after the last bullet, the delayed win, the revive, the music and the saved level.
#include "GameplayFixture.h"

#include "data/PreferenceKey.h"
#include "gameplay/BulletController.h"
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "gameplay/TargetController.h"
#include "gameplay/TargetPieceController.h"
#include "online/AdManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"

#include <gtest/gtest.h>

#include <functional>

#include <limits>
#include <vector>

using namespace gameplay_test;
using Tarnwick::IngameState;
using Tarnwick::PreferenceKey;
using Tarnwick::TargetSize;

namespace {

// The tests count time in frames, at the 60 frames a second that the level sets as its target
// rate.
constexpr int kLossCheckFrames = 60;  // 1 s
constexpr int kWinFrames = 45;        // 0.75 s

// Every state published while it lives.
class StateLog {
  public:
    // Has to be created before the level's first frame, or the first Ingame_Playing is missed. The
    // callback captures this, so a log must stay where it was built.
    StateLog() {
        IngameManager::GameStateChanged.subscribe(this,
                                                  [this](IngameState state) { states.push_back(state); });
    }
    // The event belongs to the class and not to one manager, so it outlasts the scene. A
    // subscription left behind would write into a destroyed log.
    ~StateLog() { IngameManager::GameStateChanged.unsubscribe(this); }
    std::vector<IngameState> states;
};

// One ring of `pieces` pieces and `extra` extra bullets, for level 1.
std::vector<Tarnwick::LevelConfig> OneRing(int pieces, int extra = 0) {
    // Grants pieces + extra bullets: OneRing(2, 1) gives three.
    return {Entry(1, 100, extra, {FixedRing(TargetSize::SMALL, pieces)})};
}

// Fires every bullet left through the manager, as the gun reports its shots.
void FireAll(IngameManager& level) {
    while (level.TotalBullet() > 0) level.HandlePlayerShoot();
}

// Explodes the pieces directly, without bullets, so the bullet count stays as it is. It reaches
// only pieces already shown, and a ring shows one more piece per frame, so run enough frames
// first.
void DestroyAllShownPieces(GameplayScene& scene) {
    for (TargetPieceController* piece : scene.ShownPieces()) piece->HandleExplode();
}

}  // namespace

TEST(IngameManagerSetUp, UsesTheFirstEntryCoveringTheSavedLevelAndOneBulletPerPiecePlusExtra) {
    GameplayScene scene(7, {RingShape{TargetSize::SMALL, 12, 3.0f}, RingShape{TargetSize::NORMAL, 12, 4.0f}});
    scene.engine.preferences().setInt(PreferenceKey::SAVED_LEVEL_PPK, 3);
    StateLog log;
    // An entry's upper level is exclusive: 1 to 3 covers levels 1 and 2, so level 3 falls to the
    // second entry. The third covers it as well but comes later. Pieces are 5 + 7 = 12, bullets 12
    // + 3 = 15.
    IngameManager* level =
        scene.AddLevel({Entry(1, 3, 2, {FixedRing(TargetSize::SMALL, 4)}),
                        Entry(3, 10, 3, {FixedRing(TargetSize::SMALL, 5), FixedRing(TargetSize::NORMAL, 7)}),
                        Entry(3, 10, 0, {FixedRing(TargetSize::BIG, 1)})});
    // The level sets itself up in its first frame, not in AddLevel(), so tests can still change
    // its fields in between.
    scene.Frames(1);

    EXPECT_EQ(level->CurrentLevel(), 3);
    EXPECT_EQ(level->TotalBullet(), 15);
    EXPECT_EQ(level->TotalTargetPiece(), 12);
    EXPECT_EQ(level->DestroyedTargetPiece(), 0);
    EXPECT_FALSE(level->IsRevived());
    EXPECT_EQ(log.states, std::vector<IngameState>{IngameState::Ingame_Playing});
    EXPECT_EQ(scene.gun->PlayerState(), Tarnwick::PlayerState::Player_Living) << "the gun set up first";
    EXPECT_EQ(scene.engine.clock().targetFrameRate(), 60);
    EXPECT_FALSE(scene.completedLevelEffects->activeSelf());
    scene.Frames(12);
    EXPECT_EQ(scene.ShownPieces().size(), 12u);
}

TEST(IngameManagerSetUp, LevelNumberComesFromTestingLevelOrTheSavedLevel) {
    struct Case {
        int saved;  // 0: no saved level yet
        int testingLevel;
        int playedLevel;
        int savedAfterWin;
    };
    // With nothing saved, level 1 is played and a win saves 2. A testing level replaces the saved
    // one for play only: with 3 saved and 7 tested, level 7 runs and its win leaves 3 in the
    // store.
    for (const Case c : {Case{0, 0, 1, 2}, Case{3, 0, 3, 4}, Case{3, 7, 7, 3}}) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << ", testing " << c.testingLevel);
        GameplayScene scene;
        if (c.saved != 0) scene.engine.preferences().setInt(PreferenceKey::SAVED_LEVEL_PPK, c.saved);
        IngameManager* level = scene.AddLevel(OneRing(1), c.testingLevel);
        scene.Frames(1);
        EXPECT_EQ(level->CurrentLevel(), c.playedLevel);
        // Holds for the case without a save too, so set-up itself writes the key.
        EXPECT_TRUE(scene.engine.preferences().hasKey(PreferenceKey::SAVED_LEVEL_PPK));

        DestroyAllShownPieces(scene);
        scene.Frames(kWinFrames);
        ASSERT_EQ(level->IngameState(), IngameState::Ingame_CompletedLevel);
        EXPECT_EQ(scene.engine.preferences().getInt(PreferenceKey::SAVED_LEVEL_PPK), c.savedAfterWin);
    }
}

// A damaged or hand-edited save must not build a level with no rings, which could never end.
TEST(IngameManagerSetUp, ASavedLevelBelowOneIsLevelOneAndOneAboveTheTablePlaysItsLastEntry) {
    struct Case {
        // A function instead of a number, because one case stores text under a key that is read as
        // an int.
        std::function<void(engine::PreferenceStore&)> save;
        int playedLevel;
        int pieces;
        int savedAfterWin;
    };
    const auto savedInt = [](int level) {
        return
            [level](engine::PreferenceStore& store) { store.setInt(PreferenceKey::SAVED_LEVEL_PPK, level); };
    };
    // Values below 1 and the unreadable text play level 1 with the first entry's 4 pieces, and a
    // win saves 2. Level 10 lies just past the exclusive end of 3 to 10: it borrows the last
    // entry's 6 pieces but keeps its own number, so a win saves 11. The largest int stays as it
    // is, having no successor.
    const Case cases[] = {
        {savedInt(0), 1, 4, 2},
        {savedInt(-7), 1, 4, 2},
        {savedInt(std::numeric_limits<int>::min()), 1, 4, 2},
        {[](engine::PreferenceStore& store) { store.setString(PreferenceKey::SAVED_LEVEL_PPK, "twelve"); }, 1,
         4, 2},
        {savedInt(10), 10, 6, 11},
        {savedInt(std::numeric_limits<int>::max()), std::numeric_limits<int>::max(), 6,
         std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playedLevel);
        GameplayScene scene;
        c.save(scene.engine.preferences());
        IngameManager* level = scene.AddLevel({Entry(1, 3, 2, {FixedRing(TargetSize::SMALL, 4)}),
                                               Entry(3, 10, 2, {FixedRing(TargetSize::SMALL, 6)})});
        scene.Frames(1);
        EXPECT_EQ(level->CurrentLevel(), c.playedLevel);
        EXPECT_EQ(level->TotalTargetPiece(), c.pieces);
        scene.Frames(c.pieces);  // the ring lays out one piece a frame
        DestroyAllShownPieces(scene);
        scene.Frames(kWinFrames);
        ASSERT_EQ(level->IngameState(), IngameState::Ingame_CompletedLevel);
        EXPECT_EQ(scene.engine.preferences().getInt(PreferenceKey::SAVED_LEVEL_PPK), c.savedAfterWin);
    }
}

TEST(IngameManagerSetUp, RandomDrawsComeInTheGameOrder) {
    // Extra bullets first, then per ring its speed and its piece number (the ring's layout draws its
    // first piece during its set-up, before the next ring is drawn).
    Tarnwick::TargetConfig::Fields ring;
    ring.minTargetPieceNumber = 4;
    ring.maxTargetPieceNumber = 8;
    Tarnwick::LevelConfig::Fields entry;
    entry.minLevel = 1;
    entry.maxLevel = 2;
    entry.listTargetConfig = {Tarnwick::TargetConfig(ring), Tarnwick::TargetConfig(ring)};
    // Several seeds, since a wrong order of draws could give the right totals by chance with a
    // single one.
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        GameplayScene scene(seed);
        IngameManager* level = scene.AddLevel({Tarnwick::LevelConfig(entry)});
        scene.Frames(1);

        // A second generator with the scene's seed yields the same sequence, so a draw that is
        // added, dropped or moved in the set-up shifts the numbers after it and changes the totals
        // below.
        engine::Random replay(seed);
        const int extra = replay.range(2, 6);
        // The speed does not enter the totals, but it must be drawn to move the generator on to
        // the piece number.
        replay.range(10.0f, 50.0f);
        const int first = replay.range(4, 8);
        // The first ring's layout draw, thrown away for the same reason. The second ring's is not
        // replayed, as it comes after the last number needed here.
        replay.range(0, 12);
        replay.range(10.0f, 50.0f);
        const int second = replay.range(4, 8);
        EXPECT_EQ(level->TotalTargetPiece(), first + second);
        EXPECT_EQ(level->TotalBullet(), extra + first + second);
    }
}

TEST(IngameManagerSetUp, TwoRingsOfOneSizeAreTwoObjectsAtTheCentre) {
    GameplayScene scene;
    scene.AddLevel({Entry(1, 2, 0, {FixedRing(TargetSize::SMALL, 3), FixedRing(TargetSize::SMALL, 4)})});
    scene.Frames(1);
    ASSERT_EQ(scene.pools->listTargetControl.size(), 2u);
    TargetController* first = scene.pools->listTargetControl[0];
    TargetController* second = scene.pools->listTargetControl[1];
    // The pool must not hand out the first ring again while it is in use, even though the size
    // matches.
    EXPECT_NE(first, second);
    for (TargetController* ring : {first, second}) {
        EXPECT_TRUE(ring->gameObject().activeSelf());
        EXPECT_EQ(ring->transform().position(), engine::Vec3(0.0f, -0.15f, 0.0f));
    }
}

// Everything a level can have in use at once is cloned at set-up: a coin per coin-carrying piece, a
// bullet per bullet granted (the revive's too), an explosion per piece and a collection per coin.
TEST(IngameManagerSetUp, ThePoolsHoldAllTheLevelCanUseAtOnceSoPlayClonesNothing) {
    GameplayScene scene(7, {RingShape{TargetSize::SMALL, 12, 3.0f}, RingShape{TargetSize::NORMAL, 12, 4.0f}});
    // The last argument of FixedRing is the number of coins. A piece carries at most one, so the
    // second ring's 9 are cut to its 5 pieces.
    IngameManager* level = scene.AddLevel(
        {Entry(1, 100, 2, {FixedRing(TargetSize::SMALL, 4, 2), FixedRing(TargetSize::NORMAL, 5, 9)})});
    scene.Frames(1);
    const std::size_t coins = 2 + 5;  // the second ring has fewer pieces than coins
    // One bullet for each of the 4 + 5 pieces, the 2 extra, and the revive's grant, which is
    // cloned even if no revive is ever offered.
    const auto bullets = static_cast<std::size_t>(4 + 5 + 2 + level->extraBulletAfterWatchingAd);
    EXPECT_EQ(scene.pools->listCoinControl.size(), coins);
    EXPECT_EQ(scene.pools->listBulletControl.size(), bullets);
    EXPECT_EQ(scene.effects->listTargetExplodeEffect.size(), 9u);
    EXPECT_EQ(scene.effects->listCollectCoinEffect.size(), coins);
    for (const BulletController* bullet : scene.pools->listBulletControl)
        EXPECT_FALSE(bullet->gameObject().activeSelf());

    scene.Frames(10);  // every piece shown, one a frame
    ASSERT_EQ(scene.ShownPieces().size(), 9u);
    scene.TapAt(0.9f);
    DestroyAllShownPieces(scene);  // all explosions and coins at once
    // Long enough for the coins to be collected, yet short of the 45 frames after which the win
    // would change the state.
    scene.Frames(40);
    EXPECT_EQ(scene.coins->CollectedCoins(), static_cast<int>(coins));
    // The same sizes as after set-up: a pool that ran short would have cloned an object and grown.
    EXPECT_EQ(scene.pools->listCoinControl.size(), coins);
    EXPECT_EQ(scene.pools->listBulletControl.size(), bullets);
    EXPECT_EQ(scene.effects->listTargetExplodeEffect.size(), 9u);
    EXPECT_EQ(scene.effects->listCollectCoinEffect.size(), coins);
}

// Above the table its last entry goes on (see ASavedLevelBelowOne...); a gap inside it is left empty.
TEST(IngameManagerSetUp, ALevelNoEntryCoversStartsEmptyAndCannotBeShot) {
    GameplayScene scene;
    // Level 100, given as the testing level, lies between the two entries. It is below the end of
    // the last one, so the rule for levels above the table does not apply.
    IngameManager* level = scene.AddLevel({Entry(1, 2, 0, {FixedRing(TargetSize::SMALL, 3)}),
                                           Entry(200, 300, 0, {FixedRing(TargetSize::SMALL, 3)})},
                                          100);
    scene.Frames(1);
    EXPECT_EQ(level->IngameState(), IngameState::Ingame_Playing);
    EXPECT_EQ(level->TotalBullet(), 0);
    EXPECT_EQ(level->TotalTargetPiece(), 0);
    EXPECT_FALSE(level->IsAbleToShoot());
    EXPECT_TRUE(scene.pools->listTargetControl.empty());
}

TEST(IngameManagerSetUp, OnlyTheChosenEnvironmentsSceneriesAreShown) {
    GameplayScene scene;
    IngameManager* level = scene.AddLevel(OneRing(1));
    std::vector<engine::GameObject*> sceneries;
    for (auto type : {Tarnwick::EnvironmentType::FOREST, Tarnwick::EnvironmentType::SNOWY,
                      Tarnwick::EnvironmentType::SNOWY}) {
        // Added after AddLevel() but before the first frame, in time for the set-up that reads the
        // list.
        sceneries.push_back(scene.engine.world().createObject("Scenery"));
        level->listBackgroundSelectionData.emplace_back(type, sceneries.back());
    }
    IngameManager::SetEnvironmentType(Tarnwick::EnvironmentType::SNOWY);
    scene.Frames(1);
    IngameManager::SetEnvironmentType(Tarnwick::EnvironmentType::FOREST);  // process-wide: put it back
    // The type is FOREST again by now, but the sceneries keep what set-up chose: the switch is
    // made once, not followed afterwards.
    EXPECT_FALSE(sceneries[0]->activeSelf());
    EXPECT_TRUE(sceneries[1]->activeSelf());
    EXPECT_TRUE(sceneries[2]->activeSelf());
}

TEST(IngameManagerLoss, TheCheckOneSecondAfterTheLastBulletOffersAReviveOnlyWithAVideoReady) {
    // No ad manager at all, an ad manager added without any set-up, and a readiness query that
    // answers yes.
    enum class Ads { None, EmptyRewardedList, Ready };
    struct Case {
        Ads ads;
        IngameState outcome;
    };
    for (const Case c : {Case{Ads::None, IngameState::Ingame_GameOver},
                         Case{Ads::EmptyRewardedList, IngameState::Ingame_GameOver},
                         Case{Ads::Ready, IngameState::Ingame_Revive}}) {
        SCOPED_TRACE(static_cast<int>(c.ads));
        GameplayScene scene;
        if (c.ads == Ads::EmptyRewardedList)
            scene.services->adManager = scene.services->gameObject().addComponent<Tarnwick::AdManager>();
        if (c.ads == Ads::Ready) scene.rewardedVideoReady = [] { return true; };
        StateLog log;
        // Two pieces and one extra make three bullets, which the three shots below use up.
        IngameManager* level = scene.AddLevel(OneRing(2, 1));
        scene.Frames(1);
        level->HandlePlayerShoot();
        level->HandlePlayerShoot();
        // Separates the last shot from the earlier two. A second counted from the first shot would
        // end halfway through the wait below and fail the check for Ingame_Playing.
        scene.Frames(30);
        level->HandlePlayerShoot();  // the last bullet
        scene.Frames(kLossCheckFrames - 1);
        EXPECT_EQ(level->IngameState(), IngameState::Ingame_Playing);
        scene.Frames(1);
        EXPECT_EQ(level->IngameState(), c.outcome);
        // Room for a second check, in case the earlier shots had each started one; the log must
        // still hold just two states.
        scene.Frames(kLossCheckFrames);
        EXPECT_EQ(log.states, (std::vector<IngameState>{IngameState::Ingame_Playing, c.outcome}))
            << "one check";
    }
}

TEST(IngameManagerLoss, ALastPieceShortlyAfterTheLastBulletWinsBeforeTheCheck) {
    // The check does not count pieces: a piece destroyed 0.25 s or more after the last bullet comes too
    // late, the level is lost first and the pending win still follows.
    struct Case {
        int framesAfterLastBullet;
        std::vector<IngameState> published;
    };
    // The win comes 45 frames after the piece and the check 60 after the bullet. At 14 frames the
    // win lands on frame 59 and the level is no longer lost; at 16 it lands on frame 61, one after
    // the loss. 15 would put both on the same frame, so it is left out.
    const std::vector<Case> cases = {
        {14, {IngameState::Ingame_Playing, IngameState::Ingame_CompletedLevel}},
        {16, {IngameState::Ingame_Playing, IngameState::Ingame_GameOver, IngameState::Ingame_CompletedLevel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesAfterLastBullet);
        GameplayScene scene;
        StateLog log;
        IngameManager* level = scene.AddLevel(OneRing(1));
        scene.Frames(1);
        FireAll(*level);
        scene.Frames(c.framesAfterLastBullet);
        DestroyAllShownPieces(scene);
        // 105 frames cover both timers in either case, so a state that should not follow would
        // still be logged.
        scene.Frames(kLossCheckFrames + kWinFrames);
        EXPECT_EQ(log.states, c.published);
    }
}

TEST(IngameManagerWin, CompletedLevelComesThreeQuartersOfASecondAfterTheLastPiece) {
    GameplayScene scene;
    StateLog log;
    IngameManager* level = scene.AddLevel(OneRing(2, 3));
    scene.Frames(2);
    // A copy taken while both pieces are shown, so the second is still at hand after the first has
    // exploded.
    const std::vector<TargetPieceController*> pieces = scene.ShownPieces();
    ASSERT_EQ(pieces.size(), 2u);
    pieces[0]->HandleExplode();
    scene.Frames(6);  // the progress bar takes 0.1 s
    EXPECT_FLOAT_EQ(scene.progressBar->fillAmount(), 0.5f);
    pieces[1]->HandleExplode();
    // The piece counts at once; only the change of state waits.
    EXPECT_EQ(level->DestroyedTargetPiece(), 2);
    // Stops one frame short, so that the single frame run further down pins the delay to exactly
    // 45 frames.
    scene.Frames(kWinFrames - 1);
    EXPECT_EQ(level->IngameState(), IngameState::Ingame_Playing);
    EXPECT_FLOAT_EQ(scene.progressBar->fillAmount(), 1.0f);
    // Taken just before the deciding frame, so that the difference below counts only sounds played
    // in it.
    const std::size_t winSoundsBefore = scene.OneShots("completedLevel");
    scene.Frames(1);

    EXPECT_EQ(level->IngameState(), IngameState::Ingame_CompletedLevel);
    EXPECT_EQ(log.states,
              (std::vector<IngameState>{IngameState::Ingame_Playing, IngameState::Ingame_CompletedLevel}));
    EXPECT_EQ(scene.gun->PlayerState(), Tarnwick::PlayerState::Player_CompletedLevel);
    EXPECT_EQ(scene.OneShots("completedLevel") - winSoundsBefore, 2u) << "the gun's and the manager's";
    EXPECT_TRUE(scene.completedLevelEffects->activeSelf());
    EXPECT_EQ(level->completedLevelEffects.front()->playCount(), 1);
    EXPECT_EQ(scene.engine.preferences().getInt(PreferenceKey::SAVED_LEVEL_PPK), 2);
}

TEST(IngameManagerWin, TheDelayedWinDiesWithTheManagerAndIgnoresTheState) {
    {
        // In a scope of its own, so that this scene is gone before the next one creates a new
        // manager behind the same static Instance().
        GameplayScene scene;
        IngameManager* level = scene.AddLevel(OneRing(1));
        scene.Frames(1);
        DestroyAllShownPieces(scene);
        // The win is already pending here. If its timer outlived the manager, it would fire into a
        // destroyed object or save level 2.
        scene.engine.world().destroy(&level->gameObject());
        EXPECT_EQ(IngameManager::Instance(), nullptr);
        scene.Frames(kWinFrames + 1);
        // 1 is what set-up stored; a win would have made it 2.
        EXPECT_EQ(scene.engine.preferences().getInt(PreferenceKey::SAVED_LEVEL_PPK), 1)
            << "no win after the manager";
    }
    {
        GameplayScene scene;
        scene.rewardedVideoReady = [] { return true; };
        IngameManager* level = scene.AddLevel(OneRing(1));
        scene.Frames(1);
        FireAll(*level);
        scene.Frames(kLossCheckFrames);
        ASSERT_EQ(level->IngameState(), IngameState::Ingame_Revive);
        // The pending win does not look at the state when it fires, so a piece hit after the
        // bullets ran out still turns the offer into a completed level.
        DestroyAllShownPieces(scene);  // a late bullet during the revive offer
        scene.Frames(kWinFrames);
        EXPECT_EQ(level->IngameState(), IngameState::Ingame_CompletedLevel);
    }
}

TEST(IngameManagerRevive, OneReviveGrantsBulletsAndResumesTheMusicThenTheNextLossIsFinal) {
    GameplayScene scene;
    int readinessQueries = 0;
    scene.rewardedVideoReady = [&readinessQueries] {
        ++readinessQueries;
        return true;
    };
    StateLog log;
    IngameManager* level = scene.AddLevel(OneRing(3));
    // One frame for the set-up and 30 for the half second before the music starts.
    scene.Frames(31);
    EXPECT_EQ(scene.MusicCalls("play"), 1u) << "the music starts 0.5 s after the level";
    FireAll(*level);
    scene.Frames(kLossCheckFrames);
    ASSERT_EQ(level->IngameState(), IngameState::Ingame_Revive);
    // The offer is up but the music still plays: the pause has its own delay, counted from the
    // change of state.
    EXPECT_EQ(scene.MusicCalls("pause"), 0u);
    scene.Frames(30);
    EXPECT_EQ(scene.MusicCalls("pause"), 1u) << "paused 0.5 s after the offer";

    // Refills the gun and returns to Ingame_Playing. The count stood at 0, so the new total is
    // exactly the grant.
    level->SetContinueGame();
    EXPECT_TRUE(level->IsRevived());
    EXPECT_EQ(level->TotalBullet(), level->extraBulletAfterWatchingAd);
    EXPECT_EQ(level->IngameState(), IngameState::Ingame_Playing);
    scene.Frames(30);
    EXPECT_EQ(scene.MusicCalls("resume"), 1u);
    EXPECT_EQ(scene.MusicCalls("play"), 1u) << "resumed, not restarted";

    // Spends the granted bullets, which starts a new loss check. A video is still ready, so only
    // the used-up revive can make this loss final.
    FireAll(*level);
    scene.Frames(kLossCheckFrames);
    EXPECT_EQ(level->IngameState(), IngameState::Ingame_GameOver);
    // The first loss asks once, and the second finds the level already revived and goes straight
    // to Ingame_GameOver.
    EXPECT_EQ(readinessQueries, 1) << "a revived level does not ask again";
    EXPECT_EQ(log.states,
              (std::vector<IngameState>{IngameState::Ingame_Playing, IngameState::Ingame_Revive,
                                        IngameState::Ingame_Playing, IngameState::Ingame_GameOver}));
}

TEST(IngameManagerState, SettingTheSameStateAgainPublishesNothingButStopsTheMusicAgain) {
    GameplayScene scene;
    StateLog log;
    IngameManager* level = scene.AddLevel(OneRing(1));
    // Lets the music start first, so the two calls below stop music that is really playing.
    scene.Frames(31);
    level->GameOver();
    level->GameOver();
    scene.Frames(1);
    EXPECT_EQ(log.states,
              (std::vector<IngameState>{IngameState::Ingame_Playing, IngameState::Ingame_GameOver}));
    // The repeated call is dropped for subscribers but not for the music, and both stops arrive
    // within one frame, without the half second that a pause takes.
    EXPECT_EQ(scene.MusicCalls("stop"), 2u);
}

TEST(IngameManagerWin, TheWonLevelIsCommittedAtTheEndOfItsFrame) {
    GameplayScene scene;
    // The commit counter exists only on the in-memory store, so the general interface has to be
    // cast down; the assertion ends the test before a null pointer is used.
    auto* store = dynamic_cast<engine::MemoryPreferenceStore*>(&scene.engine.preferences());
    ASSERT_NE(store, nullptr);
    IngameManager* level = scene.AddLevel(OneRing(1));
    scene.Frames(1);
    // Read after set-up, which writes the saved level too, so that only the win's own commit is
    // counted.
    const int before = store->endOfFrameCommitCount();
    // Called directly, without the 0.75 s delay, and no frame runs before the count is read: the
    // commit has to be requested inside this call.
    level->CompletedLevel();
    EXPECT_EQ(store->endOfFrameCommitCount(), before + 1);
}

TEST(IngameManagerWin, ASavedLevelAtTheTopOfTheRangeDoesNotWrap) {
    GameplayScene scene;
    // Adding 1 to the largest int is undefined in C++, and a wrapped, negative save would start
    // again as level 1. The win must therefore leave the number as it is.
    scene.engine.preferences().setInt(PreferenceKey::SAVED_LEVEL_PPK, std::numeric_limits<int>::max());
    IngameManager* level = scene.AddLevel(OneRing(1));
    scene.Frames(1);
    level->CompletedLevel();
    EXPECT_EQ(scene.engine.preferences().getInt(PreferenceKey::SAVED_LEVEL_PPK),
              std::numeric_limits<int>::max());
}
