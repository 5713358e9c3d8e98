/*
 * Builds PNG and JPEG byte strings in memory for tests, with libpng and libjpeg doing the
 * encoding. For a PNG, one hash supplies every sample; the same loop packs the samples into rows
 * for the encoder and works out the RGBA8 pixels expected back, so the two agree without a decoder
 * taking part. For a JPEG, which is lossy, the source samples come from a separate function that a
 * test can call again to compare approximately. Both paths depend only on their arguments, so a
 * given layout and size always yield the same samples.
 */
#include "tests/resources/TestPictures.h"

// In this order: libjpeg's header needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace restest {

namespace {

// Varied samples of `bits` bits: a hash of the position and channel.
unsigned sample(int x, int y, int c, int bits) {
    // Unsigned arithmetic wraps, so large products are well defined. Position (0, 0) with channel
    // 0 hashes to 0, which makes the top-left palette index and the grey key 0.
    uint32_t v = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(c) * 83492791u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return v & ((1u << bits) - 1);
}

// A sample widened or cut to 8 bits as a decoder gives it: low depths scaled to 0..255,
// 16 bits cut to their high byte.
uint8_t to8(unsigned v, int bits) {
    // With 4 bits, 7 becomes 7 * 255 / 15 = 119; with 1 bit, 1 becomes 255; 8-bit values come out
    // unchanged.
    if (bits == 16) return uint8_t(v >> 8);
    return uint8_t(v * 255 / ((1u << bits) - 1));
}

int samplesPerPixel(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;  // grey, palette index
    }
}

// The io pointer is the string handed to png_set_write_fn, so the encoded file grows there piece
// by piece.
void appendPng(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A string has nothing to flush, but passing null would select libpng's own flush, which expects a
// FILE*.
void flushPng(png_structp) {}

}  // namespace

TestPng makePng(const PngLayout& layout, int w, int h) {
    const int ct = layout.colorType, bits = layout.bitDepth, spp = samplesPerPixel(ct);
    const bool palette = ct == PNG_COLOR_TYPE_PALETTE;
    // 1, 2, 4 and 8 bits give 2, 4, 16 and 24 entries, so an 8-bit palette is shorter than its
    // index range.
    const int entries = palette ? std::min(1 << bits, 24) : 0;
    std::vector<png_color> colours(entries);
    std::vector<png_byte> entryAlpha(entries / 2);  // the first half of the entries is translucent
    for (int i = 0; i < entries; ++i)
        colours[i] = {png_byte(i * 53), png_byte(255 - i * 37), png_byte(i * 91 + 17)};
    // The cast wraps modulo 256: entry 3 gets 123, entry 7 gets 287 - 256 = 31. Entry 0 is fully
    // transparent.
    for (size_t i = 0; i < entryAlpha.size(); ++i) entryAlpha[i] = png_byte(i * 41);

    // The modulo keeps a palette index inside the table; reading past the entries would break both
    // the file and the expected pixels.
    auto value = [&](int x, int y, int c) {
        return palette ? sample(x, y, c, 8) % unsigned(entries) : sample(x, y, c, bits);
    };
    // The colour key of grey and RGB pictures: the samples of the top-left pixel.
    png_color_16 key{};
    // The key holds raw samples at the file's own bit depth, not values scaled to 8 bits, because
    // tRNS is matched before any scaling.
    key.gray = png_uint_16(value(0, 0, 0));
    key.red = png_uint_16(value(0, 0, 0));
    key.green = png_uint_16(value(0, 0, 1));
    key.blue = png_uint_16(value(0, 0, 2));

    TestPng out;
    out.hasAlpha = (ct & PNG_COLOR_MASK_ALPHA) || layout.transparency;
    out.rgba.resize(size_t(w) * h * 4);
    // Rows end on a whole byte: 5 grey pixels of 2 bits take (10 + 7) / 8 = 2 bytes. The rows
    // start zeroed, which the OR below relies on.
    const size_t rowBytes = (size_t(w) * spp * bits + 7) / 8;
    std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(rowBytes));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < spp; ++c) {
                const unsigned v = value(x, y, c);
                const size_t k = size_t(x) * spp + c;
                // PNG stores 16-bit samples with the high byte first.
                if (bits == 16) {
                    rows[y][2 * k] = png_byte(v >> 8);
                    rows[y][2 * k + 1] = png_byte(v);
                } else if (bits == 8) {
                    rows[y][k] = png_byte(v);
                } else {
                    // Low depths are packed from the high bit down. With 2 bits, sample 5 starts
                    // at bit 10, so it goes into byte 1 shifted left by 8 - 2 - 2 = 4.
                    const size_t bit = k * bits;
                    rows[y][bit / 8] |= png_byte(v << (8 - bits - bit % 8));
                }
            }
            uint8_t* px = &out.rgba[(size_t(y) * w + x) * 4];
            if (palette) {
                const unsigned i = value(x, y, 0);
                px[0] = colours[i].red;
                px[1] = colours[i].green;
                px[2] = colours[i].blue;
                // Entries beyond the tRNS table are opaque: in a 16-entry palette, indices 0 to 7
                // take their alpha from it and 8 to 15 get 255.
                px[3] = layout.transparency && i < entryAlpha.size() ? entryAlpha[i] : 255;
                continue;
            }
            const bool colour = ct & PNG_COLOR_MASK_COLOR;
            // Grey pictures repeat channel 0 in red, green and blue.
            for (int c = 0; c < 3; ++c) px[c] = to8(value(x, y, colour ? c : 0), bits);
            if (ct & PNG_COLOR_MASK_ALPHA) {
                // Alpha is the last sample of the pixel: channel 1 for grey with alpha, channel 3
                // for RGBA.
                px[3] = to8(value(x, y, spp - 1), bits);
            } else {
                // Raw samples are compared, since at 16 bits 0x1200 and 0x12FF both cut to 0x12
                // but only an exact match is transparent. A keyed pixel keeps its colour and loses
                // only its alpha.
                const bool keyed = colour ? value(x, y, 0) == key.red && value(x, y, 1) == key.green &&
                                                value(x, y, 2) == key.blue
                                          : value(x, y, 0) == key.gray;
                px[3] = layout.transparency && keyed ? 0 : 255;
            }
        }
    }

    // No error handlers are given and no setjmp is made, so a libpng error, such as a bit depth
    // the colour type forbids, aborts the program.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out.bytes, appendPng, flushPng);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), bits, ct,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency must be set before png_write_info, which writes their chunks ahead
    // of the image data.
    if (palette) png_set_PLTE(png, info, colours.data(), entries);
    if (layout.transparency) {
        if (palette)
            png_set_tRNS(png, info, entryAlpha.data(), int(entryAlpha.size()), nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rowPointers;
    for (auto& row : rows) rowPointers.push_back(row.data());
    // png_write_image needs the whole picture at once, because it runs the seven Adam7 passes over
    // the rows itself when interlacing is on.
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Each channel mixes a horizontal and a vertical ramp with weights c + 1 and 4 - c. They add up to
// 5, so the division keeps the result within 0..255: at the top-right pixel channel 2 is 255 * 3 /
// 5 = 153. The max guards a width or height of 1 against division by zero.
std::vector<uint8_t> jpegSource(int components, int w, int h) {
    std::vector<uint8_t> samples(size_t(w) * h * components);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < components; ++c)
                samples[(size_t(y) * w + x) * components + c] = uint8_t(
                    (x * 255 / std::max(1, w - 1) * (c + 1) + y * 255 / std::max(1, h - 1) * (4 - c)) / 5);
    return samples;
}

std::string makeJpeg(const JpegLayout& layout, int w, int h) {
    const std::vector<uint8_t> samples = jpegSource(layout.components, w, h);
    jpeg_compress_struct encoder{};
    jpeg_error_mgr errors{};
    // The error manager comes first because creating the encoder can already report an error
    // through it.
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates and grows the memory itself; pointer and size
    // are final only after jpeg_finish_compress.
    jpeg_mem_dest(&encoder, &buffer, &size);
    encoder.image_width = JDIMENSION(w);
    encoder.image_height = JDIMENSION(h);
    encoder.input_components = layout.components;
    // jpeg_set_defaults reads the input colour space to choose the stored one, so this has to be
    // set before it.
    encoder.in_color_space = layout.components == 1   ? JCS_GRAYSCALE
                             : layout.components == 3 ? JCS_RGB
                                                      : JCS_CMYK;
    jpeg_set_defaults(&encoder);  // CMYK is stored as YCCK with an Adobe marker
    jpeg_set_quality(&encoder, layout.quality, TRUE);
    // The defaults give luma 2 × 2 sampling in a YCbCr file, which halves the chroma; factors of 1
    // everywhere turn that off. Calling jpeg_set_defaults later would undo it.
    if (!layout.subsampled)
        for (int c = 0; c < encoder.num_components; ++c)
            encoder.comp_info[c].h_samp_factor = encoder.comp_info[c].v_samp_factor = 1;
    if (layout.progressive) jpeg_simple_progression(&encoder);
    jpeg_start_compress(&encoder, TRUE);
    // jpeg_write_scanlines advances next_scanline, which ends the loop. Row 2 of a 10-pixel RGB
    // picture starts at sample 2 * 10 * 3 = 60.
    while (encoder.next_scanline < encoder.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(&samples[size_t(encoder.next_scanline) * w * layout.components]);
        jpeg_write_scanlines(&encoder, &row, 1);
    }
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    // Destroying the encoder leaves the output buffer alone, so it is copied here and then
    // released with free.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace restest
