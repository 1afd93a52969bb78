#pragma once
// What an AudioSource plays through: platform/sdl (SDL2_mixer) or platform/headless.
//
// A voice belongs to one audio source: its clip (played, looped, paused, stopped) and any number of
// one-shots that overlap on top of it. Volume and mute apply to everything the voice plays at once,
// one-shots already playing included; stop, pause and resume act on the clip and the one-shots alike.
// Unknown voices are ignored. All calls come from the main loop.
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

class AudioClip;

using VoiceId = std::uint32_t;  // 0 is no voice

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // `sourceName` names the voice in logs and recordings.
    virtual VoiceId createVoice(std::string_view sourceName) = 0;
    virtual void destroyVoice(VoiceId voice) = 0;

    // Plays `clip` from its start in place of the voice's clip; an empty clip plays silence, none
    // plays nothing.
    virtual void play(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void playOneShot(VoiceId voice, std::shared_ptr<const AudioClip> clip, float volumeScale) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void pause(VoiceId voice) = 0;
    virtual void resume(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;  // 0..1
    virtual void setMute(VoiceId voice, bool mute) = 0;
    virtual void setLoop(VoiceId voice, bool loop) = 0;
    // Whether the voice's clip is playing (not stopped, not paused, not past its end).
    virtual bool isPlaying(VoiceId voice) const = 0;

    // The whole app going to the background (true) or coming back: every sound holds its place.
    virtual void setPaused(bool paused) = 0;
    // Between frames, with the real seconds the frame took.
    virtual void update(float realSeconds) = 0;
};

}  // namespace engine
