#pragma once
// The game's named audio clips: the nine effect slots and one music loop per music name. Clips are
// made once and shared; a name nobody made yet gets a silent clip of that name.
#include "data/SoundClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioClip;
}

namespace scenes {

class SoundLibrary {
  public:
    using Maker = std::shared_ptr<engine::AudioClip> (*)(std::string_view name);

    // `maker` synthesises a clip by name; without one every clip is silent (headless runs).
    explicit SoundLibrary(Maker maker = nullptr) : maker_(maker) {}

    Tarnwick::SoundClip clip(std::string_view name);

  private:
    Maker maker_;
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips_;
};

}  // namespace scenes
