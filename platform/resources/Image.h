#pragma once
// Image: a decoded picture held as 8-bit RGBA pixels, top row first.
//
// Decodes PNG and JPEG from memory or from a file (through FileUtils, so packaged-asset
// search paths apply) and encodes to PNG or JPEG in memory. An Image is a plain value:
// copy or move it freely. Decoding and encoding touch no global state, so a worker
// thread may encode an Image it owns (RenderTexture does).
//
// PNG goes through libpng, JPEG through libjpeg-turbo; every PNG colour type, bit depth and
// interlacing and every 8-bit JPEG (grey, colour, CMYK, progressive) comes out as RGBA8.
// Pictures may come from outside (downloads), so the size a picture declares is checked
// against a pixel budget before any pixel memory is taken: at most kMaxSide per side and
// kMaxPixels in all (64 MB of RGBA).
//
// Failures (missing file, corrupt or truncated data, zero size, over the budget) leave the
// image empty, log one line and return false; nothing throws.
//
// A shrunk image (shrink) remembers the size of the picture it stands for, its source size:
// a texture made from it keeps that size, so frames and texture coordinates in pixels of the
// file stay right while fewer pixels are stored.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

class Image {
public:
    enum class Format { Png, Jpeg };

    static constexpr int kMaxSide = 16384;
    static constexpr int kMaxPixels = 4096 * 4096;

    Image() = default;

    // Reads and decodes a PNG or JPEG file found through FileUtils.
    bool initWithFile(const std::string& path);
    // Decodes PNG or JPEG bytes (the format is recognised from the data).
    bool initWithData(const uint8_t* data, size_t size);
    // Takes width * height * 4 RGBA bytes, top row first. hasAlpha tells whether the
    // alpha channel carries information (false for pictures that came without one).
    bool initWithRGBA(int width, int height, std::vector<uint8_t> rgba, bool hasAlpha = true);

    // Encodes to PNG (RGBA) or JPEG (RGB; alpha dropped, quality 1..100) into bytes.
    // An empty image gives an empty result.
    std::vector<uint8_t> encode(Format format, int quality = 90) const;
    // Encodes and writes the file atomically through FileUtils (absolute path or relative
    // to the writable directory, as FileUtils resolves it).
    bool saveToFile(const std::string& fullPath, Format format, int quality = 90) const;

    bool empty() const { return width_ <= 0 || height_ <= 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasAlpha() const { return hasAlpha_; }
    const uint8_t* data() const { return pixels_.data(); }
    // Writable pixels (the image no longer counts as known to be opaque).
    uint8_t* data() {
        opaque_ = false;
        return pixels_.data();
    }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    size_t dataSize() const { return pixels_.size(); }

    // Resamples the picture to scale of its size (0 < scale < 1; each side rounded up, at
    // least 1 pixel), each new pixel the average of the area it covers, colours weighted by
    // their alpha so that transparent neighbours do not darken edges. The source size stays.
    // Nothing for a scale of 1 or more, or an empty image.
    void shrink(float scale);
    // The size of the picture this image stands for: its own size unless shrunk.
    int sourceWidth() const { return sourceWidth_; }
    int sourceHeight() const { return sourceHeight_; }
    // The side of a picture of `side` pixels shrunk to scale (side itself for scale >= 1).
    static int shrunkSide(int side, float scale);

    // Sets every pixel's alpha to 255 (the picture loses its transparency). Free for a decoded
    // picture that had no alpha: its pixels are known to be opaque.
    void dropAlpha();
    // Empties the image and frees its pixel memory.
    void clear();

private:
    int width_ = 0;
    int height_ = 0;
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    bool hasAlpha_ = false;
    bool opaque_ = false;  // every alpha byte is known to be 255
    std::vector<uint8_t> pixels_;
};

}  // namespace pf
