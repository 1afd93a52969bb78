#include "platform/audio/AudioClip.h"

#include "platform/base/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      channels_(channels > 0 ? channels : 1) {
    if (sampleRate <= 0 || channels <= 0) {
        log::warning("AudioClip: '" + name_ + "' has no valid sample rate or channel count; left silent");
        return;
    }
    samples_ = std::move(samples);
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

}  // namespace engine
