// The first level's hint of the two sides, in the real game: it shows on level 1 until the first hit,
// and once a hit followed it, never again; a first level left without a hit shows it again.
#include "data/PreferenceKey.h"
#include "gameplay/IngameManager.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>

using fixtures::Game;
using Tarnwick::PreferenceKey;

namespace {

struct SidesHint : ::testing::Test {
    Game game;

    void playLevel(int level) {
        game.engine().preferences().setInt(PreferenceKey::SAVED_LEVEL_PPK, level);
        game.open("Ingame");
        game.run(0.5);
    }
    bool hintShown() const { return game.active("sidesHint"); }
    // What a piece does when a bullet destroys it.
    static void hit() { IngameManager::Instance()->UpdateDestroyedTargetPiece(); }
};

TEST_F(SidesHint, ShowsOnTheFirstLevelUntilTheFirstHitAndNeverAgain) {
    playLevel(1);
    EXPECT_TRUE(hintShown());
    EXPECT_EQ(game.text("RightSide/Caption"), "TAP RIGHT");
    EXPECT_EQ(game.text("LeftSide/Caption"), "TAP LEFT");
    game.run(5.0);
    EXPECT_TRUE(hintShown()) << "no hit yet";
    hit();
    game.frames(1);
    EXPECT_FALSE(hintShown());
    EXPECT_EQ(game.engine().preferences().getInt(PreferenceKey::SIDES_HINT_SEEN_PPK, 0), 1);

    playLevel(1);
    EXPECT_FALSE(hintShown()) << "a lost first level played again";
}

TEST_F(SidesHint, AFirstLevelLeftWithoutAHitShowsItAgain) {
    playLevel(1);
    ASSERT_TRUE(hintShown());
    playLevel(1);
    EXPECT_TRUE(hintShown());
    EXPECT_FALSE(game.engine().preferences().hasKey(PreferenceKey::SIDES_HINT_SEEN_PPK));
}

TEST_F(SidesHint, LaterLevelsNeverShowIt) {
    for (int level : {2, 3, 12}) {
        playLevel(level);
        EXPECT_FALSE(hintShown()) << "level " << level;
    }
}

}  // namespace
