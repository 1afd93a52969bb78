#pragma once
// Sound effects and the level music, obeying the sound and music switches kept in the preference store.
#include "data/SoundClip.h"
#include "platform/core/Component.h"

#include <string_view>

namespace engine {
class AudioSource;
}

namespace Tarnwick {

class SoundManager : public engine::Component {
  public:
    // Scene data.
    engine::AudioSource* soundSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
    SoundClip button;
    SoundClip shoot;
    SoundClip targetExplode;
    SoundClip coin;
    SoundClip completedLevel;
    SoundClip levelFailed;
    SoundClip tick;
    SoundClip unlock;
    SoundClip rewarded;

    static constexpr float kMaxMusicVolume = 0.1f;

    bool IsSoundOff() const;
    bool IsMusicOff() const;
    void PlayOneSound(const SoundClip& clip);
    void PlayMusic(const SoundClip& clip, float volumeUpTime);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic(float volumeDownTime);
    void ToggleSound();
    void ToggleMusic();

  protected:
    void start() override;

  private:
    engine::Task CRVolumeUp(float time);
    engine::Task CRVolumeDown(float time);
    void SetSwitch(std::string_view key, engine::AudioSource* source, bool on);

    // Grows with every rise or fall of the music volume; a running one ends when a newer one begins,
    // so a fall that outlasts a following PlayMusic cannot silence the new track.
    int volumeChange_ = 0;
};

}  // namespace Tarnwick
