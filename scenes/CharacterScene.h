#pragma once
// Authors the "Character" scene: the showcase camera, a stage for the previewed gun, and the
// CharacterManager with the holder its previews go under.
namespace engine {
class Engine;
}

namespace scenes {

void buildCharacterScene(engine::Engine& engine);

}  // namespace scenes
