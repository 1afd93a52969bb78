/*
 * Shares a fixed set of mixer channels among the voices and records which voice owns each channel,
 * in what order they started and which clips are already converted. play() and playOneShot() get a
 * chunk from chunkFor(), and start() puts it on a channel from freeChannel(); release() gives the
 * channel back. While the device opens in the background deviceOpen_ stays false and no channel
 * has an owner, so the main loop leaves the mixer alone. update() has to keep running: it collects
 * the opened device, frees finished channels and starts the clips that were waiting.
 */
#include "platform/sdl/MixerAudio.h"

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

MixerAudio::MixerAudio(std::unique_ptr<MixerApi> api)
    : api_(std::move(api)), deviceOpen_(true), channels_(kChannelCount) {
    api_->allocateChannels(kChannelCount);
}

MixerAudio::MixerAudio(std::unique_ptr<MixerApi> api, OpenInBackground)
    : api_(std::move(api)), openingDue_(true), channels_(kChannelCount) {}

MixerAudio::~MixerAudio() {
    // get() blocks until the thread has left openAudio(), and its result tells whether there is a
    // device to shut down even when no update() has collected it.
    if (opening_.valid()) deviceOpen_ = opening_.get();  // the opening thread may not outlive the api
    if (!deviceOpen_) return;
    // Channels play from the samples the chunks own, so they are halted before the chunks are
    // freed, and the device is closed last.
    api_->haltChannel(kMixerAllChannels);
    for (const auto& [clip, cached] : chunks_)
        if (cached.chunk) api_->freeChunk(cached.chunk);
    api_->closeAudio();
}

MixerAudio::Voice* MixerAudio::find(VoiceId id) {
    auto found = voices_.find(id);
    return found == voices_.end() ? nullptr : &found->second;
}

VoiceId MixerAudio::createVoice(std::string_view sourceName) {
    // Ids count up from 1, which leaves 0 to mark a channel without an owner.
    const VoiceId id = nextVoice_++;
    voices_[id].sourceName = std::string(sourceName);
    return id;
}

void MixerAudio::destroyVoice(VoiceId id) {
    Voice* voice = find(id);
    if (!voice) return;
    // Must come before the erase: release() looks the owner up in voices_.
    haltVoice(id, *voice);
    voices_.erase(id);
}

// Replaces the voice's clip but leaves its one-shots sounding. A null clip just ends the old one;
// a clip that cannot sound yet is kept in awaited for startAwaitedClips().
void MixerAudio::play(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    Voice* voice = find(id);
    if (!voice) return;
    if (voice->clipChannel >= 0) {
        api_->haltChannel(voice->clipChannel);
        release(voice->clipChannel);
    }
    // Playing lifts a pause of the voice, for its one-shots too.
    if (voice->paused && !appPaused_) forEachChannel(id, [this](int channel) { api_->resume(channel); });
    // If the app is paused the channels stay paused for now; with this flag cleared,
    // setPaused(false) will resume them.
    voice->paused = false;
    voice->silentLoop = false;
    voice->awaited.reset();
    if (clip && !canSound(*clip)) {
        voice->awaited = std::move(clip);
        return;
    }
    startClip(id, *voice, clip);
}

bool MixerAudio::canSound(const AudioClip& clip) const {
    return deviceOpen_ && clip.isReady();
}

// Reads the loop flag when the clip starts, so a setLoop() made while the clip was awaited still
// counts. An empty clip takes no channel: looping, it is only marked as playing silence, otherwise
// it is over at once.
void MixerAudio::startClip(VoiceId id, Voice& voice, const std::shared_ptr<const AudioClip>& clip) {
    voice.silentLoop = clip && clip->isEmpty() && voice.loop;
    if (!clip || clip->isEmpty()) return;
    if (const MixerChunk chunk = chunkFor(clip))
        voice.clipChannel = start(id, voice, chunk, voice.loop ? -1 : 0, 1.0f);
}

// Leaves clipChannel alone, which is how freeChannel() tells a one-shot from a clip. On a paused
// voice the shot still takes a channel, but start() holds it paused.
void MixerAudio::playOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    Voice* voice = find(id);
    if (!voice || !clip || !canSound(*clip) || clip->isEmpty()) return;
    if (const MixerChunk chunk = chunkFor(clip)) start(id, *voice, chunk, 0, volumeScale);
}

void MixerAudio::stop(VoiceId id) {
    if (Voice* voice = find(id)) haltVoice(id, *voice);
}

void MixerAudio::pause(VoiceId id) {
    Voice* voice = find(id);
    if (!voice) return;
    voice->paused = true;
    forEachChannel(id, [this](int channel) { api_->pause(channel); });
}

void MixerAudio::resume(VoiceId id) {
    Voice* voice = find(id);
    if (!voice) return;
    voice->paused = false;
    if (!appPaused_) forEachChannel(id, [this](int channel) { api_->resume(channel); });
}

void MixerAudio::setVolume(VoiceId id, float volume) {
    Voice* voice = find(id);
    if (!voice) return;
    // std::clamp lets NaN through and it cannot be rounded to a channel volume, so it is turned
    // into silence here.
    voice->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    forEachChannel(id, [this, voice](int channel) { applyVolume(*voice, channel); });
}

void MixerAudio::setMute(VoiceId id, bool mute) {
    Voice* voice = find(id);
    if (!voice) return;
    voice->mute = mute;
    forEachChannel(id, [this, voice](int channel) { applyVolume(*voice, channel); });
}

void MixerAudio::setLoop(VoiceId id, bool loop) {
    Voice* voice = find(id);
    if (!voice) return;
    voice->loop = loop;
    if (!loop) voice->silentLoop = false;
}

// Reports on the clip, not on one-shots. An awaited clip counts as playing, and so does one held
// only by setPaused(), because the mixer reports a paused channel as playing.
bool MixerAudio::isPlaying(VoiceId id) const {
    auto found = voices_.find(id);
    if (found == voices_.end()) return false;
    const Voice& voice = found->second;
    if (voice.paused) return false;
    return voice.silentLoop || voice.awaited ||
           (voice.clipChannel >= 0 && api_->isChannelPlaying(voice.clipChannel));
}

// Coming back resumes channel by channel, so that a voice paused by the game stays paused.
void MixerAudio::setPaused(bool paused) {
    // Stored even before the device is open, so that start() pauses whatever begins while the app
    // is paused.
    appPaused_ = paused;
    if (!deviceOpen_) return;
    if (paused) {
        api_->pause(kMixerAllChannels);
        return;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
        const Voice* owner = find(channels_[channel].owner);
        if (owner && !owner->paused) api_->resume(channel);
    }
}

void MixerAudio::update(float /*realSeconds*/) {
    startOpening();
    finishOpening();
    if (!deviceOpen_) return;
    // Finished channels are freed first, so the awaited clips can have them.
    releaseFinished();
    startAwaitedClips();
}

// Begun at the first update, after the first frame is drawn: opening the device loads the mixer and its
// codecs, which the first frame must not wait behind.
void MixerAudio::startOpening() {
    if (!openingDue_) return;
    openingDue_ = false;
    // The thread is given only the api, and the main loop does not call the api again until get()
    // has returned the result.
    opening_ = std::async(std::launch::async, [api = api_.get()] { return api->openAudio(); });
}

void MixerAudio::finishOpening() {
    // A wait of zero seconds only polls, so the frame is not held up. get() leaves opening_
    // invalid, so the result is handled once.
    if (!opening_.valid() || opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    deviceOpen_ = opening_.get();
    if (!deviceOpen_) {
        log::warning("MixerAudio: no audio device (" + api_->error() + "), the game plays silently");
        return;
    }
    api_->allocateChannels(kChannelCount);
}

void MixerAudio::startAwaitedClips() {
    for (auto& [id, voice] : voices_) {
        if (!voice.awaited || !canSound(*voice.awaited)) continue;
        const std::shared_ptr<const AudioClip> clip = std::move(voice.awaited);
        voice.awaited.reset();
        startClip(id, voice, clip);
    }
}

// Converted once per clip; a clip that cannot be converted is remembered too, so it logs once.
MixerChunk MixerAudio::chunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = chunks_.find(clip.get());
    if (found != chunks_.end()) return found->second.chunk;
    const MixerChunk chunk = api_->loadChunk(*clip);
    if (!chunk) log::warning("MixerAudio: cannot convert the clip '" + clip->name() + "' for the device");
    chunks_.emplace(clip.get(), CachedChunk{clip, chunk});
    return chunk;
}

// Returns the channel, or -1 when none could be had or the mixer refused. startClip() stores that
// value as clipChannel, where -1 means no channel.
int MixerAudio::start(VoiceId id, Voice& voice, MixerChunk chunk, int loops, float volumeScale) {
    const int channel = freeChannel();
    if (channel < 0) return -1;
    // Filled in before applyVolume(), which reads volumeScale from this entry.
    channels_[channel] = {id, volumeScale, nextStart_++};
    applyVolume(voice, channel);  // before it sounds: a muted voice must not blip
    if (!api_->playChannel(channel, chunk, loops)) {
        log::warning("MixerAudio: '" + voice.sourceName + "' could not play: " + api_->error());
        release(channel);
        return -1;
    }
    if (voice.paused || appPaused_) api_->pause(channel);
    return channel;
}

// A free channel; when all are taken, the oldest one-shot makes room, as a new shot matters more.
int MixerAudio::freeChannel() {
    auto isFree = [](const Channel& channel) { return channel.owner == 0; };
    auto free = std::find_if(channels_.begin(), channels_.end(), isFree);
    if (free == channels_.end()) {
        // The mixer is asked about ended channels only once no entry is free.
        releaseFinished();
        free = std::find_if(channels_.begin(), channels_.end(), isFree);
    }
    if (free != channels_.end()) return static_cast<int>(free - channels_.begin());
    int oldest = -1;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        const Voice* owner = find(channels_[channel].owner);
        // A channel that is its owner's clipChannel carries a clip and is not taken away; if all
        // 24 carry clips, the result stays -1 and the new sound is dropped.
        const bool oneShot = owner && owner->clipChannel != channel;
        if (oneShot && (oldest < 0 || channels_[channel].startOrder < channels_[oldest].startOrder))
            oldest = channel;
    }
    if (oldest >= 0) {
        api_->haltChannel(oldest);
        release(oldest);
    }
    return oldest;
}

// Forgets the channel on both sides. The owner's clipChannel is reset only if it names this
// channel, so a one-shot that ends does not detach the clip.
void MixerAudio::release(int channel) {
    if (Voice* owner = find(channels_[channel].owner); owner && owner->clipChannel == channel)
        owner->clipChannel = -1;
    channels_[channel] = {};
}

void MixerAudio::releaseFinished() {
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (channels_[channel].owner && !api_->isChannelPlaying(channel)) release(channel);
}

// Releasing inside the loop is fine, as forEachChannel() goes by index and checks each owner
// afresh. Volume, mute and loop survive for the next play().
void MixerAudio::haltVoice(VoiceId id, Voice& voice) {
    forEachChannel(id, [this](int channel) {
        api_->haltChannel(channel);
        release(channel);
    });
    voice.paused = false;
    voice.silentLoop = false;
    voice.awaited.reset();
}

void MixerAudio::applyVolume(const Voice& voice, int channel) {
    const float level = voice.mute ? 0.0f : voice.volume * channels_[channel].volumeScale;
    // Volume 0.5 with scale 0.5 gives 0.25 * 128 = 32. Clamped again because volumeScale may
    // exceed 1: 0.8 * 1.5 = 1.2 becomes 128.
    const int volume = static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * kMixerMaxVolume));
    api_->setChannelVolume(channel, volume);
}

template <typename Action>
void MixerAudio::forEachChannel(VoiceId id, Action action) {
    for (int channel = 0; channel < kChannelCount; ++channel)
        if (channels_[channel].owner == id) action(channel);
}

std::unique_ptr<AudioBackend> createMixerAudio(std::unique_ptr<MixerApi> api) {
    if (!api->openAudio()) {
        log::warning("MixerAudio: no audio device (" + api->error() + "), the game plays silently");
        return nullptr;
    }
    return std::make_unique<MixerAudio>(std::move(api));
}

std::unique_ptr<AudioBackend> createMixerAudio() {
    return createMixerAudio(createSdlMixerApi());
}

// Returns before anything is opened, so a missing device shows only later, through deviceOpen(),
// not as nullptr here.
std::unique_ptr<MixerAudio> openMixerAudioInBackground(std::unique_ptr<MixerApi> api) {
    return std::make_unique<MixerAudio>(std::move(api), MixerAudio::OpenInBackground{});
}

std::unique_ptr<MixerAudio> openMixerAudioInBackground() {
    return openMixerAudioInBackground(createSdlMixerApi());
}

}  // namespace engine
