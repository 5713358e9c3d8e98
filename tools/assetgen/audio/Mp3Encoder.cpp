#include "tools/assetgen/audio/Mp3Encoder.h"

#include "tools/assetgen/audio/SoundBuffer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace assetgen::audio {

namespace {

// Frees the encoder on every path out.
struct LameHandle {
    lame_global_flags* gf = lame_init();
    ~LameHandle() {
        if (gf) lame_close(gf);
    }
};

}  // namespace

std::string Mp3Encoder::encode(const std::vector<float>& samples, int kbps, int quality) {
    LameHandle lame;
    if (!lame.gf) {
        std::fprintf(stderr, "assetgen: lame_init failed\n");
        return {};
    }
    lame_set_in_samplerate(lame.gf, kSampleRate);
    lame_set_out_samplerate(lame.gf, kSampleRate);
    lame_set_num_channels(lame.gf, 1);
    lame_set_mode(lame.gf, MONO);
    lame_set_VBR(lame.gf, vbr_off);
    lame_set_brate(lame.gf, kbps);
    lame_set_quality(lame.gf, quality);
    lame_set_bWriteVbrTag(lame.gf, 1);            // reserve the first frame for the Info tag
    lame_set_write_id3tag_automatic(lame.gf, 0);  // no ID3 tags: the file starts with that frame
    if (lame_init_params(lame.gf) < 0) {
        std::fprintf(stderr, "assetgen: lame_init_params failed (%d kbps)\n", kbps);
        return {};
    }

    std::string out;
    const size_t chunk = 8192;
    std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
    for (size_t pos = 0; pos < samples.size(); pos += chunk) {
        int n = static_cast<int>(std::min(chunk, samples.size() - pos));
        // Mono: the right channel is not read, the left is passed for both.
        int written = lame_encode_buffer_ieee_float(lame.gf, samples.data() + pos, samples.data() + pos, n,
                                                    buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) {
            std::fprintf(stderr, "assetgen: lame_encode_buffer_ieee_float failed (%d)\n", written);
            return {};
        }
        out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
    }
    int written = lame_encode_flush(lame.gf, buffer.data(), static_cast<int>(buffer.size()));
    if (written < 0) {
        std::fprintf(stderr, "assetgen: lame_encode_flush failed (%d)\n", written);
        return {};
    }
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));

    // The finished Info tag replaces the placeholder first frame; without it decoders play
    // the encoder delay and padding as extra silence.
    unsigned char tag[2880];
    size_t tagSize = lame_get_lametag_frame(lame.gf, tag, sizeof tag);
    if (tagSize == 0 || tagSize > sizeof tag || tagSize > out.size()) {
        std::fprintf(stderr, "assetgen: no MP3 Info tag (%zu bytes)\n", tagSize);
        return {};
    }
    std::memcpy(&out[0], tag, tagSize);
    return out;
}

}  // namespace assetgen::audio
