#pragma once
// Authors the services registry: coins, sound, sharing, adverts, the gun list, the daily reward table,
// the leaderboard client and the animated coin counts on one long-lived object (every scene carries
// one; only the first one created stays). The guns' meshes come from the run's cache.
namespace engine {
class Engine;
}

namespace scenes {

struct GameData;
class SoundLibrary;
struct AdNetworks;
class MeshCache;

void buildServices(engine::Engine& engine, const GameData& data, SoundLibrary& sounds, const AdNetworks& ads,
                   MeshCache& meshes);

}  // namespace scenes
