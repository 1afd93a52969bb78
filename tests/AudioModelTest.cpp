// Audio sources as the sound service uses them, seen through the headless backend's recording: the
// calls made, what plays for how long, and what can be heard.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/factory/StandardEngine.h"
#include "platform/headless/HeadlessAudio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Drives real AudioSource components in a StandardEngine and checks them against what the headless
// backend recorded. A test builds its own AudioStage, takes a source from it, calls the source and
// steps time with runFrames. It then compares the event list, the state of the source's voice, or
// both. A source gets its voice at its first play, so a test plays something before it looks at
// the voice. The tests step time themselves, so the moments at which clips end can be checked
// frame by frame.
constexpr float kFrame = 1.0f / 64.0f;  // sums of it are exact, so clip ends fall on known frames

// At 1000 mono samples a second, 0.25 s becomes 250 samples. The cast drops any fraction of a
// sample, so give lengths in whole milliseconds to keep the clip's length exact.
std::shared_ptr<const AudioClip> clip(const char* name, double seconds) {
    constexpr int kRate = 1000;
    return std::make_shared<const AudioClip>(
        name, kRate, 1, std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.1f));
}

struct AudioStage {
    // The component belongs to an object in this stage's world, so the pointer must not outlive
    // the stage or the object.
    AudioSource* source(const char* name) {
        return engine.world().createObject(name)->addComponent<AudioSource>();
    }
    // At 64 frames a second, 16 frames are 0.25 s and 32 frames are 0.5 s.
    void runFrames(int count) {
        for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
    }
    // Call it only for a source that has already played something, since the backend has no voice
    // to return before that.
    const HeadlessAudio::Voice& voiceOf(const AudioSource& source) const {
        return *audio.voice(source.voice());
    }

    StandardEngine engine;
    // Must stay below engine, because members are initialised in the order they are declared. The
    // cast to a reference throws std::bad_cast if the engine comes with another backend.
    HeadlessAudio& audio = dynamic_cast<HeadlessAudio&>(engine.audio());
};

}  // namespace

TEST(AudioModel, SourceCallsAreRecordedAsReadableEvents) {
    AudioStage stage;
    AudioSource* music = stage.source("Music");
    music->setClip(clip("theme", 2.0));
    music->setLoop(true);
    EXPECT_TRUE(stage.audio.events().empty()) << "nothing reaches the backend before the first play";
    music->play();
    music->setVolume(0.05f);
    music->pause();
    music->unPause();
    music->stop();
    // The source keeps its settings until the voice exists, then sends volume, mute and loop
    // before the play itself. That is why the loop switched on earlier arrives as 1 after
    // createVoice.
    const std::vector<AudioEvent> expected = {
        {"createVoice", "Music", "", 0.0f}, {"setVolume", "Music", "", 1.0f},
        {"setMute", "Music", "", 0.0f},     {"setLoop", "Music", "", 1.0f},
        {"play", "Music", "theme", 0.0f},   {"setVolume", "Music", "", 0.05f},
        {"pause", "Music", "", 0.0f},       {"resume", "Music", "", 0.0f},
        {"stop", "Music", "", 0.0f},
    };
    EXPECT_EQ(stage.audio.events(), expected);
}

// The first shot runs from 0 to 0.25 s, the explosion from 0 to 0.5 s, and the second shot starts
// at frame 8 and runs from 0.125 to 0.375 s. The counts of 2, 1 and none at frames 16, 24 and 32
// follow from that.
TEST(AudioModel, OneShotsOverlapAndEndAfterTheirLength) {
    AudioStage stage;
    AudioSource* sound = stage.source("Sound");
    sound->playOneShot(clip("shoot", 0.25));
    sound->playOneShot(clip("targetExplode", 0.5), 0.5f);
    stage.runFrames(8);
    sound->playOneShot(clip("shoot", 0.25));
    EXPECT_EQ(stage.voiceOf(*sound).oneShots.size(), 3u);
    EXPECT_EQ(stage.audio.events().back(), (AudioEvent{"playOneShot", "Sound", "shoot", 1.0f}));
    EXPECT_EQ(stage.audio.count("playOneShot"), 3u);
    EXPECT_FALSE(sound->isPlaying()) << "one-shots are not the source's clip";

    stage.runFrames(8);  // 0.25 s: the first shot is over
    EXPECT_EQ(stage.voiceOf(*sound).oneShots.size(), 2u);
    stage.runFrames(8);
    EXPECT_EQ(stage.voiceOf(*sound).oneShots.size(), 1u);
    EXPECT_TRUE(stage.audio.isAudible(sound->voice()));
    stage.runFrames(8);  // 0.5 s: the explosion is over
    EXPECT_FALSE(stage.audio.isAudible(sound->voice()));
}

// Mute belongs to the voice, not to the single sound: it covers shots begun before and after the
// call, and lifting it makes them heard again without replaying them.
TEST(AudioModel, MuteSilencesEverythingTheSourcePlaysAtOnce) {
    AudioStage stage;
    AudioSource* sound = stage.source("Sound");
    sound->playOneShot(clip("coin", 1.0));
    stage.runFrames(4);
    ASSERT_TRUE(stage.audio.isAudible(sound->voice()));

    sound->setMute(true);
    EXPECT_FALSE(stage.audio.isAudible(sound->voice())) << "the shot already playing falls silent";
    EXPECT_EQ(stage.voiceOf(*sound).oneShots.size(), 1u) << "it runs on, silently";
    sound->playOneShot(clip("shoot", 1.0));
    EXPECT_FALSE(stage.audio.isAudible(sound->voice()));
    EXPECT_EQ(stage.audio.events().back().call, "playOneShot") << "muted sources still play";

    sound->setMute(false);
    EXPECT_TRUE(stage.audio.isAudible(sound->voice()));
    EXPECT_EQ(stage.audio.count("setMute"), 3u);  // set up with the voice, then twice
}

TEST(AudioModel, ClipPlaysForItsLengthUnlessItLoops) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        AudioStage stage;
        AudioSource* music = stage.source("Music");
        music->setClip(clip("theme", 0.5));
        music->setLoop(loop);
        music->play();
        // 31 frames make 0.484375 s, the last frame before the clip's end at 0.5 s.
        stage.runFrames(31);
        EXPECT_TRUE(music->isPlaying());
        stage.runFrames(1);  // 0.5 s
        EXPECT_EQ(music->isPlaying(), loop);
        // 96 frames in all are 1.5 s, so the looping clip has gone round three times while the
        // other one stays over.
        stage.runFrames(64);
        EXPECT_EQ(music->isPlaying(), loop);
    }
}

TEST(AudioModel, PauseHoldsTheClipsPlace) {
    AudioStage stage;
    AudioSource* music = stage.source("Music");
    music->setClip(clip("theme", 0.5));
    music->play();
    stage.runFrames(16);
    music->pause();
    EXPECT_FALSE(music->isPlaying());
    stage.runFrames(64);
    // The 64 paused frames add nothing to the 16 played before. An exact comparison works because
    // 16 times 1/64 is exactly 0.25.
    EXPECT_EQ(stage.voiceOf(*music).positionSeconds, 0.25);
    music->unPause();
    stage.runFrames(15);
    EXPECT_TRUE(music->isPlaying());
    stage.runFrames(1);
    EXPECT_FALSE(music->isPlaying()) << "over after half a second of playing in all";

    music->play();
    stage.engine.setPaused(true);  // the app goes to the background
    EXPECT_EQ(stage.audio.events().back(), (AudioEvent{"setPaused", "", "", 1.0f}));
    // Updates the backend directly with far more time than the clip lasts. While the whole backend
    // is paused the clip must neither advance nor end, though its voice still counts as playing.
    stage.audio.update(10.0f);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(stage.audio.isAudible(music->voice()));
    EXPECT_EQ(stage.voiceOf(*music).positionSeconds, 0.0);
}

TEST(AudioModel, SourceThatIsSwitchedOffDoesNotPlayAndStopsWhenSwitchedOff) {
    AudioStage stage;
    AudioSource* sound = stage.source("Sound");
    sound->setClip(clip("theme", 1.0));
    sound->gameObject().setActive(false);
    {
        log::ScopedCapture capture;
        sound->play();
        sound->playOneShot(clip("shoot", 0.25));
        EXPECT_TRUE(capture.contains("'Sound' is switched off"));
    }
    // Not even createVoice was recorded, so a refused play leaves no voice behind.
    EXPECT_TRUE(stage.audio.events().empty());

    sound->gameObject().setActive(true);
    sound->play();
    sound->playOneShot(clip("shoot", 0.25));
    // Disabling the component must end the clip and the running one-shot together, and the last
    // event shows that the backend was told to stop.
    sound->setEnabled(false);
    EXPECT_EQ(stage.audio.events().back().call, "stop");
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(stage.voiceOf(*sound).oneShots.empty());

    stage.engine.world().destroy(&sound->gameObject());
    EXPECT_EQ(stage.audio.events().back(), (AudioEvent{"destroyVoice", "Sound", "", 0.0f}));
}

// A NaN needs its own case because every ordered comparison with it is false, so a plain clamp
// could let it through to the backend.
TEST(AudioModel, VolumeIsKeptWithinZeroToOne) {
    struct Case {
        float given;
        float kept;
    };
    const Case cases[] = {
        {0.3f, 0.3f}, {1.5f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    AudioStage stage;
    AudioSource* music = stage.source("Music");
    // Playing without a clip is enough to create the voice; before that, a volume change would not
    // show up in the events.
    music->play();
    for (const Case& c : cases) {
        music->setVolume(c.given);
        EXPECT_EQ(music->volume(), c.kept);
        EXPECT_EQ(stage.audio.events().back(), (AudioEvent{"setVolume", "Music", "", c.kept}));
    }
}

// A play without a clip still reaches the backend as an event, while a null one-shot is dropped
// before it gets there.
TEST(AudioModel, MissingAndEmptyClipsPlaySilence) {
    AudioStage stage;
    AudioSource* music = stage.source("Music");
    music->play();
    EXPECT_EQ(stage.audio.events().back(), (AudioEvent{"play", "Music", "", 0.0f}));
    EXPECT_FALSE(music->isPlaying()) << "no clip, nothing plays";
    music->playOneShot(nullptr);
    EXPECT_EQ(stage.audio.count("playOneShot"), 0u);

    auto empty = std::make_shared<const AudioClip>("empty", 44100, 2, std::vector<float>{});
    EXPECT_EQ(empty->lengthSeconds(), 0.0);
    music->setClip(empty);
    music->play();
    EXPECT_FALSE(music->isPlaying()) << "an empty clip is over at once";
    music->setLoop(true);
    music->play();
    EXPECT_TRUE(music->isPlaying()) << "looping silence goes on";
    EXPECT_FALSE(stage.audio.isAudible(music->voice()));

    log::ScopedCapture capture;
    const AudioClip noRate("broken", 0, 1, {0.1f, 0.2f});
    EXPECT_TRUE(noRate.isEmpty());
    EXPECT_TRUE(capture.contains("'broken'"));
    // Five samples in two channels are two whole frames and one sample over; two frames at 4 Hz
    // last 0.5 s.
    const AudioClip ragged("stereo", 4, 2, {0.1f, 0.1f, 0.2f, 0.2f, 0.3f});
    EXPECT_EQ(ragged.frameCount(), 2u) << "the half frame at the end is dropped";
    EXPECT_EQ(ragged.lengthSeconds(), 0.5);
}
