#pragma once
// The five background sceneries (forest, desert, cemetery, snow, spring) below the level.
#include "data/BackgroundSelectionData.h"

#include <vector>

namespace engine {
class World;
}

namespace scenes {

std::vector<Tarnwick::BackgroundSelectionData> buildSceneries(engine::World& world);

}  // namespace scenes
