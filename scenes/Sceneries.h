#pragma once
// The five background sceneries (forest, desert, cemetery, snow, spring) below the level, their meshes
// from the run's cache.
#include "data/BackgroundSelectionData.h"

#include <vector>

namespace engine {
class World;
}

namespace scenes {

class MeshCache;

std::vector<Tarnwick::BackgroundSelectionData> buildSceneries(engine::World& world, MeshCache& meshes);

}  // namespace scenes
