#include "scenes/SoundLibrary.h"

#include "platform/audio/AudioClip.h"

namespace scenes {

Tarnwick::SoundClip SoundLibrary::clip(std::string_view name) {
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        std::shared_ptr<engine::AudioClip> made = maker_ ? maker_(name) : nullptr;
        if (!made)
            made = std::make_shared<engine::AudioClip>(std::string(name), 44100, 1, std::vector<float>{});
        found = clips_.emplace(std::string(name), std::move(made)).first;
    }
    return Tarnwick::SoundClip(found->second);
}

}  // namespace scenes
