#pragma once
// A sound in memory: interleaved float samples (-1..1) at a sample rate. An empty clip is silent and
// has length 0.
//
// A clip can also be made before its sound exists (pending()): it has its name and format at once, and
// its samples later, from whichever thread makes them (fill()). Until then it is not ready and reads as
// empty; fill() publishes the samples once and for all, so that a thread that sees isReady() also sees
// them whole. Backends play a clip only once it is ready.
//
// A pending clip may also wait to be wanted before anyone makes it (askWhenWanted()): a sound a run may
// never play (a level's music) then costs neither the time to make it nor its memory until then.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    // A rate or channel count below 1 gives an empty clip; a last frame missing some channels is dropped.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // A clip whose samples come later, through fill().
    static std::shared_ptr<AudioClip> pending(std::string name, int sampleRate, int channels);

    // Gives a pending clip its samples (in its format) and makes it ready; once only. Safe from any
    // thread while others only read the clip.
    void fill(std::vector<float> samples);
    // From now on the clip is made only once wanted: `ask` (which has it made) runs at the first want().
    void askWhenWanted(std::function<void()> ask);
    // Says that the clip is about to play, so that a clip waiting to be wanted is asked for now; it
    // sounds from when it is made. Call from the main loop's thread.
    void want() const;
    bool isReady() const { return ready_.load(std::memory_order_acquire); }

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const;
    std::size_t frameCount() const { return samples().size() / static_cast<std::size_t>(channels_); }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / sampleRate_; }
    bool isEmpty() const { return samples().empty(); }

  private:
    struct Pending {};
    AudioClip(Pending, std::string name, int sampleRate, int channels);

    std::string name_;
    int sampleRate_;
    int channels_;
    bool formatValid_ = true;
    std::vector<float> samples_;
    std::atomic<bool> ready_;
    mutable std::function<void()> ask_;  // empty once asked, or when nobody waits to be asked
};

}  // namespace engine
