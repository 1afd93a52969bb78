#pragma once
// A mixer without a device: it records every call and keeps which channels are sounding or paused, so
// tests can check what the mixer audio backend asks of SDL_mixer. A test ends a one-shot with finish().
#include "platform/sdl/MixerApi.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

// One call, e.g. {"playChannel", 3, -1, "music_breeze"}: the channel (or -1 for all), a value (volume,
// loops) and the clip of the chunk involved, "" when none.
struct MixerCall {
    std::string call;
    int channel = kMixerAllChannels;
    int value = 0;
    std::string clip;

    friend bool operator==(const MixerCall&, const MixerCall&) = default;
};
std::ostream& operator<<(std::ostream& out, const MixerCall& call);

class MixerRecordingApi final : public MixerApi {
  public:
    // What the recording knows; a test keeps a pointer to it while the backend owns the api.
    struct State {
        bool deviceAvailable = true;
        std::vector<MixerCall> calls;
        std::map<int, std::string> playing;  // channel → clip, sounding or paused
        std::set<int> paused;
        std::map<int, int> volumes;
        std::map<MixerChunk, std::string> chunks;  // loaded and not yet freed
        bool open = false;

        std::vector<MixerCall> callsOf(const std::string& call) const;
        // The channel sounding or paused with a chunk of this clip, -1 when none.
        int channelOf(const std::string& clip) const;
        // The chunk on the channel came to its end.
        void finish(int channel);
    };

    explicit MixerRecordingApi(State& state) : state_(state) {}

    bool openAudio() override;
    void closeAudio() override;
    std::string error() const override { return state_.deviceAvailable ? "" : "no audio device"; }
    void allocateChannels(int count) override;
    MixerChunk loadChunk(const AudioClip& clip) override;
    void freeChunk(MixerChunk chunk) override;
    bool playChannel(int channel, MixerChunk chunk, int loops) override;
    void haltChannel(int channel) override;
    void setChannelVolume(int channel, int volume) override;
    void pause(int channel) override;
    void resume(int channel) override;
    bool isChannelPlaying(int channel) const override { return state_.playing.count(channel) > 0; }

  private:
    void record(std::string call, int channel = kMixerAllChannels, int value = 0, std::string clip = {});
    std::string clipOf(MixerChunk chunk) const;

    State& state_;
    MixerChunk nextChunk_ = 1;
};

}  // namespace engine
