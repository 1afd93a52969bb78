#pragma once
// The game's named audio clips: the nine effect slots and one music loop per music name. Clips are
// made once and shared; a name nobody made yet gets a silent clip of that name. Made in the background,
// a clip is handed out at once, pending, and sounds from when the engine's worker has made it.
#include "data/SoundClip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AudioClip;
class ClipWorker;
}  // namespace engine

namespace scenes {

class SoundLibrary {
  public:
    using Maker = std::shared_ptr<engine::AudioClip> (*)(std::string_view name);

    enum class Making { AtOnce, InBackground };

    // `maker` synthesises a clip by name; without one every clip is silent (headless runs).
    explicit SoundLibrary(Maker maker = nullptr, Making making = Making::AtOnce);
    ~SoundLibrary();

    Tarnwick::SoundClip clip(std::string_view name);
    // A clip made in the background only once it is wanted (engine::AudioClip::want()), for sounds a run
    // may never play: the levels' music, long and many. Made at once like the others otherwise.
    Tarnwick::SoundClip clipWhenWanted(std::string_view name);

  private:
    std::shared_ptr<engine::AudioClip> make(std::string_view name);

    Maker maker_;
    std::shared_ptr<engine::ClipWorker> worker_;
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips_;
};

}  // namespace scenes
