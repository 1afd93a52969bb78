#pragma once
// The audio backend on SDL2_mixer. Every voice plays on mixer channels of its own: at most one for its
// clip and one per one-shot still sounding, so volume, mute, pause and stop reach the one-shots already
// playing. Each clip is converted for the device once, on its first play, and kept until shutdown.
//
// The mixer cannot change the looping of a channel already playing: setLoop() takes effect at the
// voice's next play(). Finished channels are found by asking the mixer from the main loop (update(),
// or when every channel is taken), never from inside a mixer callback.
#include "platform/core/AudioBackend.h"
#include "platform/sdl/MixerApi.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class MixerAudio final : public AudioBackend {
  public:
    static constexpr int kChannelCount = 24;  // enough for a burst of shots, hits and coins at once

    // `api` must have opened the audio device.
    explicit MixerAudio(std::unique_ptr<MixerApi> api);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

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

  private:
    struct Voice {
        std::string sourceName;
        float volume = 1.0f;
        bool mute = false;
        bool loop = false;
        bool paused = false;
        bool silentLoop = false;  // an empty clip looping: it plays silence until stopped
        int clipChannel = -1;
    };
    struct Channel {
        VoiceId owner = 0;  // 0: free
        float volumeScale = 1.0f;
        std::uint64_t startOrder = 0;  // which one-shot is the oldest
    };
    struct CachedChunk {
        std::shared_ptr<const AudioClip> clip;  // held, so its address is never reused by another clip
        MixerChunk chunk = 0;
    };

    Voice* find(VoiceId id);
    MixerChunk chunkFor(const std::shared_ptr<const AudioClip>& clip);
    int start(VoiceId id, Voice& voice, MixerChunk chunk, int loops, float volumeScale);
    int freeChannel();
    void release(int channel);
    void releaseFinished();
    void haltVoice(VoiceId id, Voice& voice);
    void applyVolume(const Voice& voice, int channel);
    template <typename Action>
    void forEachChannel(VoiceId id, Action action);

    std::unique_ptr<MixerApi> api_;
    std::map<VoiceId, Voice> voices_;
    std::vector<Channel> channels_;
    std::map<const AudioClip*, CachedChunk> chunks_;
    VoiceId nextVoice_ = 1;
    std::uint64_t nextStart_ = 1;
    bool appPaused_ = false;
};

// The backend on the given mixer, or nullptr after one log line when it finds no audio device.
std::unique_ptr<AudioBackend> createMixerAudio(std::unique_ptr<MixerApi> api);
// The backend on SDL2_mixer and the default device; nullptr (the game then plays silently) without one.
std::unique_ptr<AudioBackend> createMixerAudio();

}  // namespace engine
