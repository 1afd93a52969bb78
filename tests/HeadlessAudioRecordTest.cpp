// The headless audio backend's record of calls stays bounded in a long run and keeps the latest calls,
// oldest first.
#include "platform/audio/AudioClip.h"
#include "platform/headless/HeadlessAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

TEST(HeadlessAudioRecord, ALongRunKeepsTheLatestCallsInOrderAndNoMore) {
    HeadlessAudio audio;
    const VoiceId voice = audio.createVoice("Sound");
    const auto clip = std::make_shared<AudioClip>("shoot", 44100, 1, std::vector<float>(441, 0.0f));
    // Ten times kKeptEvents overruns the bound many times over, so old entries must have been
    // dropped by the time the record is read.
    const std::size_t calls = 10 * HeadlessAudio::kKeptEvents;
    for (std::size_t i = 0; i < calls; ++i) audio.setVolume(voice, static_cast<float>(i));
    const auto& events = audio.events();
    ASSERT_GE(events.size(), HeadlessAudio::kKeptEvents);
    EXPECT_LE(events.size(), 2 * HeadlessAudio::kKeptEvents);
    for (std::size_t i = 0; i < events.size(); ++i) {
        // The newest entry holds calls - 1 and the values step by one, so entry i holds calls -
        // size + i. If the record held exactly kKeptEvents entries, the oldest would carry 9 *
        // kKeptEvents.
        const float expected = static_cast<float>(calls - events.size() + i);
        ASSERT_EQ(events[i], (AudioEvent{"setVolume", "Sound", "", expected})) << "event " << i;
    }
    audio.playOneShot(voice, clip, 1.0f);
    EXPECT_EQ(audio.events().back(), (AudioEvent{"playOneShot", "Sound", "shoot", 1.0f}));
    EXPECT_EQ(audio.count("playOneShot"), 1u);
}

TEST(HeadlessAudioRecord, AShortRunKeepsEveryCall) {
    HeadlessAudio audio;
    const VoiceId voice = audio.createVoice("Music");
    for (int i = 0; i < 100; ++i) audio.setMute(voice, i % 2 == 0);
    // The creation of the voice is an event of its own: 1 createVoice and 100 setMute make 101,
    // with createVoice still at the front.
    EXPECT_EQ(audio.events().size(), 101u);
    EXPECT_EQ(audio.events().front(), (AudioEvent{"createVoice", "Music", "", 0.0f}));
    EXPECT_EQ(audio.count("setMute"), 100u);
}
