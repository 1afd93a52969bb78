#include "scenes/Sceneries.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/MeshFactory.h"

#include <cmath>

using engine::Color;
using engine::Vec3;
using Tarnwick::EnvironmentType;

namespace scenes {

namespace {

struct SceneryStyle {
    EnvironmentType type;
    Color ground;
    Color decor;
    Color detail;
    const char* decorShape;  // "tree", "cactus", "stone", "pine", "flower"
};

constexpr SceneryStyle kStyles[] = {
    {EnvironmentType::FOREST,
     {0.2f, 0.4f, 0.26f, 1},
     {0.16f, 0.45f, 0.2f, 1},
     {0.45f, 0.3f, 0.18f, 1},
     "tree"},
    {EnvironmentType::DESERT,
     {0.8f, 0.64f, 0.42f, 1},
     {0.35f, 0.62f, 0.3f, 1},
     {0.85f, 0.62f, 0.38f, 1},
     "cactus"},
    {EnvironmentType::CELEMENTRY,
     {0.3f, 0.3f, 0.38f, 1},
     {0.62f, 0.64f, 0.7f, 1},
     {0.2f, 0.2f, 0.26f, 1},
     "stone"},
    {EnvironmentType::SNOWY,
     {0.72f, 0.8f, 0.9f, 1},
     {0.2f, 0.45f, 0.4f, 1},
     {0.75f, 0.85f, 0.95f, 1},
     "pine"},
    {EnvironmentType::SPRING,
     {0.36f, 0.6f, 0.36f, 1},
     {1.0f, 0.55f, 0.75f, 1},
     {1.0f, 0.9f, 0.35f, 1},
     "flower"},
};

void addShape(engine::World& world, engine::Transform* parent, const char* name,
              std::shared_ptr<engine::Mesh> mesh, Vec3 position, Color color) {
    engine::GameObject* object = world.createObject(name, parent);
    object->transform().setLocalPosition(position);
    object->addComponent<engine::MeshFilter>()->setSharedMesh(std::move(mesh));
    auto material = std::make_shared<engine::Material>("Standard");
    material->setColor(color);
    object->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
}

// Decorations stand outside the rings, along the screen's edges.
void addDecor(engine::World& world, engine::Transform* parent, const SceneryStyle& style, Vec3 at) {
    const std::string shape = style.decorShape;
    if (shape == "tree" || shape == "pine") {
        addShape(world, parent, "Trunk", meshes::cylinder(0.12f, 0.6f, 8), at + Vec3{0, -0.9f, 0},
                 style.detail);
        addShape(world, parent, "Crown", meshes::cylinder(shape == "pine" ? 0.45f : 0.6f, 0.7f, 10),
                 at + Vec3{0, -0.4f, 0}, style.decor);
    } else if (shape == "cactus") {
        addShape(world, parent, "Cactus", meshes::box({0.3f, 1.0f, 0.3f}), at + Vec3{0, -0.8f, 0},
                 style.decor);
        addShape(world, parent, "Arm", meshes::box({0.5f, 0.2f, 0.2f}), at + Vec3{0.2f, -0.7f, 0},
                 style.decor);
    } else if (shape == "stone") {
        addShape(world, parent, "Stone", meshes::box({0.5f, 0.7f, 0.2f}), at + Vec3{0, -0.9f, 0},
                 style.decor);
    } else {
        addShape(world, parent, "Bloom", meshes::cylinder(0.25f, 0.2f, 8), at + Vec3{0, -0.9f, 0},
                 style.decor);
        addShape(world, parent, "Heart", meshes::cylinder(0.1f, 0.25f, 8), at + Vec3{0, -0.85f, 0},
                 style.detail);
    }
}

engine::GameObject* buildScenery(engine::World& world, const SceneryStyle& style) {
    engine::GameObject* root =
        world.createObject(std::string("Scenery-") + std::string(Tarnwick::EnvironmentTypeName(style.type)));
    addShape(world, &root->transform(), "Ground", meshes::ground({14.0f, 20.0f}, 14, style.ground),
             {0, -1.2f, 0}, engine::Color::white());
    for (int i = 0; i < 8; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = -7.5f + 2.1f * static_cast<float>(i);
        addDecor(world, &root->transform(), style, {side * 4.6f, 0.0f, z});
    }
    return root;
}

}  // namespace

std::vector<Tarnwick::BackgroundSelectionData> buildSceneries(engine::World& world) {
    std::vector<Tarnwick::BackgroundSelectionData> list;
    for (const SceneryStyle& style : kStyles) list.emplace_back(style.type, buildScenery(world, style));
    return list;
}

}  // namespace scenes
