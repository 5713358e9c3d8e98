// How long the headless device lets a sound play: the length read from MP3 and WAV bytes, and
// one-shot sounds that end once the frames have advanced by it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/RecordingAudioDevice.h"
#include "platform/audio/SoundLength.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

void put32le(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16le(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

// Mono 16-bit PCM; dataBytes is what the data chunk claims, `present` what follows it.
std::string wav(uint32_t rate, uint32_t dataBytes, uint32_t present) {
    std::string s = "RIFF";
    put32le(s, 36 + dataBytes);
    s += "WAVEfmt ";
    put32le(s, 16);
    put16le(s, 1);
    put16le(s, 1);
    put32le(s, rate);
    put32le(s, rate * 2);
    put16le(s, 2);
    put16le(s, 16);
    s += "data";
    put32le(s, dataBytes);
    s.append(present, '\0');
    return s;
}

// MPEG-1 layer III frames, 128 kbit/s, 44.1 kHz, stereo (417 bytes, 1152 samples each).
std::string mp3Frames(int frames) {
    std::string frame(417, '\0');
    frame[0] = static_cast<char>(0xFF);
    frame[1] = static_cast<char>(0xFB);
    frame[2] = static_cast<char>(0x90);
    frame[3] = 0x00;
    std::string s;
    for (int i = 0; i < frames; ++i) s += frame;
    return s;
}

// A first frame carrying an Info tag that counts `frames` frames, then the frames.
std::string mp3WithInfo(int frames, int written) {
    std::string tag = mp3Frames(1);
    const size_t at = 4 + 32;  // after the header and MPEG-1 stereo side information
    tag.replace(at, 4, "Info");
    tag[at + 7] = 1;  // the frame count is present
    for (int i = 0; i < 4; ++i)
        tag[at + 8 + static_cast<size_t>(i)] = static_cast<char>((frames >> (24 - 8 * i)) & 0xFF);
    return tag + mp3Frames(written);
}

std::string id3v2(size_t body) {
    std::string s = "ID3";
    s.push_back(4);
    s.push_back(0);
    s.push_back(0);
    s.push_back(static_cast<char>((body >> 21) & 0x7F));
    s.push_back(static_cast<char>((body >> 14) & 0x7F));
    s.push_back(static_cast<char>((body >> 7) & 0x7F));
    s.push_back(static_cast<char>(body & 0x7F));
    s.append(body, 'T');
    return s;
}

const double kFrame = 1152.0 / 44100;

struct LengthCase {
    const char* name;
    std::string bytes;
    double seconds;  // < 0: unknown
};

TEST(SoundLengthTest, ReadsTheLengthOfMp3AndWavFiles) {
    const LengthCase cases[] = {
        {"wav, half a second", wav(22050, 22050, 22050), 0.5},
        {"wav whose data chunk claims more than the file holds", wav(22050, 44100, 11025), 0.25},
        {"wav without a format chunk", "RIFF\x04\0\0\0WAVEdata\x04\0\0\0abcd", -1},
        {"mp3, walked frame by frame", mp3Frames(100), 100 * kFrame},
        {"mp3 with a cut-off last frame", mp3Frames(10).substr(0, 417 * 10 - 100), 9 * kFrame},
        {"mp3 whose Info frame counts the frames", mp3WithInfo(38, 38), 38 * kFrame},
        {"mp3 behind an ID3v2 tag", id3v2(300) + mp3Frames(20), 20 * kFrame},
        {"mp3 behind a tag that claims more than the file", id3v2(10) + std::string(20, 'x'), -1},
        {"text", "fake mp3", -1},
        {"empty", "", -1},
    };
    for (const LengthCase& c : cases) {
        const double got = SoundLength::secondsOf(c.bytes);
        if (c.seconds < 0)
            EXPECT_LT(got, 0) << c.name;
        else
            EXPECT_NEAR(got, c.seconds, 1e-6) << c.name;
    }
}

TEST(SoundLengthTest, OneShotSoundsEndWhenTheirLengthHasPlayed) {
    restest::Fixture fx;
    fx.write("sfx/half.wav", wav(22050, 22050, 22050));
    fx.write("sfx/fake.mp3", "fake mp3");
    RecordingAudioDevice& device = fx.harness().audio();
    const int once = AudioEngine::play2d("sfx/half.wav");
    const int loop = AudioEngine::play2d("sfx/half.wav", true);
    const int unknown = AudioEngine::play2d("sfx/fake.mp3");
    const int paused = AudioEngine::play2d("sfx/half.wav");
    AudioEngine::pause(paused);

    fx.harness().stepSeconds(0.4);
    EXPECT_EQ(AudioEngine::getState(once), AudioEngine::AudioState::PLAYING);
    fx.harness().stepSeconds(0.2);
    EXPECT_EQ(AudioEngine::getState(once), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getState(unknown), AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(AudioEngine::getState(loop), AudioEngine::AudioState::PLAYING);
    // Paused time does not count: it still has its whole half second.
    AudioEngine::resume(paused);
    fx.harness().stepSeconds(0.4);
    EXPECT_EQ(AudioEngine::getState(paused), AudioEngine::AudioState::PLAYING);

    fx.harness().stepSeconds(RecordingAudioDevice::kUnknownSeconds);
    EXPECT_EQ(AudioEngine::getState(paused), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getState(unknown), AudioEngine::AudioState::ERROR);
    EXPECT_EQ(AudioEngine::getState(loop), AudioEngine::AudioState::PLAYING);
    EXPECT_EQ(device.liveCount(), 1u);
    // What was played stays in the record.
    EXPECT_EQ(device.plays().size(), 4u);
    AudioEngine::stopAll();
    AudioEngine::reset();
}

}  // namespace
