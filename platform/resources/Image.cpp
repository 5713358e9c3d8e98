#include "platform/resources/Image.h"

// In this order: libjpeg's header needs size_t and FILE declared before it, and its message
// codes need the configuration that it includes.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <jerror.h>
#include <png.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"

namespace pf {

namespace {

// Both decoders report a fault by longjmp out of their own frames (libpng through png_longjmp,
// libjpeg through the error manager's error_exit). So every function that calls setjmp below
// holds only C structs and raw pointers while the decoder runs, and so do the callbacks the
// decoders call: a longjmp then skips no destructor. The C++ owner of the decoder state and of
// the pixel buffer is always a caller frame, which the longjmp never leaves.

// A JPEG may take many scans (each refines the whole picture); real pictures use about ten.
// Beyond this the data is refused rather than decoded over and over.
constexpr int kMaxJpegScans = 500;
// libjpeg's own working memory (a progressive picture keeps all its coefficients); a picture
// within the pixel budget needs at most about 130 MB.
constexpr long kMaxJpegMemory = 256L << 20;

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

// Whether a declared size is past the budget. A zero side is left to the decoders, which
// refuse it as malformed.
bool overBudget(uint64_t width, uint64_t height) {
    return width > uint64_t(Image::kMaxSide) || height > uint64_t(Image::kMaxSide) ||
           width * height > uint64_t(Image::kMaxPixels);
}

void logOverBudget(const char* format, uint64_t width, uint64_t height) {
    log("Image: %s declares %llux%llu pixels, over the budget of %d a side and %d in all; refused", format,
        static_cast<unsigned long long>(width), static_cast<unsigned long long>(height), Image::kMaxSide,
        Image::kMaxPixels);
}

// Pointers to each row of a top-first RGBA buffer, as both decoders want them.
std::vector<uint8_t*> rowPointers(std::vector<uint8_t>& pixels, size_t width, size_t height) {
    std::vector<uint8_t*> rows(height);
    for (size_t y = 0; y < height; ++y) rows[y] = pixels.data() + y * width * 4;
    return rows;
}

// ---- PNG (libpng) ----------------------------------------------------------------------------

// What libpng's callbacks share with the decode: the bytes and the first error's text.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t position;
    char error[160];
};

void pngRead(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->position) png_error(png, "the data ends inside the picture");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

void pngError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->error, sizeof source->error, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}  // recoverable: the picture still decodes

// Reads the chunks before the pixels: the size, and whether the picture has transparency (an
// alpha channel or a transparent colour key).
bool pngReadHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height, bool* alpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    *alpha =
        (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    return true;
}

// Converts every colour type and depth to 8-bit RGBA (low depths widened, palettes and grey
// expanded, a transparent colour key turned into alpha, 16 bits cut to their high byte, alpha
// 255 where there is none), de-interlaces, and reads the rows and the chunks up to IEND.
bool pngReadPixels(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only where the picture has no alpha
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(png_get_image_width(png, info)) * 4)
        png_error(png, "unexpected row size after conversion to RGBA");
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// Ancillary chunks the game has no use for: libpng skips them unparsed.
const png_byte kIgnoredChunks[] =
    "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0"
    "sPLT\0sRGB\0sTER\0tEXt\0tIME\0zTXt";

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool decodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels, int& width, int& height,
               bool& hasAlpha) {
    // The header chunk comes first, width and height first in it: the budget is checked on them
    // before the decoder starts.
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0 &&
        overBudget(bigEndian32(data + 16), bigEndian32(data + 20))) {
        logOverBudget("PNG", bigEndian32(data + 16), bigEndian32(data + 20));
        return false;
    }
    PngSource source{data, size, 0, "corrupt data"};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        log("Image: cannot start the PNG decoder");
        return false;
    }
    png_set_read_fn(png, &source, pngRead);
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, int(sizeof kIgnoredChunks / 5));

    png_uint_32 w = 0, h = 0;
    bool ok = pngReadHeader(png, info, &w, &h, &hasAlpha);
    if (ok) {
        pixels.resize(size_t(w) * h * 4);
        std::vector<uint8_t*> rows = rowPointers(pixels, w, h);
        ok = pngReadPixels(png, info, rows.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        log("Image: corrupt PNG (%zu bytes): %s", size, source.error);
        return false;
    }
    width = int(w);
    height = int(h);
    return true;
}

// ---- JPEG (libjpeg-turbo) --------------------------------------------------------------------

// The decoder and its managers in one C struct, so that the callbacks reach the jump buffer
// and the message from the decoder alone (through client_data).
struct JpegState {
    jpeg_decompress_struct decoder;
    jpeg_error_mgr errors;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    char error[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr cinfo) {
    auto* state = static_cast<JpegState*>(cinfo->client_data);
    cinfo->err->format_message(cinfo, state->error);
    std::longjmp(state->jump, 1);
}

// libjpeg goes on after a warning; those that mean the picture's data is damaged or missing
// (a download cut short) fail the decode instead of showing a part of it as grey.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;  // trace messages
    switch (cinfo->err->msg_code) {
        case JWRN_ARITH_BAD_CODE:
        case JWRN_BOGUS_PROGRESSION:
        case JWRN_HIT_MARKER:
        case JWRN_HUFF_BAD_CODE:
        case JWRN_JPEG_EOF:
        case JWRN_MUST_RESYNC:
        case JWRN_NOT_SEQUENTIAL:
            jpegFail(cinfo);
            break;
        default:
            break;  // harmless: stray bytes between markers, an unknown JFIF revision, ...
    }
}

void jpegProgress(j_common_ptr cinfo) {
    auto* state = static_cast<JpegState*>(cinfo->client_data);
    if (state->decoder.input_scan_number > kMaxJpegScans) {
        std::snprintf(state->error, sizeof state->error, "more than %d scans", kMaxJpegScans);
        std::longjmp(state->jump, 1);
    }
}

bool jpegReadHeader(JpegState* state, const uint8_t* data, size_t size) {
    if (setjmp(state->jump)) return false;
    jpeg_create_decompress(&state->decoder);  // keeps err and client_data, zeroes the rest
    state->decoder.progress = &state->progress;
    state->decoder.mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_mem_src(&state->decoder, data, static_cast<unsigned long>(size));
    jpeg_read_header(&state->decoder, TRUE);
    return true;
}

// Decodes into 4 bytes a pixel: RGBA, or CMYK for the caller to convert.
bool jpegReadPixels(JpegState* state, J_COLOR_SPACE outSpace, JSAMPARRAY rows) {
    if (setjmp(state->jump)) return false;
    j_decompress_ptr decoder = &state->decoder;
    decoder->out_color_space = outSpace;
    jpeg_start_decompress(decoder);
    if (decoder->output_components != 4 || decoder->output_width != decoder->image_width ||
        decoder->output_height != decoder->image_height) {
        std::snprintf(state->error, sizeof state->error, "unexpected output layout");
        return false;
    }
    while (decoder->output_scanline < decoder->output_height)
        jpeg_read_scanlines(decoder, rows + decoder->output_scanline,
                            decoder->output_height - decoder->output_scanline);
    jpeg_finish_decompress(decoder);
    return true;
}

bool decodeJpeg(const uint8_t* data, size_t size, std::vector<uint8_t>& pixels, int& width, int& height) {
    JpegState state{};
    std::snprintf(state.error, sizeof state.error, "corrupt data");
    state.decoder.err = jpeg_std_error(&state.errors);
    state.decoder.client_data = &state;  // the callbacks' way back to the state, set before any can run
    state.errors.error_exit = jpegFail;
    state.errors.emit_message = jpegMessage;
    state.progress.progress_monitor = jpegProgress;

    bool ok = jpegReadHeader(&state, data, size);
    const jpeg_decompress_struct& d = state.decoder;
    if (ok && overBudget(d.image_width, d.image_height)) {
        logOverBudget("JPEG", d.image_width, d.image_height);
        jpeg_destroy_decompress(&state.decoder);
        return false;
    }
    // Grey, YCbCr and RGB convert to RGBA in the decoder; CMYK and YCCK come out as CMYK.
    const bool cmyk = ok && (d.jpeg_color_space == JCS_CMYK || d.jpeg_color_space == JCS_YCCK);
    if (ok) {
        pixels.resize(size_t(d.image_width) * d.image_height * 4);
        std::vector<uint8_t*> rows = rowPointers(pixels, d.image_width, d.image_height);
        ok = jpegReadPixels(&state, cmyk ? JCS_CMYK : JCS_EXT_RGBA, rows.data());
    }
    const unsigned w = d.image_width, h = d.image_height;
    jpeg_destroy_decompress(&state.decoder);
    if (!ok) {
        log("Image: corrupt JPEG (%zu bytes): %s", size, state.error);
        return false;
    }
    if (cmyk) {
        // Stored inverted, as Adobe writes CMYK: each colour times the black, over 255.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            const unsigned k = pixels[i + 3];
            for (size_t c = 0; c < 3; ++c) pixels[i + c] = uint8_t((pixels[i + c] * k + 127) / 255);
            pixels[i + 3] = 255;
        }
    }
    width = int(w);
    height = int(h);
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
    if (data == nullptr || size == 0) {
        log("Image: no data to decode");
        return false;
    }
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    bool alpha = false;
    bool ok = false;
    if (isPng(data, size)) {
        ok = decodePng(data, size, pixels, w, h, alpha);
    } else if (isJpeg(data, size)) {
        ok = decodeJpeg(data, size, pixels, w, h);
    } else {
        log("Image: neither PNG nor JPEG data (%zu bytes)", size);
    }
    if (!ok) return false;
    pixels_ = std::move(pixels);
    width_ = sourceWidth_ = w;
    height_ = sourceHeight_ = h;
    hasAlpha_ = alpha;
    opaque_ = !alpha;  // the decoders fill in alpha 255 where the picture has none
    return true;
}

bool Image::initWithRGBA(int width, int height, std::vector<uint8_t> rgba, bool hasAlpha) {
    clear();
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != static_cast<size_t>(width) * height * 4) {
        log("Image: bad raw pixel buffer %dx%d (%zu bytes)", width, height, rgba.size());
        return false;
    }
    width_ = sourceWidth_ = width;
    height_ = sourceHeight_ = height;
    hasAlpha_ = hasAlpha;
    opaque_ = false;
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

int Image::shrunkSide(int side, float scale) {
    if (!(scale < 1)) return side;
    // A thousandth below the product first: a float scale is off in its seventh digit, and
    // 0.6 of 1000 is 600, not 601.
    return std::max(1, static_cast<int>(std::ceil(double(side) * scale - 1e-3)));
}

namespace {

// The source pixels that one side's new pixel covers, and their shares in 256ths (summing to
// 256): new pixel i covers source [i * ratio, (i + 1) * ratio), ratio = source side / new
// side. Every new pixel has `count` entries; the unused ones weigh nothing.
struct Taps {
    int count = 0;
    std::vector<int> index;
    std::vector<uint32_t> weight;
};

Taps tapsFor(int from, int to) {
    Taps taps;
    const double ratio = double(from) / to;
    taps.count = static_cast<int>(std::ceil(ratio)) + 1;
    taps.index.assign(size_t(to) * taps.count, 0);
    taps.weight.assign(size_t(to) * taps.count, 0);
    for (int i = 0; i < to; ++i) {
        const double begin = i * ratio, end = std::min(double(from), (i + 1) * ratio);
        int* index = &taps.index[size_t(i) * taps.count];
        uint32_t* weight = &taps.weight[size_t(i) * taps.count];
        int n = 0, biggest = 0;
        uint32_t total = 0;
        for (int s = static_cast<int>(begin); s < from && s < end && n < taps.count; ++s, ++n) {
            const double covered = std::min(end, s + 1.0) - std::max(begin, double(s));
            index[n] = s;
            weight[n] = static_cast<uint32_t>(std::lround(covered / (end - begin) * 256));
            total += weight[n];
            if (weight[n] > weight[biggest]) biggest = n;
        }
        for (int k = n; k < taps.count; ++k) index[k] = index[0];
        weight[biggest] += 256 - total;  // rounding's remainder, so that the shares sum to 256
    }
    return taps;
}

// New rows [first, last) of a shrink: down first (the source rows of a new row, weighted,
// summed into one row of the source's width, colours premultiplied by alpha unless opaque),
// then across. Sums fit 32 bits: at most 255 * 255 * 256 before the pass across.
void shrinkRows(const uint8_t* pixels, int width, const Taps& across, const Taps& down, bool opaque,
                int first, int last, uint8_t* out, int outWidth) {
    const size_t n = size_t(width) * 4;
    std::vector<uint32_t> column(n);
    uint32_t* sum = column.data();
    for (int y = first; y < last; ++y) {
        std::fill(column.begin(), column.end(), 0u);
        for (int t = 0; t < down.count; ++t) {
            const uint32_t wy = down.weight[size_t(y) * down.count + t];
            if (wy == 0) continue;
            const uint8_t* in = pixels + size_t(down.index[size_t(y) * down.count + t]) * n;
            if (opaque) {
                for (size_t i = 0; i < n; ++i) sum[i] += in[i] * wy;
                continue;
            }
            for (size_t i = 0; i < n; i += 4) {
                const uint32_t share = in[i + 3] * wy;
                sum[i] += in[i] * share;
                sum[i + 1] += in[i + 1] * share;
                sum[i + 2] += in[i + 2] * share;
                sum[i + 3] += share;
            }
        }
        uint8_t* to = out + size_t(y) * outWidth * 4;
        const int* ix = across.index.data();
        const uint32_t* wx = across.weight.data();
        for (int x = 0; x < outWidth; ++x, to += 4, ix += across.count, wx += across.count) {
            if (opaque) {
                uint32_t r = 0, g = 0, b = 0;
                for (int k = 0; k < across.count; ++k) {
                    const uint32_t* p = sum + size_t(ix[k]) * 4;
                    r += p[0] * wx[k];
                    g += p[1] * wx[k];
                    b += p[2] * wx[k];
                }
                to[0] = uint8_t((r + 32768) >> 16);
                to[1] = uint8_t((g + 32768) >> 16);
                to[2] = uint8_t((b + 32768) >> 16);
                to[3] = 255;
                continue;
            }
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < across.count; ++k) {
                const uint32_t* p = sum + size_t(ix[k]) * 4;
                const float share = float(wx[k]);
                r += float(p[0]) * share;
                g += float(p[1]) * share;
                b += float(p[2]) * share;
                a += float(p[3]) * share;
            }
            const float unweigh = a > 0 ? 1.0f / a : 0.0f;
            to[0] = uint8_t(std::min(255.0f, r * unweigh + 0.5f));
            to[1] = uint8_t(std::min(255.0f, g * unweigh + 0.5f));
            to[2] = uint8_t(std::min(255.0f, b * unweigh + 0.5f));
            to[3] = uint8_t(std::min(255.0f, a / 65536.0f + 0.5f));
        }
    }
}

}  // namespace

void Image::shrink(float scale) {
    if (empty() || !(scale < 1) || !(scale > 0)) return;
    const int w = shrunkSide(width_, scale), h = shrunkSide(height_, scale);
    if (w == width_ && h == height_) return;
    const Taps across = tapsFor(width_, w), down = tapsFor(height_, h);
    std::vector<uint8_t> out(size_t(w) * h * 4);
    // A large picture in bands on a few threads: the bands read the same source and write
    // their own rows.
    const int bands = static_cast<int>(std::clamp<size_t>(size_t(w) * h / (1 << 17), 1, 4));
    std::vector<std::thread> helpers;
    for (int band = 1; band < bands; ++band)
        helpers.emplace_back(shrinkRows, pixels_.data(), width_, std::cref(across), std::cref(down), opaque_,
                             h * band / bands, h * (band + 1) / bands, out.data(), w);
    shrinkRows(pixels_.data(), width_, across, down, opaque_, 0, h / bands, out.data(), w);
    for (std::thread& helper : helpers) helper.join();
    pixels_ = std::move(out);
    width_ = w;
    height_ = h;
}

void Image::dropAlpha() {
    if (!opaque_)
        for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    hasAlpha_ = false;
    opaque_ = true;
}

void Image::clear() {
    width_ = height_ = sourceWidth_ = sourceHeight_ = 0;
    hasAlpha_ = false;
    opaque_ = false;
    // Gives the pixel memory back, not only the size: a texture's copy is cleared once uploaded.
    std::vector<uint8_t>().swap(pixels_);
}

}  // namespace pf
