#pragma once
// An audio backend without sound: it records every call as a readable event and keeps each voice's
// play state, advancing clips by the real seconds given to update(), so tests can see what would be
// heard. A non-looping clip stops playing once its length has passed; a looping one wraps around.
// The record keeps the latest calls only (at least kKeptEvents of them), so that a long headless run,
// which plays a sound at every shot, does not grow without end.
#include "platform/core/AudioBackend.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One call, e.g. {"playOneShot", "Sound", "shoot", 1.0}. `value` holds the volume (setVolume, and the
// volume scale of playOneShot) or 1/0 for a flag (setMute, setLoop, setPaused); the clip is "" when none.
struct AudioEvent {
    std::string call;
    std::string source;
    std::string clip;
    float value = 0.0f;

    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};
std::ostream& operator<<(std::ostream& out, const AudioEvent& event);

class HeadlessAudio final : public AudioBackend {
  public:
    static constexpr std::size_t kKeptEvents = 4096;

    // Room for the whole record up front (untouched memory until used), so recording never allocates
    // the vector again.
    HeadlessAudio() { events_.reserve(2 * kKeptEvents); }

    struct OneShot {
        std::string clip;
        float volumeScale = 1.0f;
        double remainingSeconds = 0.0;
    };
    struct Voice {
        std::string sourceName;
        std::shared_ptr<const AudioClip> clip;
        double positionSeconds = 0.0;
        float volume = 1.0f;
        bool playing = false;
        bool paused = false;
        bool loop = false;
        bool mute = false;
        std::vector<OneShot> oneShots;  // still sounding
    };

    VoiceId createVoice(std::string_view sourceName) override;
    void destroyVoice(VoiceId voice) override;
    void play(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void playOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale) override;
    void stop(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setMute(VoiceId voice, bool mute) override;
    void setLoop(VoiceId voice, bool loop) override;
    bool isPlaying(VoiceId voice) const override;
    void setPaused(bool paused) override;
    void update(float realSeconds) override;

    // --- for tests -----------------------------------------------------------------------------------
    const std::vector<AudioEvent>& events() const { return events_; }  // oldest first
    std::size_t count(std::string_view call) const;                    // kept events of that call
    void clearEvents() { events_.clear(); }
    const Voice* voice(VoiceId id) const;
    // Something of the voice is sounding and can be heard: not muted, volume above 0, app not paused.
    bool isAudible(VoiceId id) const;
    bool appPaused() const { return appPaused_; }

  private:
    Voice* find(VoiceId id);
    void record(std::string call, VoiceId id, std::string clip = {}, float value = 0.0f);
    void keep(AudioEvent event);
    static void advance(Voice& voice, double seconds);

    std::map<VoiceId, Voice> voices_;
    std::vector<AudioEvent> events_;
    VoiceId nextVoice_ = 1;
    bool appPaused_ = false;
};

std::unique_ptr<AudioBackend> createHeadlessAudio();

}  // namespace engine
