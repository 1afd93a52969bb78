// The playing view's count of the level's coins, in the real game: a coin that leaves its destroyed
// piece shows as a "+1" that starts where the coin is on the screen and ends on the counter as the
// coin is counted; the flight stands still while the level is paused.
#include "gameplay/IngameManager.h"
#include "gameplay/ItemController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>

using fixtures::Game;

namespace {

struct CoinCounter : ::testing::Test {
    Game game;

    CoinCounter() {
        game.open("Ingame");
        game.run(1.0);
    }
    // A coin resting on a piece of the level's ring.
    ItemController& restingCoin() {
        for (engine::GameObject* object : game.engine().world().allObjects()) {
            auto* coin = object->getComponent<ItemController>();
            if (coin && object->activeInHierarchy() && object->transform().parent()) return *coin;
        }
        throw std::runtime_error("the level has no coin on its ring");
    }
    engine::Vec2 onScreen(engine::Vec3 world) {
        const engine::Vec3 viewport = engine::Camera::main(game.engine())->worldToViewportPoint(world);
        const engine::Display& display = game.engine().display();
        return {viewport.x * static_cast<float>(display.width),
                viewport.y * static_cast<float>(display.height)};
    }
    engine::Vec2 gainOnScreen() const { return game.rect("CoinGain0").screenRect().center(); }
};

TEST_F(CoinCounter, APlusOneRisesFromTheCoinToTheCounterAsTheCoinIsCounted) {
    EXPECT_EQ(game.text("levelCoinsCounter/levelCoinsTxt"), "0");
    EXPECT_FALSE(game.active("CoinGain0"));
    ItemController& coin = restingCoin();
    const engine::Vec2 coinOnScreen = onScreen(coin.transform().position());
    coin.HandleCollected();  // what its piece does as it explodes
    ASSERT_TRUE(game.active("CoinGain0"));
    EXPECT_NEAR(gainOnScreen().x, coinOnScreen.x, 1.0f);
    EXPECT_NEAR(gainOnScreen().y, coinOnScreen.y, 1.0f);
    EXPECT_FALSE(game.active("CoinGain1"));

    game.run(ItemController::kRiseSeconds / 2);
    EXPECT_GT(gainOnScreen().y, coinOnScreen.y) << "it rises";
    EXPECT_EQ(game.text("levelCoinsCounter/levelCoinsTxt"), "0");

    game.run(ItemController::kRiseSeconds / 2 + 2 * Game::kFrame);
    EXPECT_FALSE(game.active("CoinGain0"));
    EXPECT_EQ(game.text("levelCoinsCounter/levelCoinsTxt"), "1");
}

TEST_F(CoinCounter, TheFlightStandsStillWhileTheLevelIsPaused) {
    restingCoin().HandleCollected();
    game.run(0.1);
    IngameManager::Instance()->Pause();
    const engine::Vec2 paused = gainOnScreen();
    game.frames(60);
    EXPECT_EQ(gainOnScreen(), paused);
    EXPECT_EQ(game.text("levelCoinsCounter/levelCoinsTxt"), "0");
    IngameManager::Instance()->Resume();
    game.run(ItemController::kRiseSeconds);
    EXPECT_EQ(game.text("levelCoinsCounter/levelCoinsTxt"), "1");
}

}  // namespace
