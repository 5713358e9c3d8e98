// Encodes rendered pictures to file bytes: PNG through cairo (no time stamp, so the same
// pixels give the same bytes) and baseline JPEG without alpha through stb_image_write.
#pragma once

#include <cairo.h>

#include <string>

namespace assetgen {

// PNG of an ARGB32 image surface; empty on failure.
std::string encodePng(cairo_surface_t* surface);
// JPEG (quality 1–100) of an ARGB32 image surface composited over black; empty on failure.
std::string encodeJpeg(cairo_surface_t* surface, int quality);

}  // namespace assetgen
