#pragma once
// What the game's scenes are built from (scene data, sound clips, the ad networks), registered with an
// engine once. The sources must outlive every scene load.
#include "scenes/AdvertsBuilder.h"
#include "scenes/GameData.h"
#include "scenes/SoundLibrary.h"

#include <optional>
#include <string>

namespace engine {
class Engine;
}

class SceneSources {
  public:
    // Runs that play no sound skip synthesising the clips (0.15 s); the window has them made on the
    // engine's worker (InBackground), each sounding from when it is ready, so the first frame waits for
    // none; the browser, which has no threads here, makes them at once.
    SceneSources(bool playsSound, scenes::SoundLibrary::Making making);

    // Reads the scene data and registers the scenes; false, with one line in `error`, when the data
    // cannot be read.
    bool registerWith(engine::Engine& engine, std::string& error);

  private:
    scenes::SoundLibrary sounds_;
    std::optional<scenes::GameData> data_;
    const scenes::AdNetworks adverts_;
};
