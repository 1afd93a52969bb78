// The mixer interface on SDL2_mixer. Clips are converted to the device's format through an SDL audio
// stream and wrapped in chunks that own the converted buffer, so Mix_FreeChunk releases it.
#include "platform/audio/AudioClip.h"
#include "platform/sdl/MixerApi.h"

#include <SDL.h>        // Required for: SDL_InitSubSystem, SDL_AudioStream, SDL_malloc
#include <SDL_mixer.h>  // Required for: Mix_OpenAudio, Mix_PlayChannel, Mix_Chunk

#include <map>

namespace engine {

namespace {

constexpr int kDeviceRate = 44100;   // Hz, the rate the game's clips are made at
constexpr int kDeviceChannels = 2;   // stereo, what every device offers
constexpr int kBufferFrames = 1024;  // about 23 ms of latency at 44.1 kHz

class SdlMixerApi final : public MixerApi {
  public:
    ~SdlMixerApi() override { closeAudio(); }

    bool openAudio() override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error_ = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(kDeviceRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kBufferFrames) != 0) {
            error_ = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_QuerySpec(&rate_, &format_, &channels_);
        open_ = true;
        return true;
    }

    void closeAudio() override {
        if (!open_) return;
        Mix_HaltChannel(kMixerAllChannels);
        for (auto& [id, chunk] : chunks_) Mix_FreeChunk(chunk);
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

    std::string error() const override { return error_; }
    void allocateChannels(int count) override { Mix_AllocateChannels(count); }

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
        Mix_FreeChunk(found->second);
        chunks_.erase(found);
    }

    bool playChannel(int channel, MixerChunk id, int loops) override {
        auto found = chunks_.find(id);
        if (found == chunks_.end()) return false;
        if (Mix_PlayChannel(channel, found->second, loops) < 0) {
            error_ = Mix_GetError();
            return false;
        }
        return true;
    }

    void haltChannel(int channel) override { Mix_HaltChannel(channel); }
    void setChannelVolume(int channel, int volume) override { Mix_Volume(channel, volume); }
    void pause(int channel) override { Mix_Pause(channel); }
    void resume(int channel) override { Mix_Resume(channel); }
    bool isChannelPlaying(int channel) const override { return Mix_Playing(channel) != 0; }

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
            buffer && length > 0 ? Mix_QuickLoad_RAW(buffer, static_cast<Uint32>(length)) : nullptr;
        if (!chunk) {
            SDL_free(buffer);
            return nullptr;
        }
        chunk->allocated = 1;
        return chunk;
    }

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
