/*
 * Turns a rendered cairo surface into file bytes held in a std::string. Both encoders give their
 * library a callback that appends each chunk to that string, which travels as an untyped pointer.
 * When the library reports failure, the bytes gathered so far are dropped and the answer is empty.
 */
#include "tools/assetgen/gen/ImageCodec.h"

#include <stb/stb_image_write.h>

#include <vector>

namespace assetgen {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void appendStb(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
}

}  // namespace

std::string encodePng(cairo_surface_t* surface) {
    std::string out;
    if (cairo_surface_write_to_png_stream(surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS) return {};
    return out;
}

std::string encodeJpeg(cairo_surface_t* surface, int quality) {
    // Pending drawing has to reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by cairo's stride, which may be more than w * 4 bytes.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];  // premultiplied: over black is the stored colour
            unsigned char* o = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            // An ARGB32 pixel is one native-endian 32-bit number, so the shifts work on either
            // byte order. Half-transparent white, 0x80808080, gives 128, 128, 128.
            o[0] = (p >> 16) & 0xFF;
            o[1] = (p >> 8) & 0xFF;
            o[2] = p & 0xFF;
        }
    }
    std::string out;
    if (!stbi_write_jpg_to_func(appendStb, &out, w, h, 3, rgb.data(), quality)) return {};
    return out;
}

}  // namespace assetgen
