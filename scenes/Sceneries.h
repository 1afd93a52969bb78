#pragma once
// The five background sceneries (forest, desert, cemetery, snow, spring) below the level, their meshes
// from the run's cache.
#include "data/BackgroundSelectionData.h"
#include "data/EnvironmentType.h"
#include "platform/base/Math.h"

#include <vector>

namespace engine {
class World;
}

namespace scenes {

class MeshCache;

std::vector<Tarnwick::BackgroundSelectionData> buildSceneries(engine::World& world, MeshCache& meshes);

// The colours a hit takes over an environment's floor: the debris of a destroyed piece and the puff of
// a collected coin, each chosen to stand out on that floor (a contrast of 3:1 at least).
struct SceneryColors {
    engine::Color ground;  // the floor's middle tone
    engine::Color debris;
    engine::Color puff;
};
SceneryColors sceneryColorsOf(Tarnwick::EnvironmentType type);

}  // namespace scenes
