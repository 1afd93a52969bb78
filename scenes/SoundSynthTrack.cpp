/*
 * Builds a sound by summing notes into one buffer of float samples. Each add call runs an
 * oscillator or the noise generator sample by sample, shapes it with ramps and a decay, and adds
 * it to what is there, so notes may overlap. The noise state carries on from note to note, so the
 * order of noise notes changes the result. The finish call scales the mix and moves the buffer
 * out, so it has to come last.
 */
#include "scenes/SoundSynthTrack.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace scenes::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSineSize = 4096;     // table entries per turn; interpolated, far finer than hearing
constexpr int kFilterRefresh = 32;  // samples between updates of a sweeping noise filter

// std::sin per sample made the music loops several times slower to build.
const std::array<float, kSineSize + 1>& sineTable() {
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> values{};
        // The entry past the full turn lets sine read index + 1 even at index 4095.
        for (int i = 0; i <= kSineSize; ++i) values[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
        return values;
    }();
    return table;
}

// Needs phase in [0, 1), as add keeps it: 0.25 reads entry 1024, while 1.0 would run past the
// table.
double sine(double phase) {
    const double position = phase * kSineSize;
    const int index = static_cast<int>(position);
    const double fraction = position - index;
    const auto& table = sineTable();
    return table[index] + fraction * (table[index + 1] - table[index]);
}

// Removes the steps of a naive square wave that would alias into a harsh buzz.
double polyBlep(double phase, double step) {
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// The wave jumps at phase 0 and at 0.5, and half is the phase counted from the second jump. At 441
// Hz a step is 0.01, so phase 0.005 gives 1 - 0.25 = 0.75.
double square(double phase, double frequency) {
    const double step = frequency / kSampleRate;
    const double half = phase < 0.5 ? phase + 0.5 : phase - 0.5;
    return (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, step) - polyBlep(half, step);
}

double tone(Wave wave, double phase, double frequency) {
    switch (wave) {
        case Wave::Sine:
            return sine(phase);
        case Wave::Triangle:
            return 4.0 * std::abs(phase - 0.5) - 1.0;
        case Wave::Square:
            return square(phase, frequency);
        case Wave::Noise:
            break;
    }
    return 0.0;
}

double lowPassCoefficient(double cutoff) {
    return 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
}

std::size_t toSamples(double seconds) {
    return static_cast<std::size_t>(std::max(seconds, 0.0) * kSampleRate);
}

}  // namespace

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Track::Track(double seconds) : samples_(toSamples(seconds)) {}

void Track::add(const Note& note) {
    const std::size_t first = toSamples(note.start);
    // The negated test drops a NaN pitch too, and first below the size keeps the next subtraction
    // from wrapping.
    if (first >= samples_.size() || !(note.pitch >= 0.0)) return;
    const std::size_t count = std::min(toSamples(note.length), samples_.size() - first);
    const bool sweeping = note.pitchEnd > 0.0 && note.pitch > 0.0;
    // A constant ratio per sample: 880 to 440 Hz passes about 622 Hz halfway. The count is already
    // cut to the track, so a cut note still sweeps all the way to pitchEnd.
    const double sweep = sweeping ? std::pow(note.pitchEnd / note.pitch, 1.0 / count) : 1.0;
    const double fall = note.decay > 0.0 ? std::exp(-1.0 / (note.decay * kSampleRate)) : 1.0;
    const double attackSamples = std::max(note.attack * kSampleRate, 1.0);
    const double perAttackSample = 1.0 / attackSamples;
    const double perReleaseSample = 1.0 / std::max(note.release * kSampleRate, 1.0);
    const bool filtered = note.wave == Wave::Noise && note.pitch > 0.0;
    double frequency = note.pitch;
    double phase = 0.0;
    double filter = 0.0;
    double coefficient = filtered ? lowPassCoefficient(frequency) : 1.0;
    double falling = 1.0;
    for (std::size_t i = 0; i < count; ++i) {
        // The release counts back from the cut count, which is what fades a cut note. In a note
        // shorter than both ramps together they multiply, so it stays below its full level.
        const double envelope =
            std::min(i * perAttackSample, 1.0) * std::min((count - i) * perReleaseSample, 1.0);
        double value = 0.0;
        if (note.wave != Wave::Noise) {
            value = tone(note.wave, phase, frequency);
        } else if (!filtered) {
            value = noise();
        } else {
            if (sweeping && i % kFilterRefresh == 0) coefficient = lowPassCoefficient(frequency);
            filter += coefficient * (noise() - filter);
            value = 2.0 * filter;  // the filter takes loudness away with the highs
        }
        samples_[first + i] += static_cast<float>(note.level * envelope * falling * value);
        if (i >= attackSamples) falling *= fall;
        phase += frequency / kSampleRate;
        phase -= std::floor(phase);
        frequency *= sweep;
    }
}

std::shared_ptr<engine::AudioClip> Track::finish(std::string_view name, float peak) {
    float loudest = 0.0f;
    for (float sample : samples_) loudest = std::max(loudest, std::abs(sample));
    // A silent track has no peak to divide by and stays as it is.
    if (loudest > 0.0f)
        for (float& sample : samples_) sample *= peak / loudest;
    return std::make_shared<engine::AudioClip>(std::string(name), kSampleRate, 1, std::move(samples_));
}

// Xorshift: a state that is not zero never becomes zero, so the result runs from just above -1 to
// 1.
double Track::noise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return noise_ / 2147483647.5 - 1.0;
}

}  // namespace scenes::synth
