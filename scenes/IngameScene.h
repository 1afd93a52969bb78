#pragma once
// Authors the "Ingame" scene: camera, gun, level manager with the level table, pools with the ring,
// bullet and coin templates, effects, sceneries and the win effects.
namespace engine {
class Engine;
}

namespace scenes {

struct GameData;

void buildIngameScene(engine::Engine& engine, const GameData& data);

}  // namespace scenes
