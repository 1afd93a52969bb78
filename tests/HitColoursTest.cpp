// Hits stand out on every environment's floor, in the real level: a destroyed piece's debris and a
// collected coin's puff are laid over the floor (not added onto it, which fades into snow) in colours
// of 3:1 against that floor, and the coin's gold or its dark rim reads 3:1 on it too.
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/Palette.h"
#include "scenes/Sceneries.h"
#include "tests/Contrast.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using fixtures::contrast;
using Tarnwick::EnvironmentType;

TEST(HitColours, DebrisPuffsAndCoinsStandOutOnEveryFloor) {
    for (EnvironmentType type :
         {EnvironmentType::FOREST, EnvironmentType::DESERT, EnvironmentType::CELEMENTRY,
          EnvironmentType::SNOWY, EnvironmentType::SPRING}) {
        SCOPED_TRACE(std::string(Tarnwick::EnvironmentTypeName(type)));
        fixtures::Game game;
        IngameManager::SetEnvironmentType(type);
        game.open("Ingame");
        const engine::Color floor = scenes::sceneryColorsOf(type).ground;
        const EffectManager& effects = *EffectManager::Instance();
        const engine::ParticleSystem::Settings& debris = effects.targetExplodeEffectTemplate->settings();
        const engine::ParticleSystem::Settings& puff =
            effects.collectCoinEffectTemplate->getComponent<engine::ParticleSystem>()->settings();
        EXPECT_FALSE(debris.glows);
        EXPECT_FALSE(puff.glows);
        EXPECT_GE(contrast(debris.startColor, floor), 3.0);
        EXPECT_GE(contrast(puff.startColor, floor), 3.0);
        EXPECT_GE(std::max(contrast(palette::kCoin, floor), contrast(palette::kCoinRim, floor)), 3.0);
    }
}
