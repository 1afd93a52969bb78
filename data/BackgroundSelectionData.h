#pragma once
// One background scenery of a scene and the environment it belongs to; the scenery is active only
// while its environment is the chosen one.
#include "data/EnvironmentType.h"

namespace engine {
class GameObject;
}

namespace Tarnwick {

class BackgroundSelectionData {
  public:
    BackgroundSelectionData() = default;
    BackgroundSelectionData(Tarnwick::EnvironmentType environmentType, engine::GameObject* backgroundObject)
        : environmentType_(environmentType), backgroundObject_(backgroundObject) {}

    Tarnwick::EnvironmentType EnvironmentType() const { return environmentType_; }
    engine::GameObject* BackgroundObject() const { return backgroundObject_; }

  private:
    Tarnwick::EnvironmentType environmentType_ = Tarnwick::EnvironmentType::FOREST;
    engine::GameObject* backgroundObject_ = nullptr;  // owned by the scene
};

}  // namespace Tarnwick
