#pragma once
// One background scenery of a scene and the environment it belongs to; the scenery is active only
// while its environment is the chosen one.
#include "data/EnvironmentType.h"

#include <vector>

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

// The environment a scene shows for the chosen one: the chosen one when the list has it; otherwise
// (a choice from a longer list of an earlier version, or a number outside the enumeration) the entry
// whose place in the list is the chosen number clamped to the list, so a number past the end shows the
// last entry. An empty list keeps the choice.
Tarnwick::EnvironmentType ShownEnvironment(const std::vector<BackgroundSelectionData>& list,
                                           Tarnwick::EnvironmentType chosen);
// Activates the background of ShownEnvironment(list, chosen) and deactivates every other one.
void ShowChosenBackground(const std::vector<BackgroundSelectionData>& list, Tarnwick::EnvironmentType chosen);

}  // namespace Tarnwick
