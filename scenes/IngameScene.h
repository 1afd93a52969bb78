#pragma once
// Authors the "Ingame" scene: camera, gun, level manager with the level table, pools with the ring,
// bullet and coin templates, effects, sceneries and the win effects. Meshes come from the run's cache.
namespace engine {
class Engine;
}

namespace scenes {

struct GameData;
class MeshCache;

void buildIngameScene(engine::Engine& engine, const GameData& data, MeshCache& meshes);

}  // namespace scenes
