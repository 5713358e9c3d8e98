#pragma once
// Test pictures written with the reference encoders (libpng, libjpeg) in layouts that the
// platform's own encoder never writes: every PNG colour type and bit depth, palettes, colour
// keys, Adam7 interlacing; grey, subsampled, progressive and CMYK JPEG. Each PNG comes with the
// RGBA8 pixels it must decode to, worked out from its samples independently of any decoder.

#include <cstdint>
#include <string>
#include <vector>

namespace restest {

// A PNG layout: libpng's colour type (PNG_COLOR_TYPE_*), bit depth, Adam7 or not, and whether
// a tRNS chunk is present (a colour key for grey and RGB, per-entry alpha for a palette).
struct PngLayout {
    int colorType;
    int bitDepth;
    bool interlaced;
    bool transparency;
};

struct TestPng {
    std::string bytes;
    std::vector<uint8_t> rgba;  // what a decoder must give, top row first
    bool hasAlpha;
};

// A w × h picture of varied samples in the given layout.
TestPng makePng(const PngLayout& layout, int w, int h);

struct JpegLayout {
    int components;   // 1 grey, 3 YCbCr, 4 CMYK (stored inverted, as Adobe writes it)
    bool subsampled;  // colour: chroma at half resolution both ways (4:2:0), else 4:4:4
    bool progressive;
    int quality;
};

// The source samples of makeJpeg: a smooth pattern, `components` bytes a pixel.
std::vector<uint8_t> jpegSource(int components, int w, int h);
// jpegSource encoded as a w × h JPEG.
std::string makeJpeg(const JpegLayout& layout, int w, int h);

}  // namespace restest
