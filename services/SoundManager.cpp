/*
 * Plays one-shot effects on one audio source and looped music on another, each with a stored
 * switch that reaches its source as mute. At start a missing switch is written as on and both
 * sources are brought in line with the store; from then on a toggle changes store and source
 * together. The music volume is moved by frame tasks that share one counter, so the newest rise or
 * fall takes over from one still running.
 */
#include "services/SoundManager.h"

#include "data/PreferenceKey.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

#include <algorithm>

namespace Tarnwick {

namespace {

// A key that was never written reads as 1, so a switch counts as on even before start() has stored
// it.
bool isOff(const engine::PreferenceStore& store, std::string_view key) {
    return store.getInt(key, 1) == 0;
}

}  // namespace

void SoundManager::start() {
    engine::PreferenceStore& store = engine().preferences();
    if (!store.hasKey(PreferenceKey::SOUND_PPK)) store.setInt(PreferenceKey::SOUND_PPK, 1);
    if (!store.hasKey(PreferenceKey::MUSIC_PPK)) store.setInt(PreferenceKey::MUSIC_PPK, 1);
    soundSource->setMute(IsSoundOff());
    musicSource->setMute(IsMusicOff());
}

bool SoundManager::IsSoundOff() const {
    return isOff(engine().preferences(), PreferenceKey::SOUND_PPK);
}

bool SoundManager::IsMusicOff() const {
    return isOff(engine().preferences(), PreferenceKey::MUSIC_PPK);
}

// The switch is not consulted: a muted source is silent anyway.
void SoundManager::PlayOneSound(const SoundClip& clip) {
    soundSource->playOneShot(clip.AudioClip(), 1.0f);
}

void SoundManager::PlayMusic(const SoundClip& clip, float volumeUpTime) {
    if (IsMusicOff()) return;
    musicSource->setClip(clip.AudioClip());
    musicSource->setLoop(true);
    musicSource->play();
    startTask(CRVolumeUp(volumeUpTime));
}

void SoundManager::PauseMusic() {
    musicSource->pause();
}

void SoundManager::ResumeMusic() {
    musicSource->unPause();
}

void SoundManager::StopMusic(float volumeDownTime) {
    musicSource->stop();
    startTask(CRVolumeDown(volumeDownTime));
}

void SoundManager::ToggleSound() {
    // The old off state is the new on state: a stored 0 gives true, so 1 is written and the source
    // is unmuted.
    SetSwitch(PreferenceKey::SOUND_PPK, soundSource, IsSoundOff());
}

// Music keeps playing (muted) or stays silent: only PlayMusic starts a track.
void SoundManager::ToggleMusic() {
    SetSwitch(PreferenceKey::MUSIC_PPK, musicSource, IsMusicOff());
}

void SoundManager::SetSwitch(std::string_view key, engine::AudioSource* source, bool on) {
    engine().preferences().setInt(key, on ? 1 : 0);
    source->setMute(!on);
}

engine::Task SoundManager::CRVolumeUp(float time) {
    const int change = ++volumeChange_;
    float elapsed = 0.0f;
    // A time of 0 skips the loop, so elapsed / time never divides by zero.
    while (elapsed < time && change == volumeChange_) {
        elapsed += engine().clock().deltaTime();
        musicSource->setVolume(kMaxMusicVolume * std::min(elapsed / time, 1.0f));
        co_await engine::nextFrame();
    }
}

engine::Task SoundManager::CRVolumeDown(float time) {
    const int change = ++volumeChange_;
    // The fall begins at the volume actually reached, so one that interrupts a rise does not jump:
    // from 0.05, half the time gives 0.025.
    const float startVolume = musicSource->volume();
    float elapsed = 0.0f;
    while (elapsed < time && change == volumeChange_) {
        elapsed += engine().clock().deltaTime();
        musicSource->setVolume(startVolume * (1.0f - std::min(elapsed / time, 1.0f)));
        co_await engine::nextFrame();
    }
}

}  // namespace Tarnwick
