#pragma once
// Every SDL_mixer call the mixer audio backend makes, behind one small interface: the real one talks to
// the mixer and the audio device, a recording one (MixerRecordingApi) lets tests see the calls without
// a device. Channels are numbered from 0; all calls come from the main loop.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class AudioClip;

using MixerChunk = std::uint32_t;  // a clip converted to the device's sample format; 0 is none

inline constexpr int kMixerMaxVolume = 128;  // a channel at full volume
inline constexpr int kMixerAllChannels = -1;

class MixerApi {
  public:
    virtual ~MixerApi() = default;

    // Opens the audio device; false with no device, and error() says why. closeAudio() undoes it.
    virtual bool openAudio() = 0;
    virtual void closeAudio() = 0;
    virtual std::string error() const = 0;
    virtual void allocateChannels(int count) = 0;

    // Converts the clip to the device's format; the chunk owns its samples. 0 when it cannot be made.
    virtual MixerChunk loadChunk(const AudioClip& clip) = 0;
    virtual void freeChunk(MixerChunk chunk) = 0;

    // `loops` more times after the first (-1: forever). False when the mixer refuses.
    virtual bool playChannel(int channel, MixerChunk chunk, int loops) = 0;
    virtual void haltChannel(int channel) = 0;
    virtual void setChannelVolume(int channel, int volume) = 0;  // 0..kMixerMaxVolume
    virtual void pause(int channel) = 0;                         // kMixerAllChannels: every channel
    virtual void resume(int channel) = 0;
    // Sounding or paused; false once halted or over.
    virtual bool isChannelPlaying(int channel) const = 0;
};

// The mixer on the machine's default audio device.
std::unique_ptr<MixerApi> createSdlMixerApi();

}  // namespace engine
