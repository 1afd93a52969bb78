// Effects are short recipes of a few notes; music is a 4/4 pattern (pad, bass, lead, drums) over a
// four-chord progression, described per loop as data. Sections: effects, music, the name table.
#include "scenes/SoundSynth.h"

#include "platform/audio/AudioClip.h"
#include "scenes/SoundSynthTrack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace scenes {

namespace {

using synth::midiHz;
using synth::Note;
using synth::Track;
using synth::Wave;

constexpr float kEffectPeak = 0.75f;  // loud and clear, with headroom for a shot, a hit and a coin at once
constexpr float kMusicPeak = 0.6f;    // music stays a soft bed under the effects
constexpr float kClickPeak = 0.6f;    // interface clicks sit under the action

// --- effects ---------------------------------------------------------------------------------------

Track button() {
    // Times are in seconds. The longer layer ends at 0.05, which leaves 10 ms of the track after
    // it.
    Track track(0.06);
    // The falling pitch and a decay far shorter than the note make this a tap instead of a beep.
    track.add({.length = 0.05,
               .wave = Wave::Square,
               .pitch = 1600,
               .pitchEnd = 1000,
               .level = 0.5f,
               .attack = 0.0005,
               .decay = 0.012});
    // A 10 ms noise burst on the front gives the click its edge.
    track.add({.length = 0.01,
               .wave = Wave::Noise,
               .pitch = 9000,
               .level = 0.4f,
               .attack = 0.0003,
               .decay = 0.003});
    return track;
}

// Three layers begin together and differ in length: a falling square for the zap, noise for the
// crack and a low sweep for the thump. The longest lasts 0.18 s, inside the 0.22 s track.
Track shoot() {
    Track track(0.22);
    track.add({.length = 0.18,
               .wave = Wave::Square,
               .pitch = 900,
               .pitchEnd = 120,
               .level = 0.5f,
               .attack = 0.001,
               .decay = 0.05});
    track.add({.length = 0.12,
               .wave = Wave::Noise,
               .pitch = 9000,
               .pitchEnd = 1500,
               .level = 0.6f,
               .attack = 0.0005,
               .decay = 0.03});
    // The low sweep has the highest level of the three, so the shot keeps its weight under the
    // noise.
    track.add({.length = 0.14, .pitch = 190, .pitchEnd = 55, .level = 0.8f, .attack = 0.001, .decay = 0.04});
    return track;
}

Track targetExplode() {
    Track track(0.8);
    // The main blast fills nearly the whole track, 0.78 of 0.8 s, so lengthening it means
    // lengthening the track as well.
    track.add({.length = 0.78,
               .wave = Wave::Noise,
               .pitch = 4500,
               .pitchEnd = 150,
               .level = 1.0f,
               .attack = 0.002,
               .decay = 0.18,
               .release = 0.05});
    track.add({.length = 0.45, .pitch = 120, .pitchEnd = 35, .level = 0.9f, .attack = 0.002, .decay = 0.12});
    // This brighter burst starts 40 ms late and is over by 0.26 s, so it is heard as a second
    // crack just after the blast.
    track.add({.start = 0.04,
               .length = 0.22,
               .wave = Wave::Noise,
               .pitch = 8000,
               .pitchEnd = 2500,
               .level = 0.35f,
               .decay = 0.05});
    return track;
}

Track coin() {
    Track track(0.45);
    // Two notes, the second five semitones higher. It starts at 0.075 s while the first lasts
    // until 0.08, so they overlap by 5 ms with no gap, and it ends at 0.445, just inside the
    // track.
    for (const Note& base : {Note{.length = 0.08, .pitch = midiHz(83)},
                             Note{.start = 0.075, .length = 0.37, .pitch = midiHz(88), .decay = 0.12}}) {
        Note square = base;
        square.wave = Wave::Square;
        square.level = 0.35f;
        track.add(square);
        // Doubling the frequency puts this quieter copy an octave above the square. It is copied
        // from base, not from square, so it does not take on the square wave.
        Note shine = base;
        shine.pitch *= 2.0;
        shine.level = 0.15f;
        track.add(shine);
    }
    return track;
}

// A run of notes (MIDI numbers) every `gap` seconds, each a bright square over a softer triangle.
void addRun(Track& track, std::initializer_list<double> notes, double start, double gap, double length) {
    for (double note : notes) {
        track.add({.start = start,
                   .length = length,
                   .wave = Wave::Square,
                   .pitch = midiHz(note),
                   .level = 0.22f,
                   .attack = 0.004,
                   .decay = length,
                   .release = 0.03});
        track.add({.start = start,
                   .length = length,
                   .wave = Wave::Triangle,
                   .pitch = midiHz(note),
                   .level = 0.35f,
                   .attack = 0.004,
                   .release = 0.03});
        // start is a by-value parameter, so moving it on does not affect the caller. With a gap of
        // 0.12 the notes fall at 0, 0.12, 0.24 and so on.
        start += gap;
    }
}

// A run with a gap of zero: start does not advance, so the notes sound together.
void addChord(Track& track, std::initializer_list<double> notes, double start, double length) {
    addRun(track, notes, start, 0.0, length);
}

// A major arpeggio, then the same four notes as a chord. The run's notes start 0.12 s apart and
// last 0.13, so they join up, and the last ends at 0.49, just before the chord at 0.5. The chord
// ends at 1.4 in a 1.45 s track.
Track completedLevel() {
    Track track(1.45);
    addRun(track, {72, 76, 79, 84}, 0.0, 0.12, 0.13);
    addChord(track, {72, 76, 79, 84}, 0.5, 0.9);
    track.add({.start = 0.5, .length = 0.6, .pitch = midiHz(103), .level = 0.12f, .decay = 0.15});
    return track;
}

// Three notes step down by semitones at 0, 0.32 and 0.64 s. The final note at 0.96 keeps the same
// spacing and goes one semitone lower.
Track levelFailed() {
    Track track(1.6);
    addRun(track, {67, 66, 65}, 0.0, 0.32, 0.28);
    // Fractional MIDI numbers give pitches between keys: the note sags by 0.7 of a semitone while
    // it sounds, ending at 1.58 s in a 1.6 s track.
    track.add({.start = 0.96,
               .length = 0.62,
               .wave = Wave::Triangle,
               .pitch = midiHz(64),
               .pitchEnd = midiHz(63.3),
               .level = 0.45f,
               .attack = 0.01,
               .decay = 0.5,
               .release = 0.08});
    // The same bend twelve semitones lower. Start, length and bend should match the note above, or
    // the two layers drift apart.
    track.add({.start = 0.96,
               .length = 0.62,
               .wave = Wave::Square,
               .pitch = midiHz(52),
               .pitchEnd = midiHz(51.3),
               .level = 0.12f,
               .attack = 0.01,
               .decay = 0.4,
               .release = 0.08});
    return track;
}

// Both layers are over within 25 ms, and their decays of 6 and 2 ms are short enough that this is
// heard as a click and not as a tone.
Track tick() {
    Track track(0.035);
    track.add({.length = 0.025, .pitch = 2600, .level = 0.6f, .attack = 0.0005, .decay = 0.006});
    track.add({.length = 0.008,
               .wave = Wave::Noise,
               .pitch = 10000,
               .level = 0.3f,
               .attack = 0.0003,
               .decay = 0.002});
    return track;
}

Track unlock() {
    Track track(0.9);
    double start = 0.0;
    // A rising major arpeggio. Notes start 0.07 s apart but last 0.5, so they pile up into a
    // ringing chord. The fifth starts at 0.28 and ends at 0.78, inside the 0.9 s track.
    for (double note : {84.0, 88.0, 91.0, 96.0, 100.0}) {
        track.add({.start = start,
                   .length = 0.5,
                   .wave = Wave::Triangle,
                   .pitch = midiHz(note),
                   .level = 0.35f,
                   .decay = 0.15,
                   .release = 0.05});
        // 12.1 semitones is a tenth of a semitone sharp of an octave, so the overtone shimmers
        // against the note instead of fusing with it.
        track.add({.start = start,
                   .length = 0.4,
                   .pitch = midiHz(note + 12.1),
                   .level = 0.12f,
                   .decay = 0.1,
                   .release = 0.05});
        start += 0.07;
    }
    return track;
}

// Three repeated pickup notes at 0, 0.12 and 0.24 s lead into a chord at 0.36, where a fourth
// would have fallen. The chord ends at 1.21 in a 1.25 s track.
Track rewarded() {
    Track track(1.25);
    addRun(track, {67, 67, 67}, 0.0, 0.12, 0.1);
    addChord(track, {72, 76, 79}, 0.36, 0.85);
    // The high note comes in 0.14 s after the chord, so it stands out as a sparkle of its own.
    track.add({.start = 0.5, .length = 0.5, .pitch = midiHz(100), .level = 0.1f, .decay = 0.12});
    return track;
}

// --- music -----------------------------------------------------------------------------------------

constexpr int kRest = -100;      // a step without a note
constexpr int kStepsPerBar = 8;  // eighth notes
// Later bars wrap round by modulo, so an eight-bar loop plays the chords twice. A bar count that
// is not a multiple of four would cut the progression short at the loop's seam.
constexpr int kProgression = 4;  // bars, repeating

// One loop as data, read by addHarmony for the chords, bass and lead and by addDrums for the rest.
// Pattern arrays cover one bar and repeat in each bar, while the chord under them changes.
struct Song {
    double bpm;
    int bars;                             // of 4/4; the loop's length
    std::array<int, kProgression> roots;  // MIDI note of each bar's chord
    std::array<bool, kProgression> minor;
    // Since the line sits an octave down, 12 here plays the root at its own pitch.
    std::array<int, kStepsPerBar> bass;  // semitones over the root an octave down, or kRest
    // Values index the four chord tones directly, so anything other than kRest has to stay within
    // 0 to 3.
    std::array<int, kStepsPerBar> lead;  // chord tone 0..3 an octave up, or kRest
    bool sixteenthLead;                  // the lead pattern twice per step
    Wave leadWave;
    int kickSteps;  // kicks per bar: 0, 2 or 4
    bool snare;     // on beats 2 and 4
    int hatSteps;   // hats per bar: 0, 8 or 16
};

// Each bar's pad chord, the bass line and the lead's arpeggio over the chord tones.
void addHarmony(Track& track, const Song& song, int bar, double barStart, double beat) {
    const int root = song.roots[bar % kProgression];
    // Root, third, fifth and octave; the third is three semitones up in minor and four in major.
    // Root 57 in minor gives 57, 60, 64 and 69.
    const std::array<int, 4> tones = {root, root + (song.minor[bar % kProgression] ? 3 : 4), root + 7,
                                      root + 12};
    const double barLength = 4.0 * beat;
    // The pad leaves out the octave tone, which only the lead uses. Attack and release scale with
    // the beat, so the swell keeps its shape at any tempo.
    for (int tone : {tones[0], tones[1], tones[2]})
        track.add({.start = barStart,
                   .length = barLength,
                   .wave = Wave::Sine,
                   .pitch = midiHz(tone),
                   .level = 0.12f,
                   .attack = 0.25 * beat,
                   .release = 0.5 * beat});
    const double step = barLength / kStepsPerBar;
    for (int i = 0; i < kStepsPerBar; ++i) {
        if (song.bass[i] == kRest) continue;
        // A bass note is held over the rests after it, up to the next note or the bar's end, so no
        // note ties into the next bar. In kBreeze the first note finds its successor at step 4 and
        // lasts 4 steps times 0.95, which at 80 bpm is 1.425 s. The 5 percent left over separates
        // repeated notes.
        int next = i + 1;
        while (next < kStepsPerBar && song.bass[next] == kRest) ++next;
        track.add({.start = barStart + i * step,
                   .length = (next - i) * step * 0.95,
                   .wave = Wave::Triangle,
                   .pitch = midiHz(root - 12 + song.bass[i]),
                   .level = 0.4f,
                   .attack = 0.004,
                   .decay = 2.0 * step,
                   .release = 0.02});
    }
    // A sixteenth lead runs through the same eight entries twice per bar, each lasting a quarter
    // of a beat instead of half.
    const int leadSteps = song.sixteenthLead ? 2 * kStepsPerBar : kStepsPerBar;
    const double leadStep = barLength / leadSteps;
    // Bars from the fifth on read the pattern one entry later. Four-bar songs never get there, so
    // their figure stays the same throughout.
    const int variation = bar >= kProgression ? 1 : 0;  // the second half of a long loop turns the figure
    for (int i = 0; i < leadSteps; ++i) {
        // The modulo handles both the second pass of a sixteenth lead and the shifted start. In
        // kDrive's fifth bar the lead begins 1, 2, 3 and its sixteenth step wraps back to entry 0.
        const int pattern = song.lead[(i + variation) % kStepsPerBar];
        // This test has to come before tones[pattern], because kRest is negative and would index
        // outside the array.
        if (pattern == kRest) continue;
        track.add({.start = barStart + i * leadStep,
                   .length = leadStep * 0.9,
                   .wave = song.leadWave,
                   .pitch = midiHz(tones[pattern] + 12),
                   .level = 0.16f,
                   .attack = 0.003,
                   .decay = 1.5 * leadStep,
                   .release = 0.01});
    }
}

void addDrums(Track& track, const Song& song, double barStart, double beat) {
    // Kicks are spread evenly over the bar: two fall on beats 1 and 3, four on each beat. With a
    // count of zero the body does not run, so the division by kickSteps is not reached.
    for (int i = 0; i < song.kickSteps; ++i)
        track.add({.start = barStart + i * 4.0 * beat / song.kickSteps,
                   .length = 0.2,
                   .pitch = 150,
                   .pitchEnd = 45,
                   .level = 0.7f,
                   .attack = 0.001,
                   .decay = 0.06,
                   .release = 0.02});
    // Offsets count beats from zero, so 1.0 and 3.0 are the second and fourth beats.
    for (double at : {1.0, 3.0}) {
        if (!song.snare) break;
        track.add({.start = barStart + at * beat,
                   .length = 0.16,
                   .wave = Wave::Noise,
                   .pitch = 7000,
                   .pitchEnd = 2500,
                   .level = 0.35f,
                   .attack = 0.001,
                   .decay = 0.05,
                   .release = 0.02});
        // A short, slightly falling tone under the noise gives the snare a body.
        track.add({.start = barStart + at * beat,
                   .length = 0.08,
                   .wave = Wave::Triangle,
                   .pitch = 200,
                   .pitchEnd = 160,
                   .level = 0.25f,
                   .attack = 0.001,
                   .decay = 0.03});
    }
    // Even-numbered hats are louder, which accents the beats with 8 hats and the eighths with 16.
    // As with the kicks, a count of zero skips the division.
    for (int i = 0; i < song.hatSteps; ++i)
        track.add({.start = barStart + i * 4.0 * beat / song.hatSteps,
                   .length = 0.04,
                   .wave = Wave::Noise,
                   .pitch = 0,
                   .level = i % 2 ? 0.05f : 0.09f,
                   .attack = 0.0005,
                   .decay = 0.012});
}

Track music(const Song& song) {
    const double beat = 60.0 / song.bpm;
    Track track(song.bars * 4.0 * beat);
    for (int bar = 0; bar < song.bars; ++bar) {
        const double barStart = bar * 4.0 * beat;
        addHarmony(track, song, bar, barStart, beat);
        addDrums(track, song, barStart, beat);
    }
    return track;
}

// Calm: slow, no drums, a sine melody in quarters over long bass notes. F Am Bb C.
constexpr Song kBreeze{.bpm = 80,
                       .bars = 4,
                       .roots = {53, 57, 58, 60},
                       .minor = {false, true, false, false},
                       .bass = {0, kRest, kRest, kRest, 7, kRest, kRest, kRest},
                       .lead = {2, kRest, 1, kRest, 3, kRest, 1, kRest},
                       .sixteenthLead = false,
                       .leadWave = Wave::Sine,
                       .kickSteps = 0,
                       .snare = false,
                       .hatSteps = 0};
// Laid-back: syncopated bass, kick and snare, a triangle arpeggio. Am F C G.
constexpr Song kGroove{.bpm = 104,
                       .bars = 4,
                       .roots = {57, 53, 60, 55},
                       .minor = {true, false, false, false},
                       .bass = {0, kRest, kRest, 0, kRest, 7, 12, kRest},
                       .lead = {0, 2, 1, 3, kRest, 2, 1, kRest},
                       .sixteenthLead = false,
                       .leadWave = Wave::Triangle,
                       .kickSteps = 2,
                       .snare = true,
                       .hatSteps = 8};
// Faster: driving eighth bass, four to the floor, a sixteenth arpeggio. Em C G D.
constexpr Song kDrive{.bpm = 128,
                      .bars = 8,
                      .roots = {52, 48, 55, 50},
                      .minor = {true, false, false, false},
                      .bass = {0, 0, 12, 0, 0, 7, 12, 7},
                      .lead = {0, 1, 2, 3, 2, 1, 2, 3},
                      .sixteenthLead = true,
                      .leadWave = Wave::Triangle,
                      .kickSteps = 4,
                      .snare = true,
                      .hatSteps = 8};
// Fastest: octave-jumping bass, sixteenth hats, a square lead. Dm Bb C A.
constexpr Song kRush{.bpm = 150,
                     .bars = 8,
                     .roots = {50, 46, 48, 45},
                     .minor = {true, false, false, false},
                     .bass = {0, 12, 0, 12, 0, 12, 7, 12},
                     .lead = {0, 2, 3, 2, 1, 2, 3, 1},
                     .sixteenthLead = true,
                     .leadWave = Wave::Square,
                     .kickSteps = 4,
                     .snare = true,
                     .hatSteps = 16};

// --- the name table --------------------------------------------------------------------------------

struct Recipe {
    std::string_view name;
    // A plain function pointer, so a recipe can carry no state. The music rows use lambdas without
    // captures, which convert to one and name their Song constant directly.
    Track (*make)();
    // Passed to finish() with the clip's name, so loudness is balanced between clips here while
    // the levels in a recipe balance its own layers.
    float peak;
};

// A new sound needs a row here to be found by name; the recipe function alone is not enough.
constexpr std::array kRecipes = {
    Recipe{"button", &button, kClickPeak},
    Recipe{"shoot", &shoot, kEffectPeak},
    Recipe{"targetExplode", &targetExplode, kEffectPeak},
    Recipe{"coin", &coin, kEffectPeak},
    Recipe{"completedLevel", &completedLevel, kEffectPeak},
    Recipe{"levelFailed", &levelFailed, kEffectPeak},
    Recipe{"tick", &tick, kClickPeak},
    Recipe{"unlock", &unlock, kEffectPeak},
    Recipe{"rewarded", &rewarded, kEffectPeak},
    Recipe{"music_breeze", [] { return music(kBreeze); }, kMusicPeak},
    Recipe{"music_groove", [] { return music(kGroove); }, kMusicPeak},
    Recipe{"music_drive", [] { return music(kDrive); }, kMusicPeak},
    Recipe{"music_rush", [] { return music(kRush); }, kMusicPeak},
};

}  // namespace

// The lookup is an exact, case-sensitive match, and an unknown name returns null. This has the
// signature of SoundLibrary::Maker, whose immediate path turns that null into a silent clip. Each
// call synthesises the sound afresh, so sharing is left to the library's map.
std::shared_ptr<engine::AudioClip> synthesiseClip(std::string_view name) {
    auto recipe = std::find_if(kRecipes.begin(), kRecipes.end(),
                               [name](const Recipe& each) { return each.name == name; });
    if (recipe == kRecipes.end()) return nullptr;
    return recipe->make().finish(name, recipe->peak);
}

}  // namespace scenes
