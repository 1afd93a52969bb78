// Sounds that are not ready at start-up: clips made on the engine's worker and an audio device that
// opens in the background. A one-shot asked for too early is skipped; a voice's clip starts at the
// first update at which both the clip and the device are ready, unless it was stopped meanwhile.
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipWorker.h"
#include "platform/base/Log.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/MixerRecordingApi.h"
#include "scenes/SoundLibrary.h"
#include "scenes/SoundSynth.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Tests how sounds become playable when their samples or the audio device arrive late. Clips start
// out pending and are filled by a SoundLibrary, by a ClipWorker or by the test itself. Mixer tests
// play such clips through a backend built on a recording mixer, then read the recorded calls. A
// pending start is taken up in update, so those tests call update after filling a clip or opening
// the device. The gated mixer lets a test decide when the device opens, which makes the early
// phase repeatable.
std::shared_ptr<AudioClip> madeClip(std::string_view name) {
    return std::make_shared<AudioClip>(std::string(name), 44100, 1, std::vector<float>(441, 0.5f));
}

// Yields until another thread has filled the clip. There is no time limit, so call it only for a
// clip that was really asked for, or the test hangs.
void waitUntilReady(const AudioClip& clip) {
    while (!clip.isReady()) std::this_thread::yield();
}

// A recording mixer whose device opens only when the test says so.
class GatedMixerApi final : public MixerApi {
  public:
    // The recorder writes into the caller's state, so that state has to outlive this object. The
    // gate is a shared future, which can be copied in from the test's promise.
    GatedMixerApi(MixerRecordingApi::State& state, std::shared_future<void> gate)
        : recording_(state), gate_(gate) {}

    bool openAudio() override {
        // Holds up whichever thread opens the device until the promise is fulfilled. The call is
        // recorded only afterwards, so the record shows no openAudio while the gate is shut.
        gate_.wait();
        return recording_.openAudio();
    }
    void closeAudio() override { recording_.closeAudio(); }
    std::string error() const override { return recording_.error(); }
    void allocateChannels(int count) override { recording_.allocateChannels(count); }
    MixerChunk loadChunk(const AudioClip& clip) override { return recording_.loadChunk(clip); }
    void freeChunk(MixerChunk chunk) override { recording_.freeChunk(chunk); }
    bool playChannel(int channel, MixerChunk chunk, int loops) override {
        return recording_.playChannel(channel, chunk, loops);
    }
    void haltChannel(int channel) override { recording_.haltChannel(channel); }
    void setChannelVolume(int channel, int volume) override { recording_.setChannelVolume(channel, volume); }
    void pause(int channel) override { recording_.pause(channel); }
    void resume(int channel) override { recording_.resume(channel); }
    bool isChannelPlaying(int channel) const override { return recording_.isChannelPlaying(channel); }

  private:
    MixerRecordingApi recording_;
    std::shared_future<void> gate_;
};

// A recording mixer whose device is open from the start.
struct OpenMixer {
    // Declared before audio so that it exists when the backend is built and is destroyed after it.
    MixerRecordingApi::State mixer;
    std::unique_ptr<AudioBackend> audio = createMixerAudio(std::make_unique<MixerRecordingApi>(mixer));
    VoiceId music = audio->createVoice("MusicSource");
    VoiceId effects = audio->createVoice("SoundSource");
};

struct OpeningMixer {
    MixerRecordingApi::State mixer;
    // Must come before audio, whose initialiser takes the future from it. A promise gives out its
    // future once, so share() is what lets the mixer copy it.
    std::promise<void> open;
    std::unique_ptr<MixerAudio> audio =
        openMixerAudioInBackground(std::make_unique<GatedMixerApi>(mixer, open.get_future().share()));
    VoiceId music = audio->createVoice("MusicSource");
    VoiceId effects = audio->createVoice("SoundSource");

    // Opens the gate, then keeps updating until the backend reports the device open. Use it once
    // per stage, because a promise can be fulfilled only once, and only with a device available,
    // or the loop would not end.
    void openDevice() {
        open.set_value();
        while (!audio->deviceOpen()) audio->update(1.0f / 60);
    }
};

}  // namespace

TEST(BackgroundSound, AClipAskedForBeforeItIsMadeIsPendingThenHasTheSoundMadeAtOnce) {
    scenes::SoundLibrary background(&scenes::synthesiseClip, scenes::SoundLibrary::Making::InBackground);
    const std::shared_ptr<AudioClip> pending = background.clip("shoot").AudioClip();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->name(), "shoot");
    // The samples may be compared only once the worker has filled the clip; until then it reads as
    // empty.
    waitUntilReady(*pending);
    const std::shared_ptr<AudioClip> atOnce = scenes::synthesiseClip("shoot");
    EXPECT_EQ(pending->samples(), atOnce->samples());
    EXPECT_EQ(background.clip("shoot").AudioClip(), pending) << "made once, then shared";
}

TEST(BackgroundSound, AClipMadeWhenWantedWaitsUntilWantedThenHasTheSoundMadeAtOnce) {
    scenes::SoundLibrary background(&scenes::synthesiseClip, scenes::SoundLibrary::Making::InBackground);
    const std::shared_ptr<AudioClip> music = background.clipWhenWanted("music_groove").AudioClip();
    const std::shared_ptr<AudioClip> shoot = background.clip("shoot").AudioClip();
    // Had the music been queued too, it would have been made before the shot, so finding it
    // unready here proves that it was held back.
    waitUntilReady(*shoot);  // the worker makes clips in the order asked: the music was not asked for
    EXPECT_FALSE(music->isReady());
    music->want();
    // Wanting a clip twice is allowed, and the clip still ends up with the right samples.
    music->want();
    waitUntilReady(*music);
    EXPECT_EQ(music->samples(), scenes::synthesiseClip("music_groove")->samples());
    EXPECT_EQ(background.clipWhenWanted("music_groove").AudioClip(), music) << "made once, then shared";
}

// The library is built without the background option, so the clip is ready as soon as it is
// returned and no wait or want() is needed.
TEST(BackgroundSound, AClipMadeWhenWantedIsMadeAtOnceByALibraryWithoutAWorker) {
    scenes::SoundLibrary atOnce(&scenes::synthesiseClip);
    const std::shared_ptr<AudioClip> music = atOnce.clipWhenWanted("music_breeze").AudioClip();
    ASSERT_TRUE(music->isReady());
    EXPECT_EQ(music->samples(), scenes::synthesiseClip("music_breeze")->samples());
}

// An unknown name must still end in a ready clip, or whoever waits for it would wait for good.
TEST(BackgroundSound, ANameWithoutASoundBecomesASilentReadyClip) {
    scenes::SoundLibrary background(&scenes::synthesiseClip, scenes::SoundLibrary::Making::InBackground);
    const std::shared_ptr<AudioClip> clip = background.clip("no such sound").AudioClip();
    waitUntilReady(*clip);
    EXPECT_TRUE(clip->isEmpty());
}

TEST(BackgroundSound, APendingClipReadsAsEmptyUntilItIsFilled) {
    const auto clip = AudioClip::pending("theme", 44100, 1);
    EXPECT_FALSE(clip->isReady());
    EXPECT_TRUE(clip->isEmpty());
    EXPECT_EQ(clip->lengthSeconds(), 0.0);
    // 44100 mono samples at 44100 Hz are exactly one second. The later empty fill must not replace
    // them.
    clip->fill(std::vector<float>(44100, 0.1f));
    EXPECT_TRUE(clip->isReady());
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 1.0);
    clip->fill({});
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 1.0) << "filled once only";
}

TEST(BackgroundSound, TheWorkerMakesClipsInTheOrderAskedAndLeavesAClipOfAnotherFormatSilent) {
    // Declared before the worker so that it outlives the worker's thread, which appends to it.
    std::vector<std::string> made;
    ClipWorker worker([&made](std::string_view name) {
        made.emplace_back(name);
        // Returns two channels where the pending clip was declared with one. The worker must drop
        // such samples but still mark the clip ready.
        return name == "stereo" ? std::make_shared<AudioClip>("stereo", 44100, 2, std::vector<float>(4, 0.5f))
                                : madeClip(name);
    });
    const auto first = AudioClip::pending("first", 44100, 1);
    const auto stereo = AudioClip::pending("stereo", 44100, 1);
    const auto last = AudioClip::pending("last", 44100, 1);
    for (const auto& clip : {first, stereo, last}) worker.request(clip);
    // Waiting for the last clip is enough: its name is added to the list before its samples are
    // returned, and the earlier clips are done by then.
    waitUntilReady(*last);
    EXPECT_EQ(made, (std::vector<std::string>{"first", "stereo", "last"}));
    EXPECT_EQ(first->frameCount(), 441u);
    EXPECT_TRUE(stereo->isReady());
    EXPECT_TRUE(stereo->isEmpty());
}

TEST(BackgroundSound, AOneShotOfAClipNotMadeYetIsSkippedAndMusicStartsOnceItIsMade) {
    OpenMixer stage;
    AudioBackend* audio = stage.audio.get();
    const VoiceId music = stage.music;
    const auto shoot = AudioClip::pending("shoot", 44100, 1);
    const auto theme = AudioClip::pending("theme", 44100, 1);
    audio->playOneShot(stage.effects, shoot, 1.0f);
    audio->setLoop(music, true);
    audio->play(music, theme);
    EXPECT_TRUE(audio->isPlaying(music)) << "the music is on, waiting for its clip";
    // An update with the clip still pending must not start anything on the mixer.
    audio->update(1.0f / 60);
    EXPECT_TRUE(stage.mixer.callsOf("playChannel").empty());
    shoot->fill(std::vector<float>(441, 0.5f));
    theme->fill(std::vector<float>(44100, 0.5f));
    audio->update(1.0f / 60);
    const auto played = stage.mixer.callsOf("playChannel");
    ASSERT_EQ(played.size(), 1u) << "the one-shot was skipped, not played late";
    EXPECT_EQ(played[0].clip, "theme");
    // The value holds the loops argument, and SDL_mixer takes -1 as repeating without end.
    EXPECT_EQ(played[0].value, -1) << "looping";
}

TEST(BackgroundSound, AVoiceStoppedOrGivenAnotherClipBeforeItsClipIsMadeDoesNotStartIt) {
    OpenMixer stage;
    const auto theme = AudioClip::pending("theme", 44100, 1);
    stage.audio->play(stage.music, theme);
    stage.audio->stop(stage.music);
    // The second play on the same voice replaces the pending theme, so filling the theme later
    // must not bring it back.
    stage.audio->play(stage.effects, theme);
    stage.audio->play(stage.effects, madeClip("win"));
    theme->fill(std::vector<float>(441, 0.5f));
    stage.audio->update(1.0f / 60);
    const auto played = stage.mixer.callsOf("playChannel");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "win");
    EXPECT_FALSE(stage.audio->isPlaying(stage.music));
}

TEST(BackgroundSound, BeforeTheDeviceIsOpenOneShotsAreSkippedAndTheMusicStartsOnceItIs) {
    OpeningMixer stage;
    stage.audio->playOneShot(stage.effects, madeClip("shoot"), 1.0f);
    stage.audio->setLoop(stage.music, true);
    stage.audio->play(stage.music, madeClip("theme"));
    stage.audio->setVolume(stage.music, 0.5f);
    // Pausing and resuming before there is a device must leave the waiting music able to start.
    stage.audio->setPaused(true);
    stage.audio->setPaused(false);
    // The gate is still shut, so this update finds no device, and the music stays waiting rather
    // than being dropped.
    stage.audio->update(1.0f / 60);
    EXPECT_FALSE(stage.audio->deviceOpen());
    EXPECT_TRUE(stage.audio->isPlaying(stage.music));
    stage.openDevice();
    const auto played = stage.mixer.callsOf("playChannel");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].clip, "theme");
    // SDL_mixer volumes run from 0 to 128, so 0.5 becomes 64.
    EXPECT_EQ(stage.mixer.volumes.at(played[0].channel), 64) << "at the volume set before";
    // With openAudio as the first recorded call, nothing was sent to the mixer while the device
    // was closed.
    EXPECT_EQ(stage.mixer.calls.front().call, "openAudio");
    stage.audio->playOneShot(stage.effects, madeClip("shoot"), 1.0f);
    EXPECT_EQ(stage.mixer.callsOf("playChannel").size(), 2u) << "open: one-shots play";
}

TEST(BackgroundSound, WithoutADeviceTheBackgroundMixerLogsOnceAndStaysSilent) {
    OpeningMixer stage;
    // Set before the gate opens, so the opening thread cannot read the flag too early.
    stage.mixer.deviceAvailable = false;
    log::ScopedCapture capture;
    stage.open.set_value();
    // Runs until the failure has been logged, and for at least three updates, so that a message
    // repeated on each update would show up in the count below.
    for (int frame = 0; frame < 3 || capture.lines().empty(); ++frame) stage.audio->update(1.0f / 60);
    stage.audio->play(stage.music, madeClip("theme"));
    stage.audio->update(1.0f / 60);
    EXPECT_FALSE(stage.audio->deviceOpen());
    EXPECT_TRUE(stage.mixer.callsOf("playChannel").empty());
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("no audio device"));
}
