#pragma once
// SoundLength: how long a sound file plays, read from its bytes without decoding the audio,
// for the recording device, which plays nothing but ends its sounds when they would have
// ended. MP3 (MPEG-1, 2 and 2.5 layer III, after an optional ID3v2 tag; a Xing/Info frame
// gives the frame count, otherwise the frames are walked) and RIFF WAVE (PCM data size over
// byte rate). Anything else, or a file that stops before its first frame: unknown. Pure
// function; any thread.

#include <string>

namespace pf {

class SoundLength {
public:
    // Seconds of sound the file holds; a negative number when it cannot be told.
    static double secondsOf(const std::string& bytes);
};

}  // namespace pf
