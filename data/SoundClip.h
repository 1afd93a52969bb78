#pragma once
// One audio clip wrapped as a record, so that scene data can author clips (the sound manager's named
// clips, a level's music). An empty record means "no clip".
#include <memory>
#include <utility>

namespace engine {
class AudioClip;
}

namespace Tarnwick {

class SoundClip {
  public:
    SoundClip() = default;
    explicit SoundClip(std::shared_ptr<engine::AudioClip> audioClip) : audioClip_(std::move(audioClip)) {}

    const std::shared_ptr<engine::AudioClip>& AudioClip() const { return audioClip_; }

  private:
    std::shared_ptr<engine::AudioClip> audioClip_;
};

}  // namespace Tarnwick
