#pragma once
// Authors the "Home" scene: the camera, the chosen environment's scenery, three slowly turning rings
// around the selected gun, the home screen's sub-views (environment list, daily reward calendar) and
// the scene's controller, which plugs them into the home view.
namespace engine {
class Engine;
}

namespace scenes {

struct GameData;

class MeshCache;

// The sceneries' meshes come from the run's cache, shared with the level.
void buildHomeScene(engine::Engine& engine, const GameData& data, MeshCache& meshes);

}  // namespace scenes
