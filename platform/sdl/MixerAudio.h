#pragma once
// The audio backend on SDL2_mixer. Every voice plays on mixer channels of its own: at most one for its
// clip and one per one-shot still sounding, so volume, mute, pause and stop reach the one-shots already
// playing. Each clip is converted for the device once, on its first play, and kept until shutdown.
//
// The mixer cannot change the looping of a channel already playing: setLoop() takes effect at the
// voice's next play(). Finished channels are found by asking the mixer from the main loop (update(),
// or when every channel is taken), never from inside a mixer callback.
//
// A clip that cannot sound yet, because it is still being made or the device is still opening (see
// openMixerAudioInBackground), is waited for: a voice's clip starts at the first update() at which it
// can (unless the voice was stopped or given another clip meanwhile), and a one-shot is skipped.
#include "platform/core/AudioBackend.h"
#include "platform/sdl/MixerApi.h"

#include <future>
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
    // `api` opens the device on a thread of its own from the first update(), which sees when it is done.
    struct OpenInBackground {};
    MixerAudio(std::unique_ptr<MixerApi> api, OpenInBackground);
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

    // Whether the device is open (false while it is opening, and for good when it could not be opened).
    bool deviceOpen() const { return deviceOpen_; }

  private:
    struct Voice {
        std::string sourceName;
        float volume = 1.0f;
        bool mute = false;
        bool loop = false;
        bool paused = false;
        bool silentLoop = false;  // an empty clip looping: it plays silence until stopped
        int clipChannel = -1;
        std::shared_ptr<const AudioClip> awaited;  // to start once it and the device are ready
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
    bool canSound(const AudioClip& clip) const;
    void startClip(VoiceId id, Voice& voice, const std::shared_ptr<const AudioClip>& clip);
    void startOpening();
    void finishOpening();
    void startAwaitedClips();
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
    bool openingDue_ = false;    // the device is to be opened in the background at the next update()
    std::future<bool> opening_;  // the device opening in the background, until update() sees it done
    bool deviceOpen_ = false;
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
// The backend at once, its device opening in the background from the first update() so that start-up
// does not wait for it; without a device it logs one line once it knows and plays silently.
std::unique_ptr<MixerAudio> openMixerAudioInBackground(std::unique_ptr<MixerApi> api);
std::unique_ptr<MixerAudio> openMixerAudioInBackground();

}  // namespace engine
