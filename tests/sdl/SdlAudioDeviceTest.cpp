// SDL_mixer playback on SDL's dummy audio driver (no sound card needed): one-shot and looped
// sounds, pause and resume, stop, uncache, and the silent device when no output opens.
#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using pf::SdlAudioDevice;

namespace {

// A mono 16-bit WAV of `seconds` of a quiet tone.
std::string writeWav(const std::string& path, float seconds) {
    const uint32_t rate = 22050, n = static_cast<uint32_t>(rate * seconds), bytes = n * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (uint32_t i = 0; i < n; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
    return path;
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Files of this process alone: CTest runs the cases as parallel processes, and one
        // rewriting a shared file while another loads it made the load fail now and then.
        const std::string stem = "/tmp/lumo-audio-test-" + std::to_string(getpid());
        longSound_ = writeWav(stem + "-long.wav", 5.0f);
        shortSound_ = writeWav(stem + "-short.wav", 0.05f);
    }
    void TearDown() override {
        std::remove(longSound_.c_str());
        std::remove(shortSound_.c_str());
    }
    std::string longSound_, shortSound_;
};

}  // namespace

TEST_F(SdlAudioDeviceTest, PlaysPausesResumesAndStops) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    EXPECT_FALSE(device.silent());
    EXPECT_TRUE(device.preload(longSound_));
    ASSERT_TRUE(device.play(1, longSound_, false, 0.5f));
    EXPECT_TRUE(device.isPlaying(1));
    device.pause(1);
    EXPECT_TRUE(device.isPlaying(1));  // paused, not finished
    device.resume(1);
    device.setVolume(1, 2.0f);
    device.stop(1);
    EXPECT_FALSE(device.isPlaying(1));
    EXPECT_FALSE(device.isPlaying(42));  // never played
    device.close();
}

TEST_F(SdlAudioDeviceTest, LoopsStreamAsMusicAndASecondLoopStillPlays) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.play(1, longSound_, true, 1));
    ASSERT_TRUE(device.play(2, longSound_, true, 1));  // music slot busy: a looping channel
    EXPECT_TRUE(device.isPlaying(1));
    EXPECT_TRUE(device.isPlaying(2));
    device.stop(1);
    EXPECT_FALSE(device.isPlaying(1));
    EXPECT_TRUE(device.isPlaying(2));
}

TEST_F(SdlAudioDeviceTest, AOneShotSoundEndsOnItsOwn) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.play(7, shortSound_, false, 1));
    for (int i = 0; i < 100 && device.isPlaying(7); ++i) SDL_Delay(10);
    EXPECT_FALSE(device.isPlaying(7));
}

TEST_F(SdlAudioDeviceTest, UncacheStopsWhatPlaysFromTheFile) {
    SdlAudioDevice device;
    ASSERT_TRUE(device.open());
    ASSERT_TRUE(device.play(3, longSound_, false, 1));
    device.uncache(longSound_);
    EXPECT_FALSE(device.isPlaying(3));
    EXPECT_FALSE(device.play(4, "/nonexistent/sound.mp3", false, 1));
    EXPECT_FALSE(device.preload("/nonexistent/sound.mp3"));
}

TEST_F(SdlAudioDeviceTest, WithoutAnOutputTheDeviceIsSilent) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioDevice device;
    EXPECT_FALSE(device.open());
    EXPECT_TRUE(device.silent());
    EXPECT_TRUE(device.play(1, longSound_, true, 1));  // accepted, and over at once
    EXPECT_FALSE(device.isPlaying(1));
    device.pause(1);
    device.stop(1);
}
