#pragma once
// The game's sounds, made by our own code rather than loaded: the nine effects ("button", "shoot",
// "targetExplode", "coin", "completedLevel", "levelFailed", "tick", "unlock", "rewarded") and one music
// loop per music name of the level table ("music_breeze", "music_groove", "music_drive", "music_rush").
// Clips are 44.1 kHz mono; music loops start and end in silence so they repeat without a click.
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace scenes {

// A fresh clip of that name, or nullptr for a name the game has no sound for. Fits SoundLibrary::Maker.
std::shared_ptr<engine::AudioClip> synthesiseClip(std::string_view name);

}  // namespace scenes
