/*
 * Both constructors start a clip as not ready, and fill() moves it to ready once, with or without
 * samples. The release store there pairs with the acquire load in isReady(), so samples() hands
 * out samples_ without a lock.
 */
#include "platform/audio/AudioClip.h"

#include "platform/base/Log.h"

namespace engine {

namespace {
constexpr int kDefaultRate = 44100;
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : AudioClip(Pending{}, std::move(name), sampleRate, channels) {
    fill(std::move(samples));
}

AudioClip::AudioClip(Pending, std::string name, int sampleRate, int channels)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : kDefaultRate),
      channels_(channels > 0 ? channels : 1),
      ready_(false) {
    if (sampleRate <= 0 || channels <= 0)
        log::warning("AudioClip: '" + name_ + "' has no valid sample rate or channel count; left silent");
    formatValid_ = sampleRate > 0 && channels > 0;
}

std::shared_ptr<AudioClip> AudioClip::pending(std::string name, int sampleRate, int channels) {
    return std::shared_ptr<AudioClip>(new AudioClip(Pending{}, std::move(name), sampleRate, channels));
}

void AudioClip::fill(std::vector<float> samples) {
    if (isReady()) return;
    if (formatValid_) {
        samples_ = std::move(samples);
        // A partial last frame is cut: 7 samples in 2 channels become 6.
        samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
    }
    ready_.store(true, std::memory_order_release);
}

void AudioClip::askWhenWanted(std::function<void()> ask) {
    if (!isReady()) ask_ = std::move(ask);
}

void AudioClip::want() const {
    if (!ask_) return;
    // Taken out and cleared before the call, so an ask that comes back to want() finds nothing to
    // run twice. The explicit nullptr matters because a moved-from std::function need not be
    // empty.
    const std::function<void()> ask = std::move(ask_);
    ask_ = nullptr;
    ask();
}

const std::vector<float>& AudioClip::samples() const {
    static const std::vector<float> kNone;
    return isReady() ? samples_ : kNone;
}

}  // namespace engine
