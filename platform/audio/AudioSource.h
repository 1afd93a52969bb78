#pragma once
// Plays audio clips from a scene object, through the engine's audio backend: one clip at a time with
// play() (optionally looping), and any number of overlapping one-shots with playOneShot(). Volume and
// mute apply to everything the source plays, at once, one-shots already playing included; stop() and
// pause() act on the one-shots as well. A source plays only while its object is active and it is
// enabled; switching it off stops it.
#include "platform/core/AudioBackend.h"
#include "platform/core/Component.h"

#include <memory>

namespace engine {

class AudioClip;

class AudioSource : public Component {
  public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Takes effect at the next play().
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    bool mute() const { return mute_; }
    void setMute(bool mute);

    // Plays the clip from its start (a source without a clip plays nothing).
    void play();
    void stop();
    void pause();
    void unPause();
    // The clip started by play() is sounding: not stopped, paused or over.
    bool isPlaying() const;
    // Plays `clip` once over whatever the source plays, at volume × volumeScale; no clip: nothing.
    void playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);

    VoiceId voice() const { return voice_; }  // 0 until the source first plays

  protected:
    void onDisable() override { stop(); }
    void onDestroy() override;

  private:
    bool canPlay() const;
    VoiceId ensureVoice();

    std::shared_ptr<const AudioClip> clip_;
    VoiceId voice_ = 0;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
};

}  // namespace engine
