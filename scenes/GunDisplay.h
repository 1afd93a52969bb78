#pragma once
// A place for the selected gun in a scene's decoration (the home screen shows it turning among its
// rings): an object with the mesh and material slots the scene's controller dresses at its start
// with the selected gun's look, SelectedCharacter()->PutLookOn(characterMeshFilter,
// characterMeshRenderer) on the registry's CharacterContainer, which clamps a stored index past the
// list's end.
#include "platform/base/Math.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
class Transform;
class World;
}  // namespace engine

namespace scenes {

struct GunDisplay {
    engine::Transform* characterTrans = nullptr;
    engine::MeshFilter* characterMeshFilter = nullptr;
    engine::MeshRenderer* characterMeshRenderer = nullptr;
};

// The guns are about one unit long: `scale` sizes the display to its place.
GunDisplay buildGunDisplay(engine::World& world, engine::Transform* parent, engine::Vec3 localPosition,
                           float scale);

}  // namespace scenes
