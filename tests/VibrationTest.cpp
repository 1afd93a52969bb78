// Vibration in the real game, on the headless engine that records it: a short one on every hit, a
// longer one on a won level, none while the player has switched it off on the home screen's fold-out
// menu, which keeps the switch in the save beside the sound and music switches.
#include "data/PreferenceKey.h"
#include "gameplay/IngameManager.h"
#include "gameplay/TargetPieceController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessHaptics.h"
#include "platform/storage/PreferenceStore.h"
#include "services/VibrationManager.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>

using fixtures::Game;
using Tarnwick::PreferenceKey;
using Tarnwick::VibrationManager;

namespace {

struct Vibration : ::testing::Test {
    Game game;

    const std::vector<engine::HeadlessHaptics::Vibration>& felt() {
        return dynamic_cast<engine::HeadlessHaptics&>(game.engine().haptics()).vibrations();
    }
    TargetPieceController& aPiece() {
        for (engine::GameObject* object : game.engine().world().allObjects()) {
            auto* piece = object->getComponent<TargetPieceController>();
            if (piece && object->activeInHierarchy()) return *piece;
        }
        throw std::runtime_error("the level has no piece");
    }
    void playAndWin() {
        game.open("Ingame");
        game.run(0.5);
        aPiece().HandleExplode();  // what a bullet does on arrival
        IngameManager::Instance()->CompletedLevel();
        game.frames(1);
    }
};

TEST_F(Vibration, AHitIsAShortOneAndAWinALongerOne) {
    playAndWin();
    ASSERT_EQ(felt().size(), 2u);
    EXPECT_EQ(felt()[0].seconds, VibrationManager::kHit.seconds);
    EXPECT_EQ(felt()[0].strength, VibrationManager::kHit.strength);
    EXPECT_EQ(felt()[1].seconds, VibrationManager::kWin.seconds);
    EXPECT_GT(VibrationManager::kWin.seconds, VibrationManager::kHit.seconds);
}

TEST_F(Vibration, TheHomeScreensSwitchTurnsItOffAndOnAndIsKept) {
    game.open("Home");
    game.run(1.5);
    game.press("settingBtnTrans");
    game.run(1.0);
    EXPECT_TRUE(game.active("vibrationOnBtn"));
    EXPECT_FALSE(game.active("vibrationOffBtn"));
    game.press("vibrationOnBtn");
    game.frames(1);
    EXPECT_EQ(game.engine().preferences().getInt(PreferenceKey::VIBRATION_PPK, 1), 0);
    EXPECT_TRUE(game.active("vibrationOffBtn"));
    EXPECT_FALSE(game.active("vibrationOnBtn"));

    playAndWin();
    EXPECT_TRUE(felt().empty()) << "switched off";

    game.open("Home");
    game.run(1.5);
    game.press("settingBtnTrans");
    game.run(1.0);
    ASSERT_TRUE(game.active("vibrationOffBtn")) << "the stored switch shows on the next visit";
    game.press("vibrationOffBtn");
    game.frames(1);
    EXPECT_EQ(game.engine().preferences().getInt(PreferenceKey::VIBRATION_PPK, 0), 1);
    playAndWin();
    EXPECT_EQ(felt().size(), 2u);
}

}  // namespace

// A long headless run keeps the latest vibrations, in order, in the room the record started with.
TEST(HeadlessVibrations, TheRecordKeepsTheLatestInTheRoomItStartedWith) {
    engine::HeadlessHaptics haptics;
    const std::size_t room = haptics.vibrations().capacity();
    for (int i = 1; i <= 1000; ++i) haptics.vibrate(static_cast<float>(i), 1.0f);
    ASSERT_FALSE(haptics.vibrations().empty());
    EXPECT_LE(haptics.vibrations().size(), engine::HeadlessHaptics::kKept);
    EXPECT_EQ(haptics.vibrations().back().seconds, 1000.0f);
    for (std::size_t i = 1; i < haptics.vibrations().size(); ++i)
        EXPECT_EQ(haptics.vibrations()[i].seconds, haptics.vibrations()[i - 1].seconds + 1.0f);
    EXPECT_EQ(haptics.vibrations().capacity(), room);
}
