/*
 * Works out the playing time from headers alone. Bytes that start as RIFF WAVE go to the chunk
 * walk, and everything else is tried as MP3. The MP3 path skips a leading tag, searches for the
 * first frame header, then uses a stored frame count if there is one or adds up the frames one by
 * one.
 */
#include "platform/audio/SoundLength.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pf {

namespace {

uint32_t be32(const unsigned char* p) {
    // Each byte is widened to unsigned before its shift, since a byte of 128 or more shifted by 24
    // would overflow an int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// One MPEG audio layer III frame header.
struct FrameHeader {
    int version = 0;  // 1 (MPEG-1), 2 (MPEG-2) or 25 (MPEG-2.5)
    int sampleRate = 0;
    int samples = 0;  // per frame
    size_t bytes = 0;
    bool mono = false;
};

bool parseFrameHeader(const unsigned char* p, FrameHeader& out) {
    // The sync pattern is eleven set bits. Callers must have four readable bytes at p.
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int versionBits = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layerBits = (p[1] >> 1) & 3;    // 1: layer III
    if (versionBits == 1 || layerBits != 1) return false;
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    // Index 0 means a free-format bitrate, from which no frame size follows; 15 and rate index 3
    // are not valid. Refusing them also keeps the table lookups below in range.
    if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    static const int kBitratesV1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kBitratesV2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int kRatesV1[] = {44100, 48000, 32000};
    const bool v1 = versionBits == 3;
    out.version = v1 ? 1 : versionBits == 2 ? 2 : 25;
    // MPEG-2 halves the MPEG-1 rate and MPEG-2.5 quarters it: index 0 gives 44100, 22050 or 11025.
    out.sampleRate = kRatesV1[rateIndex] / (v1 ? 1 : versionBits == 2 ? 2 : 4);
    out.samples = v1 ? 1152 : 576;
    const int kbps = (v1 ? kBitratesV1 : kBitratesV2)[bitrateIndex];
    const int padding = (p[2] >> 1) & 1;
    // The division rounds down before the padding byte is added: 128 kbps at 44100 Hz gives 417
    // bytes, or 418 with padding.
    out.bytes = static_cast<size_t>((v1 ? 144 : 72) * kbps * 1000 / out.sampleRate + padding);
    out.mono = (p[3] >> 6) == 3;
    return true;
}

double mp3Seconds(const unsigned char* data, size_t size) {
    size_t pos = 0;
    // An ID3v2 tag: "ID3", version, flags, a 28-bit size in four 7-bit bytes (+ footer).
    if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
        // The top bit of each size byte is unused, so size bytes 0, 0, 2, 1 mean 2 * 128 + 1 =
        // 257, and the audio is looked for from offset 267 when there is no footer.
        const size_t tag = size_t(data[6] & 0x7F) << 21 | size_t(data[7] & 0x7F) << 14 |
                           size_t(data[8] & 0x7F) << 7 | size_t(data[9] & 0x7F);
        pos = 10 + tag + ((data[5] & 0x10) ? 10 : 0);
    }
    FrameHeader first;
    while (pos + 4 <= size && !parseFrameHeader(data + pos, first)) ++pos;  // resync
    if (pos + 4 > size) return -1;

    // A Xing or Info frame (first frame, after the side information) counts the frames that
    // follow it.
    const size_t side = first.version == 1 ? (first.mono ? 17 : 32) : (first.mono ? 9 : 17);
    const size_t tagAt = pos + 4 + side;
    // The twelve bytes are the name, the flags and the count; they must fit in both the file and
    // the first frame. The lowest flag bit says that the count is present.
    if (tagAt + 12 <= size && first.bytes >= 4 + side + 12 &&
        (std::memcmp(data + tagAt, "Xing", 4) == 0 || std::memcmp(data + tagAt, "Info", 4) == 0) &&
        (data[tagAt + 7] & 1)) {
        const uint32_t frames = be32(data + tagAt + 8);
        // For example, 1000 frames of 1152 samples at 44100 Hz last about 26.12 seconds.
        return static_cast<double>(frames) * first.samples / first.sampleRate;
    }

    double seconds = 0;
    FrameHeader h;
    // The walk ends at the first bytes that are not a frame header, such as a tag at the end of
    // the file.
    while (pos + 4 <= size && parseFrameHeader(data + pos, h) && h.bytes > 4) {
        if (pos + h.bytes > size) break;  // a cut-off last frame does not count
        seconds += static_cast<double>(h.samples) / h.sampleRate;
        pos += h.bytes;
    }
    return seconds;
}

double wavSeconds(const unsigned char* data, size_t size) {
    uint32_t byteRate = 0;
    // Chunks start after "RIFF", the 4-byte size and "WAVE".
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint32_t chunk = le32(data + pos + 4);
        const unsigned char* body = data + pos + 8;
        if (std::memcmp(data + pos, "fmt ", 4) == 0 && chunk >= 16 && pos + 8 + 16 <= size) {
            byteRate = le32(body + 8);
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            // Without an earlier fmt chunk giving a byte rate, the data size cannot be turned into
            // time.
            if (byteRate == 0) return -1;
            // A data chunk that claims more than the file holds plays what is there.
            const size_t present = size - (pos + 8);
            const size_t bytes = chunk < present ? chunk : present;
            return static_cast<double>(bytes) / byteRate;
        }
        // Chunks are padded to an even length: one of 5 bytes moves pos by 8 + 5 + 1 = 14.
        pos += 8 + size_t(chunk) + (chunk & 1);
    }
    return -1;
}

}  // namespace

double SoundLength::secondsOf(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return wavSeconds(data, size);
    const double mp3 = mp3Seconds(data, size);
    // A walk that found no complete frame gives 0, which is reported as unknown too.
    return mp3 > 0 ? mp3 : -1;
}

}  // namespace pf
