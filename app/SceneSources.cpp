/*
 * Owns the sounds, data and ad networks that the scenes are built from, and registers the scenes
 * with an engine.
 */
#include "app/SceneSources.h"

#include "app/SimulatedAdverts.h"
#include "platform/core/Engine.h"
#include "scenes/SceneCatalog.h"
#include "scenes/SoundSynth.h"

SceneSources::SceneSources(bool playsSound, scenes::SoundLibrary::Making making)
    : sounds_(playsSound ? &scenes::synthesiseClip : nullptr, making), adverts_(simulatedAdNetworks()) {}

bool SceneSources::registerWith(engine::Engine& engine, std::string& error) {
    data_ = scenes::loadGameData(engine.resources(), sounds_, error);
    // Registration dereferences `data_`, so a failed load must return first.
    if (!data_) return false;
    scenes::registerGameScenes(engine, *data_, sounds_, adverts_);
    return true;
}
