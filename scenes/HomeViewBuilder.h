#pragma once
// Authors the home view of the view manager: the top bar with the level and the coins, the title, the
// play button, the bottom row and the fold-out menu, every element at its hidden place.
namespace engine {
class Transform;
class World;
}  // namespace engine

class HomeViewController;

namespace scenes {

HomeViewController* buildHomeView(engine::World& world, engine::Transform* parent);

}  // namespace scenes
