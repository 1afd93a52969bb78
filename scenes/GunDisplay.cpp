/*
 * Creates one object under the given parent, places and scales it evenly, and returns its
 * transform with an empty mesh filter and renderer, which stay owned by the object and are filled
 * in later.
 */
#include "scenes/GunDisplay.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

GunDisplay buildGunDisplay(engine::World& world, engine::Transform* parent, engine::Vec3 localPosition,
                           float scale) {
    engine::GameObject* object = world.createObject("characterTrans", parent);
    object->transform().setLocalPosition(localPosition);
    object->transform().setLocalScale(engine::Vec3{scale});
    return {&object->transform(), object->addComponent<engine::MeshFilter>(),
            object->addComponent<engine::MeshRenderer>()};
}

}  // namespace scenes
