/*
 * Builds the home screen's world objects in code and hands them to a HomeManager through its
 * public fields. The manager is created before the decoration, sceneries and sub-views because
 * their results are written into it. The camera looks straight down, so the rings lie flat in the
 * x-z plane and z runs along the screen's height.
 */
#include "scenes/HomeScene.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameData.h"
#include "scenes/HomeSubViewsBuilder.h"
#include "scenes/LeaderboardViewBuilder.h"
#include "scenes/MeshFactory.h"
#include "scenes/Palette.h"
#include "scenes/Sceneries.h"
#include "scenes/UiBuilder.h"
#include "screens/environments/EnvironmentViewController.h"
#include "screens/home/HomeManager.h"
#include "screens/leaderboard/LeaderboardViewController.h"
#include "screens/rewards/DailyRewardViewController.h"

#include <cmath>

using engine::Color;
using engine::GameObject;

namespace scenes {

namespace {

constexpr int kSubViewsSortingOrder = 20;  // above the view manager's views
constexpr float kDecorationZ = 0.3f;       // the decoration sits a little above the screen's centre

struct DecorativeRing {
    const char* name;
    float radius;
    int pieces;
    Color color;
};

// The radii are 0.6 apart and each piece is 0.3 deep, which leaves a gap between neighbouring
// rings; keep that in mind when changing either.
constexpr DecorativeRing kBigRing{"BigTarget", 2.85f, 18, {0.95f, 0.35f, 0.55f, 1}};
constexpr DecorativeRing kMediumRing{"MediumTarget", 2.25f, 14, {1.0f, 0.6f, 0.12f, 1}};
constexpr DecorativeRing kNormalRing{"NormalTarget", 1.65f, 10, {0.3f, 0.8f, 0.45f, 1}};

void buildCamera(engine::World& world) {
    GameObject* object = world.createObject("Main Camera");
    object->transform().setPosition({0.0f, 12.0f, 0.0f});
    // A quarter turn about x points the camera from its height of 12 down at the ground plane.
    object->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = object->addComponent<engine::Camera>();
    camera->setKeptAspect(ui::kColumnAspect);
    camera->setMain(true);
    camera->setFieldOfView(60.0f);
    camera->setBackgroundColor(palette::kSky);
}

engine::Transform* buildRing(engine::World& world, const DecorativeRing& ring) {
    GameObject* root = world.createObject(ring.name);
    // Slightly lower than the gun, which sits at height 0 at the same x and z, so the rings circle
    // it.
    root->transform().setPosition({0.0f, -0.15f, kDecorationZ});
    // Each piece covers 82% of its share of the circle. With 18 pieces a share is 20 degrees: 16.4
    // solid and 3.6 of gap.
    const float arc = 360.0f / static_cast<float>(ring.pieces);
    auto mesh = meshes::ringPiece(ring.radius, arc * 0.82f, 0.3f, 0.4f);
    // All pieces of a ring share this material and the one mesh, so changing either changes the
    // whole ring.
    auto material = std::make_shared<engine::Material>("Standard");
    material->setColor(ring.color);
    for (int i = 0; i < ring.pieces; ++i) {
        GameObject* piece = world.createObject("Piece" + std::to_string(i), &root->transform());
        const float angle = arc * static_cast<float>(i);
        const float radians = glm::radians(angle);
        // Positions are local to the root, so turning the root turns the whole ring about its
        // centre. The piece's own angle matches its place on the circle.
        piece->transform().setLocalPosition(
            {ring.radius * std::sin(radians), 0.0f, ring.radius * std::cos(radians)});
        piece->transform().setLocalEulerAngles({0.0f, angle, 0.0f});
        piece->addComponent<engine::MeshFilter>()->setSharedMesh(mesh);
        piece->addComponent<engine::MeshRenderer>()->setSharedMaterial(material);
    }
    return &root->transform();
}

void buildDecoration(engine::World& world, HomeManager& manager) {
    manager.bigTargetTrans = buildRing(world, kBigRing);
    manager.mediumTargetTrans = buildRing(world, kMediumRing);
    manager.normalTargetTrans = buildRing(world, kNormalRing);
    GameObject* gun = world.createObject("Character");
    gun->transform().setPosition({0.0f, 0.0f, kDecorationZ});
    gun->transform().setLocalScale(engine::Vec3{1.3f});
    manager.characterTrans = &gun->transform();
    // Both components start empty here: the gun's mesh and material are not chosen while the scene
    // is being built.
    manager.characterMeshFilter = gun->addComponent<engine::MeshFilter>();
    manager.characterMeshRenderer = gun->addComponent<engine::MeshRenderer>();
}

void buildSubViews(engine::World& world, const GameData& data, HomeManager& manager) {
    // One canvas holds all three sub-views, so they share its sorting order and are drawn above
    // the view manager's views.
    GameObject* canvas = ui::canvas(world, "HomeSubViews", nullptr, kSubViewsSortingOrder);
    manager.environmentView = buildEnvironmentView(world, &canvas->transform(), data.environments);
    // Only the number of days is passed on, unlike the environment view, which gets the full list.
    manager.dailyRewardView = buildDailyRewardView(world, &canvas->transform(), data.rewards.size());
    manager.leaderboardView = buildLeaderboardView(world, &canvas->transform());
}

}  // namespace

void buildHomeScene(engine::Engine& engine, const GameData& data, MeshCache& meshes) {
    engine::World& world = engine.world();
    buildCamera(world);
    auto* manager = world.createObject("HomeManager")->addComponent<HomeManager>();
    buildDecoration(world, *manager);
    manager->listBackgroundSelectionData = buildSceneries(world, meshes);
    buildSubViews(world, data, *manager);
}

}  // namespace scenes
