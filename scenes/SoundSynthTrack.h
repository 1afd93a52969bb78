#pragma once
// The mixing desk of the sound synthesiser: notes of simple waves with a pitch sweep and an envelope,
// added into a mono 44.1 kHz track that becomes an audio clip. Every note starts from silence and fades
// back to it within its length, so no note clicks and a track can end exactly where its last note does.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

namespace scenes::synth {

inline constexpr int kSampleRate = 44100;  // Hz

enum class Wave { Sine, Triangle, Square, Noise };

// For Noise, `pitch` and `pitchEnd` are the cutoff of its low-pass filter (0: unfiltered).
struct Note {
    double start = 0.0;   // s
    double length = 0.1;  // s, including the release
    Wave wave = Wave::Sine;
    double pitch = 440.0;    // Hz at the start
    double pitchEnd = 0.0;   // Hz at the end, 0: steady
    float level = 0.5f;      // peak amplitude
    double attack = 0.002;   // s from silence to the peak
    double decay = 0.0;      // s for the level to fall to 1/e after the attack, 0: held
    double release = 0.005;  // s of fade to silence at the end
};

// The frequency of a MIDI note number (69 is A4, 440 Hz); fractions bend the pitch.
double midiHz(double note);

class Track {
  public:
    explicit Track(double seconds);

    // Mixes the note in; the part past the track's end is cut, still fading to silence.
    void add(const Note& note);
    // The mix scaled to the given peak, as a clip.
    std::shared_ptr<engine::AudioClip> finish(std::string_view name, float peak);

  private:
    double noise();

    std::vector<float> samples_;
    std::uint32_t noise_ = 0x9E3779B9u;  // fixed, so every run makes the same sounds
};

}  // namespace scenes::synth
