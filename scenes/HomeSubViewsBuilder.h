#pragma once
// Authors the home screen's sub-views of the "Home" scene: the environment list (one item per
// environment, with its picture, price and lock) and the daily reward calendar (one cell per day of
// the table). Both start inactive, at their hidden places.
#include "scenes/GameData.h"

namespace engine {
class Transform;
class World;
}  // namespace engine

class DailyRewardViewController;
class EnvironmentViewController;

namespace scenes {

EnvironmentViewController* buildEnvironmentView(engine::World& world, engine::Transform* parent,
                                                const std::vector<EnvironmentData>& environments);
DailyRewardViewController* buildDailyRewardView(engine::World& world, engine::Transform* parent,
                                                std::size_t days);

}  // namespace scenes
