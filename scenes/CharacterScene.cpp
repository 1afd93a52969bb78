/*
 * Fills the engine's world with a camera, a two-part stage and the manager's object, in that
 * order. The camera's place, angles and field of view and the holder's tilt come from the same
 * showcase constants, so changing one of them alters how the previewed gun is framed on the stage.
 */
#include "scenes/CharacterScene.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GunShowcase.h"
#include "scenes/MeshFactory.h"
#include "scenes/Palette.h"
#include "scenes/UiBuilder.h"
#include "screens/character/CharacterManager.h"

namespace scenes {

namespace {

constexpr engine::Color kStage{0.2f, 0.24f, 0.44f, 1.0f};
constexpr engine::Color kStageRim{0.85f, 0.62f, 0.15f, 1.0f};

// Each call makes a material of its own, so colouring one shape leaves the others as they are.
void addShape(engine::World& world, const char* name, std::shared_ptr<engine::Mesh> mesh,
              engine::Vec3 position, engine::Color color) {
    engine::GameObject* object = world.createObject(name);
    object->transform().setPosition(position);
    object->addComponent<engine::MeshFilter>()->setSharedMesh(std::move(mesh));
    auto material = std::make_shared<engine::Material>("SelfIllumin/Diffuse");
    material->setColor(color);
    object->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
}

void buildCamera(engine::World& world) {
    engine::GameObject* object = world.createObject("Main Camera");
    object->transform().setPosition(showcase::kCameraPosition);
    object->transform().setEulerAngles(showcase::kCameraEuler);
    auto* camera = object->addComponent<engine::Camera>();
    // Uses the aspect of the UI's column, which ties the 3D picture's proportions to those of the
    // interface.
    camera->setKeptAspect(ui::kColumnAspect);
    camera->setMain(true);
    camera->setFieldOfView(showcase::kCameraFieldOfView);
    camera->setBackgroundColor(palette::kBackdrop);
}

// A round stage under the gun, with a gold rim.
void buildStage(engine::World& world) {
    // The rim is made larger than the stage, 0.68 against 0.63, and placed 0.02 lower, so that it
    // shows as a border around it rather than covering it.
    addShape(world, "StageRim", meshes::cylinder(0.68f, 0.1f, 48), {0.0f, -0.32f, 0.0f}, kStageRim);
    addShape(world, "Stage", meshes::cylinder(0.63f, 0.12f, 48), {0.0f, -0.3f, 0.0f}, kStage);
}

}  // namespace

void buildCharacterScene(engine::Engine& engine) {
    engine::World& world = engine.world();
    buildCamera(world);
    buildStage(world);
    engine::GameObject* object = world.createObject("CharacterManager");
    auto* manager = object->addComponent<CharacterManager>();
    // The holder is a child of the manager's object and carries the showcase angles, so that
    // previews placed under it inherit the tilt without being turned one by one.
    engine::GameObject* holder = world.createObject("charactersTrans", &object->transform());
    holder->transform().setEulerAngles(showcase::kHolderEuler);
    // The manager finds its holder through this pointer, not by the object's name; without this
    // line the pointer would not lead to the holder.
    manager->charactersTrans = &holder->transform();
}

}  // namespace scenes
