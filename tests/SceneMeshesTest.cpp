// The scenes build their meshes once a run: a second attempt's scene shows the very meshes of the
// first, and every clone of a template shares its template's mesh. A scenery that is not shown has
// none built.
#include "app/SimulatedAdverts.h"
#include "data/EnvironmentType.h"
#include "gameplay/BulletController.h"
#include "gameplay/IngameManager.h"
#include "gameplay/ItemController.h"
#include "gameplay/PoolManager.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/render/MeshFilter.h"
#include "scenes/GameData.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SoundLibrary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Boots one engine with the game's loaded data and registered scenes, so a test can load a scene,
// let it run and compare the meshes its objects hold. The data is an optional because loading it
// needs the engine's resources, so it is filled in the constructor. The engine is declared first
// and therefore destroyed last.
struct Game {
    engine::StandardEngine engine;
    scenes::SoundLibrary sounds;
    const scenes::AdNetworks adverts = simulatedAdNetworks();
    std::optional<scenes::GameData> data;

    Game() {
        std::string error;
        data = scenes::loadGameData(engine.resources(), sounds, error);
        EXPECT_TRUE(data) << error;
        scenes::registerGameScenes(engine, *data, sounds, adverts);
    }
    void load(const char* scene) {
        engine.scenes().loadScene(scene);
        // Three frames, 0.05 s of game time, pass before a test looks at the scene.
        for (int i = 0; i < 3; ++i) engine.runFrame(1.0f / 60.0f);
    }
    // A missing object fails the test, while one without a filter or a built mesh just gives null.
    // That lets a test tell scenery that is hidden but present from a wrong path.
    const engine::Mesh* meshOf(const char* path) {
        engine::GameObject* object = engine.world().find(path);
        EXPECT_NE(object, nullptr) << path;
        auto* filter = object ? object->getComponent<engine::MeshFilter>() : nullptr;
        return filter ? filter->sharedMesh().get() : nullptr;
    }
};

TEST(SceneMeshes, ASecondAttemptShowsTheMeshesTheFirstBuilt) {
    Game game;
    game.load("Ingame");
    const engine::Mesh* ground = game.meshOf("Scenery-FOREST/Ground");
    const engine::Mesh* trunk = game.meshOf("Scenery-FOREST/Trunk");
    // Two nulls would compare equal after the second load, so the first meshes must be real for
    // the comparison to mean anything.
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(trunk, nullptr);
    game.load("Ingame");
    EXPECT_EQ(game.meshOf("Scenery-FOREST/Ground"), ground);
    EXPECT_EQ(game.meshOf("Scenery-FOREST/Trunk"), trunk);
}

TEST(SceneMeshes, OnlyTheShownSceneryHasItsMeshes) {
    using Tarnwick::EnvironmentType;
    // The choice belongs to IngameManager, not to this Game, so it outlives the test and is put
    // back at the end.
    const EnvironmentType chosenBefore = IngameManager::EnvironmentType();
    Game game;
    IngameManager::SetEnvironmentType(EnvironmentType::FOREST);
    game.load("Ingame");
    const engine::Mesh* forest = game.meshOf("Scenery-FOREST/Ground");
    EXPECT_NE(forest, nullptr);
    EXPECT_NE(game.meshOf("Scenery-FOREST/Trunk"), nullptr);
    EXPECT_EQ(game.meshOf("Scenery-DESERT/Ground"), nullptr) << "the desert is hidden";

    // Set before the load, so that the new scene comes up with the desert shown.
    IngameManager::SetEnvironmentType(EnvironmentType::DESERT);
    game.load("Ingame");
    const engine::Mesh* desert = game.meshOf("Scenery-DESERT/Ground");
    ASSERT_NE(desert, nullptr) << "shown, it builds its own";
    EXPECT_NE(desert, forest);
    EXPECT_EQ(game.meshOf("Scenery-FOREST/Ground"), nullptr) << "the new scene's forest is hidden";
    IngameManager::SetEnvironmentType(chosenBefore);
}

TEST(SceneMeshes, ClonedCoinsAndBulletsShareTheirTemplatesMesh) {
    Game game;
    game.load("Ingame");
    PoolManager* pools = PoolManager::Instance();
    ASSERT_NE(pools, nullptr);
    const engine::Mesh* bullet =
        pools->bulletControlTemplate->gameObject().getComponent<engine::MeshFilter>()->sharedMesh().get();
    EXPECT_EQ(pools->GetBulletControl()->gameObject().getComponent<engine::MeshFilter>()->sharedMesh().get(),
              bullet);
    // Calling front() on an empty vector or list is undefined, so this has to stop the test.
    ASSERT_FALSE(pools->listCoinControl.empty());
    // A coin carries its mesh on its first child, whereas a bullet has it on its own object.
    auto coinMesh = [](const engine::Component* coin) {
        return coin->transform()
            .child(0)
            ->gameObject()
            .getComponent<engine::MeshFilter>()
            ->sharedMesh()
            .get();
    };
    EXPECT_EQ(coinMesh(pools->listCoinControl.front()), coinMesh(pools->coinControlTemplate));
}

}  // namespace
