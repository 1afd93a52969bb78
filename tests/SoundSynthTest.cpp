// The synthesised sounds: every name the game asks for gives a clip that fits its use, music loops
// repeat without a click, and names nobody made give nothing.
#include "platform/audio/AudioClip.h"
#include "scenes/SoundLibrary.h"
#include "scenes/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A name to synthesise and the inclusive limits, in seconds, that its length must keep.
struct Expected {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// Effects are short, so a burst of them stays clear; music loops are 8 to 16 seconds.
const std::vector<Expected> kEffects = {
    {"button", 0.02, 0.2}, {"shoot", 0.05, 0.4},         {"targetExplode", 0.2, 1.2},
    {"coin", 0.1, 0.8},    {"completedLevel", 0.5, 2.5}, {"levelFailed", 0.5, 2.5},
    {"tick", 0.01, 0.1},   {"unlock", 0.2, 1.5},         {"rewarded", 0.4, 2.0},
};
const std::vector<Expected> kMusic = {{"music_breeze", 8.0, 16.0},
                                      {"music_groove", 8.0, 16.0},
                                      {"music_drive", 8.0, 16.0},
                                      {"music_rush", 8.0, 16.0}};

// Largest absolute sample in [from, to). The end is cut to the sample count, so the default reads
// to the last sample, and an empty range gives 0.
float peakOf(const std::vector<float>& samples, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// An ASSERT that fails here returns from this function only, so the loops that call it still check
// the remaining names; the trace tells which name failed.
void expectSaneClip(const Expected& expected) {
    SCOPED_TRACE(expected.name);
    std::shared_ptr<engine::AudioClip> clip = scenes::synthesiseClip(expected.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), expected.name);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->lengthSeconds(), expected.minSeconds);
    EXPECT_LE(clip->lengthSeconds(), expected.maxSeconds);
    const float peak = peakOf(clip->samples());
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.3f) << "audible, not a whisper";
    // std::max keeps the old peak when compared with a NaN, so a NaN sample could pass both peak
    // limits above; only this check catches it.
    EXPECT_TRUE(std::all_of(clip->samples().begin(), clip->samples().end(),
                            [](float s) { return std::isfinite(s); }));
}

}  // namespace

TEST(SoundSynth, EveryEffectIsAShortAudibleClipWithinFullScale) {
    for (const Expected& effect : kEffects) expectSaneClip(effect);
}

TEST(SoundSynth, EveryMusicLoopIsLongAndWithinFullScale) {
    for (const Expected& music : kMusic) expectSaneClip(music);
}

// A jump at the loop point is heard as a click each time the music wraps around: the loop fades out
// to silence by its end and rises from silence at its start.
TEST(SoundSynth, MusicLoopsStartAndEndInSilence) {
    // In samples: 44 at 44100 Hz is just under one millisecond.
    constexpr std::size_t kMillisecond = 44;
    for (const Expected& music : kMusic) {
        SCOPED_TRACE(music.name);
        const std::vector<float> samples = scenes::synthesiseClip(music.name)->samples();
        // The subtraction below is unsigned and would wrap around for a clip shorter than the tail
        // it measures.
        ASSERT_GT(samples.size(), 2 * kMillisecond);
        EXPECT_LT(std::abs(samples.front()), 0.002f);
        // The first four samples may rise to ten times the limit of the very first one, which
        // leaves room for a quick attack but not for a jump.
        EXPECT_LT(peakOf(samples, 0, 4), 0.02f) << "no instant onset";
        EXPECT_LT(peakOf(samples, samples.size() - kMillisecond), 0.005f) << "faded out";
    }
}

TEST(SoundSynth, EffectsEndInSilenceAndEachMusicHasATempoOfItsOwn) {
    for (const Expected& effect : kEffects) {
        const std::vector<float> samples = scenes::synthesiseClip(effect.name)->samples();
        EXPECT_LT(std::abs(samples.back()), 0.01f) << effect.name << " would click when it ends";
    }
    // Length stands in for tempo here: after sorting, equal lengths would be neighbours, so
    // finding no equal pair means that all the loops differ in length.
    std::vector<double> lengths;
    for (const Expected& music : kMusic)
        lengths.push_back(scenes::synthesiseClip(music.name)->lengthSeconds());
    std::sort(lengths.begin(), lengths.end());
    EXPECT_EQ(std::adjacent_find(lengths.begin(), lengths.end()), lengths.end()) << "four different loops";
}

TEST(SoundSynth, SameNameSameSoundAndUnknownNamesGiveNothing) {
    // Two separate calls must agree sample for sample, so nothing that changes from call to call
    // may enter the synthesis.
    EXPECT_EQ(scenes::synthesiseClip("coin")->samples(), scenes::synthesiseClip("coin")->samples());
    EXPECT_NE(scenes::synthesiseClip("coin")->samples(), scenes::synthesiseClip("tick")->samples());
    // Names match exactly: another case, a bare prefix or a trailing space is enough to make a
    // name unknown.
    for (const char* unknown : {"", "Coin", "music_", "music_jazz", "button "})
        EXPECT_EQ(scenes::synthesiseClip(unknown), nullptr) << "'" << unknown << "'";
}

TEST(SoundSynth, TheSoundLibraryHandsOutSynthesisedClips) {
    scenes::SoundLibrary sounds(&scenes::synthesiseClip);
    EXPECT_FALSE(sounds.clip("shoot").AudioClip()->isEmpty());
    // The synthesiser gives null for this name, but the library still hands out a source whose
    // clip can be used and holds no sound.
    EXPECT_TRUE(sounds.clip("no_such_sound").AudioClip()->isEmpty()) << "silent, not missing";
}
