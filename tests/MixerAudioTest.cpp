// The SDL2_mixer audio backend seen through a recording mixer: which channels it plays on, the volumes
// it sets, what it pauses and halts, and how it gives up without an audio device.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/factory/StandardEngine.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/MixerRecordingApi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Constant samples at 0.25, one channel, 44100 frames a second: the default 441 frames last 10 ms,
// and the 44100 frames that the theme asks for last one second.
std::shared_ptr<const AudioClip> clip(const char* name, std::size_t frames = 441) {
    return std::make_shared<const AudioClip>(name, 44100, 1, std::vector<float>(frames, 0.25f));
}

// Members are initialised from top to bottom and destroyed from bottom to top, so the recorded
// state must stay above the backend, and the backend above the voices that it creates.
struct MixerStage {
    // Channels come back in the order of the calls, one entry per call, so a channel that was used
    // twice appears twice. An empty clip name matches calls for any clip, which is how the halts
    // and resumes are looked up.
    std::vector<int> channelsOf(const std::string& call, const std::string& clipName = {}) const {
        std::vector<int> found;
        for (const MixerCall& each : mixer.callsOf(call))
            if (clipName.empty() || each.clip == clipName) found.push_back(each.channel);
        return found;
    }

    MixerRecordingApi::State mixer;  // outlives the backend, which records its shutdown here
    std::unique_ptr<AudioBackend> audio = createMixerAudio(std::make_unique<MixerRecordingApi>(mixer));
    VoiceId effects = audio->createVoice("SoundSource");
    VoiceId music = audio->createVoice("MusicSource");
    std::shared_ptr<const AudioClip> shoot = clip("shoot");
    std::shared_ptr<const AudioClip> theme = clip("theme", 44100);
};

}  // namespace

TEST(MixerAudio, OverlappingOneShotsTakeChannelsOfTheirOwnAndConvertTheClipOnce) {
    MixerStage stage;
    stage.audio->setVolume(stage.effects, 0.8f);
    for (int shot = 0; shot < 3; ++shot) stage.audio->playOneShot(stage.effects, stage.shoot, 0.5f);

    const std::vector<int> channels = stage.channelsOf("playChannel", "shoot");
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(std::set<int>(channels.begin(), channels.end()).size(), 3u) << "overlapping, not cut off";
    // The recorded value of playChannel is SDL2_mixer's loop count: 0 plays the clip once, -1
    // repeats it without end.
    for (const MixerCall& each : stage.mixer.callsOf("playChannel")) EXPECT_EQ(each.value, 0) << "once";
    EXPECT_EQ(stage.mixer.callsOf("loadChunk").size(), 1u);
    // 0.8 × 0.5 × 128 is 51.2, which reaches the mixer as the whole number 51.
    for (int channel : channels) EXPECT_EQ(stage.mixer.volumes[channel], 51) << "0.8 × 0.5 of 128";
}

TEST(MixerAudio, MuteSilencesTheSourcesOneShotsAlreadyPlayingAndNothingElse) {
    MixerStage stage;
    stage.audio->playOneShot(stage.effects, stage.shoot, 1.0f);
    stage.audio->playOneShot(stage.effects, stage.shoot, 0.5f);
    stage.audio->play(stage.music, stage.theme);
    const std::vector<int> shots = stage.channelsOf("playChannel", "shoot");
    const int musicChannel = stage.mixer.channelOf("theme");

    stage.audio->setMute(stage.effects, true);
    for (int channel : shots) EXPECT_EQ(stage.mixer.volumes[channel], 0);
    // The music belongs to another voice, so muting the effects voice must leave its channel at
    // full volume.
    EXPECT_EQ(stage.mixer.volumes[musicChannel], kMixerMaxVolume);

    // Forget the calls so far, so that the list below holds just what one more shot causes.
    stage.mixer.calls.clear();
    stage.audio->playOneShot(stage.effects, stage.shoot, 1.0f);
    const std::vector<MixerCall> started = stage.mixer.calls;
    // Two calls and no loadChunk, because the clip was converted for the earlier shots. The volume
    // has to come before the play: the other way round, the shot could sound at the channel's
    // former level for a moment.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0].call, "setChannelVolume") << "a muted source's shot never sounds, not even briefly";
    EXPECT_EQ(started[0].value, 0);
    EXPECT_EQ(started[1].call, "playChannel");

    stage.audio->setMute(stage.effects, false);
    // Muting must not overwrite the scales given at playOneShot: 1.0 comes back as 128 and 0.5 as
    // 64.
    EXPECT_EQ(stage.mixer.volumes[shots[0]], kMixerMaxVolume);
    EXPECT_EQ(stage.mixer.volumes[shots[1]], 64) << "each shot keeps its own volume scale";
}

TEST(MixerAudio, VolumeIsClampedAndReachesEveryChannelOfTheVoice) {
    MixerStage stage;
    stage.audio->play(stage.music, stage.theme);
    const int channel = stage.mixer.channelOf("theme");
    // 0.1 × 128 is 12.8 and must give 13, so the level is rounded to the nearest, not cut down to
    // 12. 2.0 is held at full volume and -1.0 at silence.
    const std::vector<std::pair<float, int>> cases = {{0.1f, 13}, {0.0f, 0}, {2.0f, 128}, {-1.0f, 0}};
    for (const auto& [volume, level] : cases) {
        stage.audio->setVolume(stage.music, volume);
        EXPECT_EQ(stage.mixer.volumes[channel], level) << "volume " << volume;
    }
    stage.audio->setVolume(stage.effects, 1.0f);
    // The scale of a single shot is held to the same limit: 1.0 × 3.0 still gives 128, not 384.
    stage.audio->playOneShot(stage.effects, stage.shoot, 3.0f);
    EXPECT_EQ(stage.mixer.volumes[stage.mixer.channelOf("shoot")], kMixerMaxVolume) << "never beyond full";
}

TEST(MixerAudio, LoopingMusicPlaysForeverUntilStopHaltsItWithItsOneShots) {
    MixerStage stage;
    stage.audio->setLoop(stage.music, true);
    stage.audio->play(stage.music, stage.theme);
    stage.audio->playOneShot(stage.music, stage.shoot, 1.0f);
    // The theme started first, so the front entry is its call: channel 0 of an unused mixer, with
    // loop count -1.
    ASSERT_EQ(stage.mixer.callsOf("playChannel").front(), (MixerCall{"playChannel", 0, -1, "theme"}));
    EXPECT_TRUE(stage.audio->isPlaying(stage.music));

    stage.audio->stop(stage.music);
    EXPECT_FALSE(stage.audio->isPlaying(stage.music));
    EXPECT_TRUE(stage.mixer.playing.empty()) << "the one-shot stops with the music";
    // One halt for the theme's channel and one for the shot's, though both belong to the same
    // voice.
    EXPECT_EQ(stage.channelsOf("haltChannel").size(), 2u);

    // The flag is changed while the voice is stopped, and the next play must read it anew: loop
    // count 0 instead of -1.
    stage.audio->setLoop(stage.music, false);
    stage.audio->play(stage.music, stage.theme);
    EXPECT_EQ(stage.mixer.callsOf("playChannel").back().value, 0) << "the loop flag counts at play";
}

TEST(MixerAudio, PlayingAnotherClipReplacesTheVoicesClip) {
    MixerStage stage;
    stage.audio->play(stage.music, stage.theme);
    const int first = stage.mixer.channelOf("theme");
    std::shared_ptr<const AudioClip> other = clip("other");
    stage.audio->play(stage.music, other);
    // channelOf answers kMixerAllChannels when no channel is playing the clip.
    EXPECT_EQ(stage.mixer.channelOf("theme"), kMixerAllChannels) << "the old clip was halted";
    // Exactly one halt, on the old clip's channel. The voice itself goes on playing, now with the
    // other clip.
    EXPECT_EQ(stage.channelsOf("haltChannel"), std::vector<int>{first});
    EXPECT_TRUE(stage.audio->isPlaying(stage.music));
}

TEST(MixerAudio, PauseAndResumeActOnTheVoicesChannelsOnly) {
    MixerStage stage;
    stage.audio->play(stage.music, stage.theme);
    stage.audio->playOneShot(stage.music, stage.shoot, 1.0f);
    stage.audio->playOneShot(stage.effects, stage.shoot, 1.0f);
    const int musicChannel = stage.mixer.channelOf("theme");

    stage.audio->pause(stage.music);
    EXPECT_FALSE(stage.audio->isPlaying(stage.music));
    // The music's shot took the channel after the theme's. The effects voice's shot is on a
    // further channel and must not show up in this set.
    EXPECT_EQ(stage.mixer.paused, (std::set<int>{musicChannel, musicChannel + 1}));

    // A voice's pause also covers what starts later: the new shot joins the theme and the first
    // shot, which makes three paused channels.
    stage.audio->playOneShot(stage.music, stage.shoot, 1.0f);
    EXPECT_EQ(stage.mixer.paused.size(), 3u) << "a shot on a paused source waits with it";

    stage.audio->resume(stage.music);
    EXPECT_TRUE(stage.mixer.paused.empty());
    EXPECT_TRUE(stage.audio->isPlaying(stage.music));
}

TEST(MixerAudio, GoingToTheBackgroundHoldsEverythingAndComingBackKeepsTheGamesPauses) {
    MixerStage stage;
    stage.audio->play(stage.music, stage.theme);
    stage.audio->pause(stage.music);
    stage.audio->playOneShot(stage.effects, stage.shoot, 1.0f);
    const int shot = stage.mixer.channelOf("shoot");

    stage.audio->setPaused(true);
    // Going to the background is one pause for all channels, not one call per voice.
    EXPECT_EQ(stage.mixer.calls.back(), (MixerCall{"pause", kMixerAllChannels, 0, ""}));
    // Both a new shot and a resume by the game arrive while everything is held. Neither may sound:
    // the theme and the two shots make the three paused channels.
    stage.audio->playOneShot(stage.effects, stage.shoot, 1.0f);
    stage.audio->resume(stage.music);
    EXPECT_EQ(stage.mixer.paused.size(), 3u) << "nothing sounds in the background";

    // The game pauses the music again, so coming back must leave this one channel paused while the
    // shots go on.
    stage.audio->pause(stage.music);
    stage.mixer.calls.clear();
    stage.audio->setPaused(false);
    EXPECT_EQ(stage.mixer.paused, std::set<int>{stage.mixer.channelOf("theme")});
    // The shots are resumed channel by channel. A resume of all channels would also wake the music
    // that the game has paused.
    EXPECT_EQ(stage.channelsOf("resume"), (std::vector<int>{shot, shot + 1}));
}

TEST(MixerAudio, FinishedChannelsAreReusedAndAFullMixerDropsTheOldestOneShot) {
    MixerStage stage;
    stage.audio->play(stage.music, stage.theme);
    const int musicChannel = stage.mixer.channelOf("theme");
    // The channel ends by itself, without a halt. The voice must report this at once, while the
    // channel becomes free for others with update().
    stage.mixer.finish(musicChannel);
    EXPECT_FALSE(stage.audio->isPlaying(stage.music)) << "the clip came to its end";
    stage.audio->update(1.0f / 60);

    // As many shots as there are channels fill the mixer completely, and the first of them lands
    // on the channel that the music left.
    for (int shot = 0; shot < MixerAudio::kChannelCount; ++shot)
        stage.audio->playOneShot(stage.effects, stage.shoot, 1.0f);
    EXPECT_EQ(stage.channelsOf("playChannel", "shoot").front(), musicChannel) << "freed by update()";
    stage.audio->setLoop(stage.music, true);
    // With no channel free, the music takes the place of the oldest shot, which is the one on its
    // own former channel.
    stage.audio->play(stage.music, stage.theme);

    // Entry 0 has just been halted for the music, so entry 1 is now the oldest shot still playing.
    const int oldestShot = stage.channelsOf("playChannel", "shoot")[1];
    EXPECT_EQ(stage.channelsOf("haltChannel"), std::vector<int>{musicChannel}) << "the first shot made room";
    stage.audio->playOneShot(stage.effects, stage.shoot, 1.0f);
    EXPECT_EQ(stage.channelsOf("haltChannel").back(), oldestShot);
    EXPECT_TRUE(stage.audio->isPlaying(stage.music)) << "the music is never dropped for a shot";
}

TEST(MixerAudio, EmptyMissingAndUnknownThingsPlayNothing) {
    MixerStage stage;
    // A clip with a name and a format but no frames at all.
    auto silence = std::make_shared<const AudioClip>("silence", 44100, 1, std::vector<float>{});
    stage.audio->play(stage.effects, nullptr);
    EXPECT_FALSE(stage.audio->isPlaying(stage.effects));
    stage.audio->setLoop(stage.music, true);
    stage.audio->play(stage.music, silence);
    // The voice counts as playing although nothing reaches the mixer: the last check of this test
    // finds no playChannel call at all.
    EXPECT_TRUE(stage.audio->isPlaying(stage.music)) << "a looping empty clip plays silence";
    stage.audio->stop(stage.music);
    EXPECT_FALSE(stage.audio->isPlaying(stage.music));
    stage.audio->playOneShot(stage.effects, silence, 1.0f);
    // A number that createVoice did not hand out here. Calls with it must be ignored, and asking
    // about it must answer false.
    constexpr VoiceId kUnknown = 99;
    stage.audio->play(kUnknown, stage.theme);
    stage.audio->setMute(kUnknown, true);
    EXPECT_FALSE(stage.audio->isPlaying(kUnknown));
    EXPECT_TRUE(stage.mixer.callsOf("playChannel").empty());
}

TEST(MixerAudio, DestroyingAVoiceHaltsItAndShutdownFreesEveryChunkAndClosesTheDevice) {
    MixerStage stage;
    stage.audio->play(stage.music, stage.theme);
    stage.audio->playOneShot(stage.effects, stage.shoot, 1.0f);
    stage.audio->destroyVoice(stage.music);
    EXPECT_EQ(stage.mixer.channelOf("theme"), kMixerAllChannels);
    // The theme's chunk stays although its voice is gone: one chunk for each of the two clips.
    EXPECT_EQ(stage.mixer.chunks.size(), 2u) << "chunks live until shutdown";

    // Destroying the backend by hand lets the test look at the recorded state afterwards, with
    // closing the device as the very last call.
    stage.audio.reset();
    EXPECT_TRUE(stage.mixer.chunks.empty());
    EXPECT_EQ(stage.mixer.calls.back().call, "closeAudio");
}

TEST(MixerAudio, WithoutAnAudioDeviceTheFactoryGivesNothingAfterOneLogLine) {
    MixerRecordingApi::State mixer;
    // This must be set before the factory runs, since the factory itself opens the device.
    mixer.deviceAvailable = false;
    log::ScopedCapture capture;
    EXPECT_EQ(createMixerAudio(std::make_unique<MixerRecordingApi>(mixer)), nullptr);
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("no audio device"));
    // The failed opening is the whole list: no chunk is loaded, no channel touched, and a device
    // that did not open is not closed.
    EXPECT_EQ(mixer.calls, (std::vector<MixerCall>{{"openAudio", kMixerAllChannels, 0, ""}}));
}

TEST(MixerAudio, AudioSourcesDriveTheMixerThroughTheEngine) {
    // Declared before the engine, which takes over the backend, so the state is still there when
    // the engine shuts the backend down.
    MixerRecordingApi::State mixer;
    EngineBackends backends;
    backends.audio = createMixerAudio(std::make_unique<MixerRecordingApi>(mixer));
    StandardEngine engine(std::move(backends));
    AudioSource* source = engine.world().createObject("SoundSource")->addComponent<AudioSource>();
    source->setMute(true);
    source->playOneShot(clip("coin"));
    source->playOneShot(clip("coin"));
    engine.runFrame(1.0f / 60);
    EXPECT_EQ(mixer.callsOf("playChannel").size(), 2u);
    for (const auto& [channel, volume] : mixer.volumes) EXPECT_EQ(volume, 0) << "channel " << channel;
}

// The real mixer on SDL's silent device, which every SDL build has: the clip conversion and the
// channel calls work against SDL2_mixer itself.
TEST(MixerAudio, TheRealMixerPlaysOnSdlsSilentDevice) {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because the pointer from getenv may no longer hold it after setenv
    // changes the variable.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The variable matters while the device is being opened, so it is put back right afterwards,
    // before the test can be skipped.
    std::unique_ptr<AudioBackend> audio = createMixerAudio();
    if (saved)
        setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    if (!audio) GTEST_SKIP() << "this SDL has no silent audio device";

    const VoiceId music = audio->createVoice("MusicSource");
    audio->setLoop(music, true);
    // 22050 frames last half a second. With the loop flag set, the voice must not stop at their
    // end.
    audio->play(music, clip("theme", 22050));
    audio->playOneShot(music, clip("shoot"), 1.0f);
    EXPECT_TRUE(audio->isPlaying(music));
    audio->pause(music);
    EXPECT_FALSE(audio->isPlaying(music));
    audio->resume(music);
    audio->update(1.0f / 60);
    EXPECT_TRUE(audio->isPlaying(music)) << "a looping clip does not end";
    audio->stop(music);
    EXPECT_FALSE(audio->isPlaying(music));
}
