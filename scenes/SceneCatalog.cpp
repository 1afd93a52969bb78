/*
 * Files four scene builders with the engine under the names they are opened by, and authors the
 * Loading scene itself. When a scene is opened, its builder runs in two steps: first the
 * long-lived services and view manager, then the scene's own objects. All four share the same game
 * data, sounds, adverts and mesh cache, so a mesh built for one scene is there for the next.
 */
#include "scenes/SceneCatalog.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/BackgroundPictures.h"
#include "scenes/CharacterScene.h"
#include "scenes/HomeScene.h"
#include "scenes/IngameScene.h"
#include "scenes/MeshCache.h"
#include "scenes/Palette.h"
#include "scenes/ServicesBuilder.h"
#include "scenes/UiBuilder.h"
#include "scenes/ViewsBuilder.h"
#include "screens/flow/SceneLoader.h"

#include <memory>

namespace scenes {

namespace {

// Every scene carries the two long-lived objects for the case that it opens first.
void buildLongLived(engine::Engine& engine, const GameData& data, SoundLibrary& sounds, const AdNetworks& ads,
                    MeshCache& meshes) {
    buildServices(engine, data, sounds, ads, meshes);
    buildViewManager(engine.world());
}

void buildLoadingScene(engine::Engine& engine) {
    engine::World& world = engine.world();
    engine::GameObject* camera = world.createObject("Main Camera");
    // The camera hangs 12 units above the origin and is turned 90 degrees about x to look straight
    // down; the background is turned by the same angle so that its picture faces it.
    camera->transform().setPosition({0.0f, 12.0f, 0.0f});
    camera->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto* view = camera->addComponent<engine::Camera>();
    view->setKeptAspect(ui::kColumnAspect);
    view->setMain(true);
    view->setBackgroundColor(palette::kBackdrop);
    engine::GameObject* loader = world.createObject("SceneLoader");
    auto* sceneLoader = loader->addComponent<SceneLoader>();
    engine::GameObject* background = world.createObject("Background");
    background->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    sceneLoader->backgroundRender = background->addComponent<engine::SpriteRenderer>();
    // The scene's own picture, until the player has chosen an environment.
    sceneLoader->backgroundRender->setSprite(backgroundPicture(Tarnwick::EnvironmentType::FOREST));
}

}  // namespace

void registerGameScenes(engine::Engine& engine, const GameData& data, SoundLibrary& sounds,
                        const AdNetworks& ads) {
    engine::SceneManager& scenes = engine.scenes();
    // One cache for the run: every attempt's scene shares the meshes the first one built.
    auto meshes = std::make_shared<MeshCache>();
    // `data`, `sounds` and `ads` are held by reference, but the cache by a copied shared_ptr:
    // `meshes` is a local of this function, and only the builders keep the cache alive once it
    // returns.
    scenes.registerScene("Ingame", [&data, &sounds, &ads, meshes](engine::Engine& e) {
        buildLongLived(e, data, sounds, ads, *meshes);
        buildIngameScene(e, data, *meshes);
    });
    scenes.registerScene("Character", [&data, &sounds, &ads, meshes](engine::Engine& e) {
        buildLongLived(e, data, sounds, ads, *meshes);
        buildCharacterScene(e);
    });
    scenes.registerScene("Home", [&data, &sounds, &ads, meshes](engine::Engine& e) {
        buildLongLived(e, data, sounds, ads, *meshes);
        buildHomeScene(e, data, *meshes);
    });
    scenes.registerScene("Loading", [&data, &sounds, &ads, meshes](engine::Engine& e) {
        buildLongLived(e, data, sounds, ads, *meshes);
        buildLoadingScene(e);
    });
}

}  // namespace scenes
