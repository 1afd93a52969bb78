#include "scenes/Sceneries.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/MeshCache.h"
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
    Color debris;            // bright over a dark floor, dark over a pale one
    Color puff;
};

constexpr SceneryStyle kStyles[] = {
    {EnvironmentType::FOREST,
     {0.2f, 0.4f, 0.26f, 1},
     {0.16f, 0.45f, 0.2f, 1},
     {0.45f, 0.3f, 0.18f, 1},
     "tree",
     {1.0f, 0.6f, 0.15f, 1},
     {1.0f, 0.9f, 0.3f, 1}},
    {EnvironmentType::DESERT,
     {0.8f, 0.64f, 0.42f, 1},
     {0.35f, 0.62f, 0.3f, 1},
     {0.85f, 0.62f, 0.38f, 1},
     "cactus",
     {0.55f, 0.12f, 0.08f, 1},
     {0.45f, 0.22f, 0.0f, 1}},
    {EnvironmentType::CELEMENTRY,
     {0.3f, 0.3f, 0.38f, 1},
     {0.62f, 0.64f, 0.7f, 1},
     {0.2f, 0.2f, 0.26f, 1},
     "stone",
     {1.0f, 0.6f, 0.15f, 1},
     {1.0f, 0.9f, 0.3f, 1}},
    {EnvironmentType::SNOWY,
     {0.72f, 0.8f, 0.9f, 1},
     {0.2f, 0.45f, 0.4f, 1},
     {0.75f, 0.85f, 0.95f, 1},
     "pine",
     {0.7f, 0.18f, 0.05f, 1},
     {0.55f, 0.28f, 0.0f, 1}},
    {EnvironmentType::SPRING,
     {0.36f, 0.6f, 0.36f, 1},
     {1.0f, 0.55f, 0.75f, 1},
     {1.0f, 0.9f, 0.35f, 1},
     "flower",
     {0.45f, 0.05f, 0.1f, 1},
     {1.0f, 0.97f, 0.8f, 1}},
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

// Decorations stand outside the rings, along the screen's edges; each part's mesh is built once a run.
void addDecor(engine::World& world, MeshCache& meshes, engine::Transform* parent, const SceneryStyle& style,
              Vec3 at) {
    const std::string shape = style.decorShape;
    auto part = [&](const char* name, const MeshCache::Build& build, Vec3 offset, Color color) {
        addShape(world, parent, name, meshes.get(shape + "/" + name, build), at + offset, color);
    };
    if (shape == "tree" || shape == "pine") {
        const float crown = shape == "pine" ? 0.45f : 0.6f;
        part(
            "Trunk", [] { return meshes::cylinder(0.12f, 0.6f, 8); }, {0, -0.9f, 0}, style.detail);
        part(
            "Crown", [crown] { return meshes::cylinder(crown, 0.7f, 10); }, {0, -0.4f, 0}, style.decor);
    } else if (shape == "cactus") {
        part(
            "Cactus",
            [] {
                return meshes::box({0.3f, 1.0f, 0.3f});
            },
            {0, -0.8f, 0}, style.decor);
        part(
            "Arm",
            [] {
                return meshes::box({0.5f, 0.2f, 0.2f});
            },
            {0.2f, -0.7f, 0}, style.decor);
    } else if (shape == "stone") {
        part(
            "Stone",
            [] {
                return meshes::box({0.5f, 0.7f, 0.2f});
            },
            {0, -0.9f, 0}, style.decor);
    } else {
        part(
            "Bloom", [] { return meshes::cylinder(0.25f, 0.2f, 8); }, {0, -0.9f, 0}, style.decor);
        part(
            "Heart", [] { return meshes::cylinder(0.1f, 0.25f, 8); }, {0, -0.85f, 0}, style.detail);
    }
}

engine::GameObject* buildScenery(engine::World& world, MeshCache& meshes, const SceneryStyle& style) {
    const std::string name = std::string(Tarnwick::EnvironmentTypeName(style.type));
    engine::GameObject* root = world.createObject("Scenery-" + name);
    auto ground = meshes.get("ground/" + name, [&] {
        return meshes::ground({14.0f, 20.0f}, 14, style.ground);
    });
    addShape(world, &root->transform(), "Ground", std::move(ground), {0, -1.2f, 0}, engine::Color::white());
    for (int i = 0; i < 8; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = -7.5f + 2.1f * static_cast<float>(i);
        addDecor(world, meshes, &root->transform(), style, {side * 4.6f, 0.0f, z});
    }
    return root;
}

const SceneryStyle& styleOf(EnvironmentType type) {
    for (const SceneryStyle& style : kStyles)
        if (style.type == type) return style;
    return kStyles[0];
}

}  // namespace

SceneryColors sceneryColorsOf(EnvironmentType type) {
    const SceneryStyle& style = styleOf(type);
    return {style.ground, style.debris, style.puff};
}

std::vector<Tarnwick::BackgroundSelectionData> buildSceneries(engine::World& world, MeshCache& meshes) {
    std::vector<Tarnwick::BackgroundSelectionData> list;
    for (const SceneryStyle& style : kStyles)
        list.emplace_back(style.type, buildScenery(world, meshes, style));
    return list;
}

}  // namespace scenes
