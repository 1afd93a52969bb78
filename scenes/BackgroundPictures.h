#pragma once
// The five environments' background pictures, painted in code: a sky-to-ground gradient with the
// environment's own colours and a row of soft shapes (trees, dunes, stones, drifts, blossoms).
#include "data/EnvironmentType.h"

#include <memory>

namespace engine {
class Sprite;
}

namespace scenes {

// About 8 by 14 world units, the camera's view of the level's plane; made once per environment.
std::shared_ptr<engine::Sprite> backgroundPicture(Tarnwick::EnvironmentType environment);

}  // namespace scenes
