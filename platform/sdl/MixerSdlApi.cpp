// The mixer interface on SDL2_mixer. Clips are converted to the device's format through an SDL audio
// stream and wrapped in chunks that own the converted buffer, so Mix_FreeChunk releases it.
// SDL2_mixer is not linked at exec: it and the codecs it brings in are loaded when the device is opened,
// off the first frame, and a machine without it plays silently.
#include "platform/audio/AudioClip.h"
#include "platform/base/SharedLibrary.h"
#include "platform/sdl/MixerApi.h"

#include <SDL.h>        // Required for: SDL_InitSubSystem, SDL_AudioStream, SDL_malloc
#include <SDL_mixer.h>  // Required for: Mix_Chunk and the types of the functions below

#include <map>

namespace engine {

namespace {

constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";

// The SDL2_mixer functions the backend calls, found in the library once it is loaded.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    std::string error;  // why the library cannot be used; empty when every function was found

    bool isComplete() const { return error.empty(); }
};

// On the desktop the functions are looked up in the library; the browser's program has the mixer built
// in, so there the table points at it.
#ifdef __EMSCRIPTEN__
#define SPINSHOT_BIND_MIXER(member, function) (mix.member = &function, true)
#else
#define SPINSHOT_BIND_MIXER(member, function) library.bind(mix.member, #function)
#endif

MixerLibrary loadMixerLibrary() {
#ifndef __EMSCRIPTEN__
    SharedLibrary library(kMixerLibrary);
#endif
    MixerLibrary mix;
    const bool complete =
        SPINSHOT_BIND_MIXER(openAudio, Mix_OpenAudio) && SPINSHOT_BIND_MIXER(querySpec, Mix_QuerySpec) &&
        SPINSHOT_BIND_MIXER(closeAudio, Mix_CloseAudio) &&
        SPINSHOT_BIND_MIXER(allocateChannels, Mix_AllocateChannels) &&
        SPINSHOT_BIND_MIXER(quickLoadRaw, Mix_QuickLoad_RAW) &&
        SPINSHOT_BIND_MIXER(freeChunk, Mix_FreeChunk) &&
        SPINSHOT_BIND_MIXER(playChannelTimed, Mix_PlayChannelTimed) &&
        SPINSHOT_BIND_MIXER(haltChannel, Mix_HaltChannel) && SPINSHOT_BIND_MIXER(volume, Mix_Volume) &&
        SPINSHOT_BIND_MIXER(pause, Mix_Pause) && SPINSHOT_BIND_MIXER(resume, Mix_Resume) &&
        SPINSHOT_BIND_MIXER(playing, Mix_Playing);
#ifndef __EMSCRIPTEN__
    if (!complete) mix.error = "SDL2_mixer cannot be used: " + library.error();
#else
    (void)complete;
#endif
    return mix;
}
#undef SPINSHOT_BIND_MIXER

// Loaded at the first opening, on whichever thread opens the device, and kept for the process.
const MixerLibrary& mixerLibrary() {
    static const MixerLibrary library = loadMixerLibrary();
    return library;
}

constexpr int kDeviceRate = 44100;   // Hz, the rate the game's clips are made at
constexpr int kDeviceChannels = 2;   // stereo, what every device offers
constexpr int kBufferFrames = 1024;  // about 23 ms of latency at 44.1 kHz

class SdlMixerApi final : public MixerApi {
  public:
    ~SdlMixerApi() override { closeAudio(); }

    bool openAudio() override {
        const MixerLibrary& library = mixerLibrary();
        if (!library.isComplete()) {
            error_ = library.error;
            return false;
        }
        mix_ = &library;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        if (mix_->openAudio(kDeviceRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kBufferFrames) != 0) {
            error_ = SDL_GetError();  // the mixer reports through SDL's error
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        mix_->querySpec(&rate_, &format_, &channels_);
        open_ = true;
        return true;
    }

    void closeAudio() override {
        if (!open_) return;
        mix_->haltChannel(kMixerAllChannels);
        for (auto& [id, chunk] : chunks_) mix_->freeChunk(chunk);
        chunks_.clear();
        mix_->closeAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

    std::string error() const override { return error_; }
    void allocateChannels(int count) override {
        if (open_) mix_->allocateChannels(count);
    }

    MixerChunk loadChunk(const AudioClip& clip) override {
        if (!open_ || clip.isEmpty()) return 0;
        Mix_Chunk* chunk = convert(clip);
        if (!chunk) return 0;
        const MixerChunk id = nextChunk_++;
        chunks_.emplace(id, chunk);
        return id;
    }

    void freeChunk(MixerChunk id) override {
        auto found = chunks_.find(id);
        if (found == chunks_.end()) return;
        mix_->freeChunk(found->second);
        chunks_.erase(found);
    }

    bool playChannel(int channel, MixerChunk id, int loops) override {
        auto found = chunks_.find(id);
        if (found == chunks_.end()) return false;
        if (mix_->playChannelTimed(channel, found->second, loops, -1) < 0) {  // -1: no time limit
            error_ = SDL_GetError();
            return false;
        }
        return true;
    }

    void haltChannel(int channel) override {
        if (open_) mix_->haltChannel(channel);
    }
    void setChannelVolume(int channel, int volume) override {
        if (open_) mix_->volume(channel, volume);
    }
    void pause(int channel) override {
        if (open_) mix_->pause(channel);
    }
    void resume(int channel) override {
        if (open_) mix_->resume(channel);
    }
    bool isChannelPlaying(int channel) const override { return open_ && mix_->playing(channel) != 0; }

  private:
    // The clip's float samples resampled and converted to the device's format, in a buffer the chunk
    // owns (allocated with SDL_malloc, as Mix_FreeChunk frees it with SDL_free).
    Mix_Chunk* convert(const AudioClip& clip) {
        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(clip.channels()), clip.sampleRate(), format_,
                               static_cast<Uint8>(channels_), rate_);
        if (!stream) return nullptr;
        const int bytes = static_cast<int>(clip.samples().size() * sizeof(float));
        Uint8* buffer = nullptr;
        int length = 0;
        if (SDL_AudioStreamPut(stream, clip.samples().data(), bytes) == 0 &&
            SDL_AudioStreamFlush(stream) == 0) {
            length = SDL_AudioStreamAvailable(stream);
            buffer = length > 0 ? static_cast<Uint8*>(SDL_malloc(static_cast<std::size_t>(length))) : nullptr;
            if (buffer) length = SDL_AudioStreamGet(stream, buffer, length);
        }
        SDL_FreeAudioStream(stream);
        Mix_Chunk* chunk =
            buffer && length > 0 ? mix_->quickLoadRaw(buffer, static_cast<Uint32>(length)) : nullptr;
        if (!chunk) {
            SDL_free(buffer);
            return nullptr;
        }
        chunk->allocated = 1;
        return chunk;
    }

    const MixerLibrary* mix_ = nullptr;  // set by the first opening that finds the library
    std::map<MixerChunk, Mix_Chunk*> chunks_;
    MixerChunk nextChunk_ = 1;
    std::string error_;
    int rate_ = kDeviceRate;
    Uint16 format_ = MIX_DEFAULT_FORMAT;
    int channels_ = kDeviceChannels;
    bool open_ = false;
};

}  // namespace

std::unique_ptr<MixerApi> createSdlMixerApi() {
    return std::make_unique<SdlMixerApi>();
}

}  // namespace engine
