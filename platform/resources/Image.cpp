#include "platform/resources/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"

namespace pf {

namespace {

// Largest side we accept; guards against absurd headers asking for gigabytes.
constexpr int kMaxSide = 16384;

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool isPng(const uint8_t* d, size_t n) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return n >= 8 && std::memcmp(d, kSignature, 8) == 0;
}

bool isJpeg(const uint8_t* d, size_t n) {
    return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
}

// Whether the JPEG's Huffman tables are safe for the decoder, which trusts them: every table
// declares at most 256 codes (it writes one entry per code into a table of 257), and every scan
// decodes only with tables defined before it (an undefined table makes it index past its
// arrays). Walks the marker segments as the decoder does, skipping the entropy-coded data after
// each scan header (progressive pictures define tables between scans); bytes past the end of
// the data read as 0, as they do for the decoder.
bool jpegHuffmanTablesSafe(const uint8_t* d, size_t n) {
    auto at = [&](size_t i) -> size_t { return i < n ? d[i] : 0; };
    bool defined[2][4] = {};  // [0 = DC, 1 = AC][table id]
    bool progressive = false;
    size_t p = 2;
    while (p + 1 < n) {
        if (d[p] != 0xFF) {  // entropy-coded data: up to the next marker
            ++p;
            continue;
        }
        const uint8_t marker = d[p + 1];
        if (marker == 0xFF || marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            ++p;  // fill byte, stuffed zero, restart marker or TEM: no length follows
            continue;
        }
        if (marker == 0xD9 || p + 3 >= n) return true;  // end of picture or of the data
        const size_t length = at(p + 2) << 8 | at(p + 3);
        if (marker == 0xC2) progressive = true;
        if (marker == 0xC4) {
            // Tables follow each other while the segment lasts; one may run past its end.
            for (size_t t = p + 4; t < p + 2 + length;) {
                const size_t tc = at(t) >> 4, th = at(t) & 15;
                size_t codes = 0;
                for (size_t i = 1; i <= 16; ++i) codes += at(t + i);
                if (codes > 256) return false;
                if (tc <= 1 && th <= 3) defined[tc][th] = true;
                t += 17 + codes;
            }
        }
        if (marker == 0xDA) {
            const size_t count = at(p + 4);
            const size_t spectralStart = at(p + 5 + 2 * count);
            const size_t approxHigh = at(p + 7 + 2 * count) >> 4;
            const bool usesDc = !progressive || (spectralStart == 0 && approxHigh == 0);
            const bool usesAc = !progressive || spectralStart != 0;
            for (size_t c = 0; c < count; ++c) {
                const size_t dc = at(p + 6 + 2 * c) >> 4, ac = at(p + 6 + 2 * c) & 15;
                if (dc > 3 || ac > 3) return true;  // the decoder rejects the scan itself
                if ((usesDc && !defined[0][dc]) || (usesAc && !defined[1][ac])) return false;
            }
        }
        if (length < 2) return true;  // the decoder rejects the segment itself
        p += 2 + length;
    }
    return true;
}

}  // namespace

bool Image::initWithFile(const std::string& path) {
    clear();
    std::string bytes = path.empty() ? std::string() : FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        log("Image: cannot read \"%s\"", path.c_str());
        return false;
    }
    if (!initWithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        log("Image: cannot decode \"%s\"", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithData(const uint8_t* data, size_t size) {
    clear();
    if (data == nullptr || size == 0 || size > 0x7fffffff) {
        log("Image: no data to decode");
        return false;
    }
    // Only the two formats the game uses reach the decoder (it would try several more).
    if (!isPng(data, size) && !isJpeg(data, size)) {
        log("Image: neither PNG nor JPEG data (%zu bytes)", size);
        return false;
    }
    if (isJpeg(data, size) && !jpegHuffmanTablesSafe(data, size)) {
        log("Image: corrupt JPEG (a Huffman table too long, or missing where a scan uses it)");
        return false;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > kMaxSide || h > kMaxSide) {
        log("Image: unrecognised or oversized picture data (%zu bytes)", size);
        return false;
    }
    stbi_uc* decoded = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    if (decoded == nullptr) {
        log("Image: decoding failed: %s", stbi_failure_reason());
        return false;
    }
    pixels_.assign(decoded, decoded + static_cast<size_t>(w) * h * 4);
    stbi_image_free(decoded);
    width_ = w;
    height_ = h;
    hasAlpha_ = channels == 2 || channels == 4;
    return true;
}

bool Image::initWithRGBA(int width, int height, std::vector<uint8_t> rgba, bool hasAlpha) {
    clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != static_cast<size_t>(width) * height * 4) {
        log("Image: bad raw pixel buffer %dx%d (%zu bytes)", width, height, rgba.size());
        return false;
    }
    width_ = width;
    height_ = height;
    hasAlpha_ = hasAlpha;
    pixels_ = std::move(rgba);
    return true;
}

std::vector<uint8_t> Image::encode(Format format, int quality) const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    if (format == Format::Png) {
        if (!stbi_write_png_to_func(appendBytes, &out, width_, height_, 4, pixels_.data(), width_ * 4)) {
            out.clear();
        }
    } else {
        // JPEG has no alpha: pass the colour channels only.
        std::vector<uint8_t> rgb(static_cast<size_t>(width_) * height_ * 3);
        for (size_t i = 0, j = 0; i < pixels_.size(); i += 4, j += 3) {
            rgb[j] = pixels_[i];
            rgb[j + 1] = pixels_[i + 1];
            rgb[j + 2] = pixels_[i + 2];
        }
        if (!stbi_write_jpg_to_func(appendBytes, &out, width_, height_, 3, rgb.data(),
                                    std::clamp(quality, 1, 100))) {
            out.clear();
        }
    }
    if (out.empty()) log("Image: encoding a %dx%d picture failed", width_, height_);
    return out;
}

bool Image::saveToFile(const std::string& fullPath, Format format, int quality) const {
    std::vector<uint8_t> bytes = encode(format, quality);
    if (bytes.empty()) return false;
    if (!FileUtils::getInstance()->writeDataToFile(bytes.data(), bytes.size(), fullPath)) {
        log("Image: cannot write \"%s\"", fullPath.c_str());
        return false;
    }
    return true;
}

void Image::dropAlpha() {
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    hasAlpha_ = false;
}

void Image::clear() {
    width_ = height_ = 0;
    hasAlpha_ = false;
    pixels_.clear();
}

}  // namespace pf
