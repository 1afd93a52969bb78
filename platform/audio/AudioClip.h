#pragma once
// A sound in memory: interleaved float samples (-1..1) at a sample rate. An empty clip is silent and
// has length 0.
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // A rate or channel count below 1 gives an empty clip; a last frame missing some channels is dropped.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }
    bool isEmpty() const { return samples_.empty(); }

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine
