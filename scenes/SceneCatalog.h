#pragma once
// Registers the game's scenes with the engine.
#include "scenes/GameData.h"

namespace engine {
class Engine;
}

namespace scenes {

class SoundLibrary;
struct AdNetworks;

// `data`, `sounds` and `ads` must outlive the engine's scene loads.
void registerGameScenes(engine::Engine& engine, const GameData& data, SoundLibrary& sounds,
                        const AdNetworks& ads);

}  // namespace scenes
