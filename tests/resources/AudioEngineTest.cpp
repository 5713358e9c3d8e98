// The audio engine over the headless recording device.

#include <gtest/gtest.h>

#include "platform/audio/AudioEngine.h"
#include "tests/resources/Fixtures.h"

using namespace pf;
using Op = RecordingAudioDevice::Op;

namespace {

// Drives the static AudioEngine calls and checks them from two sides: the state the engine reports
// for a sound id, and the calls that reached the fixture's recording device. The tests cover a
// sound's path from play through pause and resume to stop, a file that cannot be found, and sounds
// that end by themselves. Each test writes the files it needs through its own Fixture.
TEST(AudioEngineTest, PlaysFoundFilesAndRecordsEveryCall) {
    restest::Fixture fx;
    fx.write("sfx/move.mp3", "fake mp3");
    auto& device = fx.harness().audio();
    int id = AudioEngine::play2d("sfx/move.mp3", true, 0.5f);
    ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
    ASSERT_EQ(device.plays().size(), 1u);
    // The device is given the full path under the fixture's folder, not the relative name passed
    // to play2d.
    EXPECT_EQ(device.plays()[0].path, fx.dir() + "sfx/move.mp3");
    EXPECT_TRUE(device.plays()[0].loop);
    EXPECT_FLOAT_EQ(device.plays()[0].volume, 0.5f);
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);

    AudioEngine::pauseAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PAUSED);
    EXPECT_TRUE(device.isPaused(id));
    AudioEngine::resumeAll();
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::PLAYING);
    AudioEngine::stop(id);
    // A stopped id is no longer known as a sound, and ERROR is the state reported for it.
    EXPECT_EQ(AudioEngine::getState(id), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(device.calls().back().op, Op::Stop);
}

TEST(AudioEngineTest, MissingFileGivesInvalidIdAndNoCall) {
    restest::Fixture fx;
    EXPECT_EQ(AudioEngine::play2d("sfx/none.mp3"), AudioEngine::INVALID_AUDIO_ID);
    EXPECT_FALSE(AudioEngine::preload("sfx/none.mp3"));
    // The lookup fails before the device is involved, so neither play2d nor preload leaves a
    // recorded call; the log line is the trace.
    EXPECT_TRUE(fx.harness().audio().calls().empty());
    EXPECT_TRUE(fx.harness().logContains("sfx/none.mp3"));
}

TEST(AudioEngineTest, FinishedSoundsAreNotResumedAndPreloadHappensOnce) {
    restest::Fixture fx;
    fx.write("sfx/a.mp3", "x");
    auto& device = fx.harness().audio();
    EXPECT_TRUE(AudioEngine::preload("sfx/a.mp3"));
    EXPECT_TRUE(AudioEngine::preload("sfx/a.mp3"));
    int once = AudioEngine::play2d("sfx/a.mp3");
    int other = AudioEngine::play2d("sfx/a.mp3");
    EXPECT_NE(once, other);
    // Ends the first sound on the device's side, so the pauseAll below must reach just the second
    // one: two plays, one Pause, carrying the id in other.
    device.finish(once);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    int pauses = 0, preloads = 0;
    for (const auto& c : device.calls()) {
        if (c.op == Op::Pause) {
            ++pauses;
            EXPECT_EQ(c.id, other);
        }
        if (c.op == Op::Preload) ++preloads;
    }
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(preloads, 1);
    AudioEngine::stopAll();
    EXPECT_EQ(AudioEngine::getState(other), AudioEngine::AudioState::ERROR);
    AudioEngine::reset();
}

}  // namespace
