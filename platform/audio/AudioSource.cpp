/*
 * Keeps the source's settings here and passes them on to a backend voice, which is made only by
 * the first play() or playOneShot() that gets past canPlay(). Until then voice_ is 0 and the
 * setters only store; ensureVoice() then copies the stored values over. From there on each setter
 * updates both, until onDestroy() gives the voice back.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <cmath>

namespace engine {

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_) engine().audio().setLoop(voice_, loop_);
}

void AudioSource::setVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : clamp01(volume);
    if (voice_) engine().audio().setVolume(voice_, volume_);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (voice_) engine().audio().setMute(voice_, mute_);
}

bool AudioSource::canPlay() const {
    if (gameObject().activeInHierarchy() && enabled() && !gameObject().isDestroyed()) return true;
    log::warning("AudioSource: '" + gameObject().name() + "' is switched off and cannot play");
    return false;
}

VoiceId AudioSource::ensureVoice() {
    if (voice_) return voice_;
    AudioBackend& audio = engine().audio();
    voice_ = audio.createVoice(gameObject().name());
    audio.setVolume(voice_, volume_);
    audio.setMute(voice_, mute_);
    audio.setLoop(voice_, loop_);
    return voice_;
}

void AudioSource::play() {
    if (!canPlay()) return;
    // Comes before the backend's play(), so a clip waiting to be wanted has been asked for by
    // then, though it may not be ready yet.
    if (clip_) clip_->want();
    engine().audio().play(ensureVoice(), clip_);
}

void AudioSource::stop() {
    if (voice_) engine().audio().stop(voice_);
}

void AudioSource::pause() {
    if (voice_) engine().audio().pause(voice_);
}

void AudioSource::unPause() {
    if (voice_ && canPlay()) engine().audio().resume(voice_);
}

bool AudioSource::isPlaying() const {
    return voice_ && engine().audio().isPlaying(voice_);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip || !canPlay()) return;
    // NaN is tested apart because std::max(NaN, 0.0f) returns NaN. Negative scales become 0, and
    // there is no upper limit here: 2 stays 2.
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    engine().audio().playOneShot(ensureVoice(), std::move(clip), scale);
}

void AudioSource::onDestroy() {
    if (!voice_) return;
    engine().audio().destroyVoice(voice_);
    voice_ = 0;
}

}  // namespace engine
