#pragma once
// Authors the gun screen (the view of the "Character" scene) inside the view manager's tree: the top
// bar with the back button and the coins, the snapping gun list with its item template, the gun's
// name and the unlock and select buttons.
namespace engine {
class Transform;
class World;
}  // namespace engine

class CharacterViewController;

namespace scenes {

CharacterViewController* buildCharacterView(engine::World& world, engine::Transform* parent);

}  // namespace scenes
