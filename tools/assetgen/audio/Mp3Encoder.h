// Encodes a mono float sound as a constant-bitrate MP3 with libmp3lame.
// The first frame carries the encoder's Info tag (delay and padding), so gapless decoders
// give back exactly the encoded samples: effects keep their length and loops stay seamless.
#pragma once

#include <string>
#include <vector>

namespace assetgen::audio {

class Mp3Encoder {
public:
    // MP3 bytes of `samples` (44.1 kHz, within [-1, 1]) at `kbps`; empty and a log line on
    // failure. `quality` is lame's algorithm choice: 2 = best (effects), 5 = good and faster.
    static std::string encode(const std::vector<float>& samples, int kbps, int quality);
};

}  // namespace assetgen::audio
