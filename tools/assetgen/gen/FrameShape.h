// The shape of one sheet frame, measured from its alpha channel: the part of the picture the
// sheet keeps, the pieces of that part that hold every visible pixel, and rectangles that are
// fully opaque. The game draws a trimmed frame's pieces instead of its whole rectangle (fewer
// pixels shaded for the same picture) and leaves out what lies under an opaque rectangle of a
// sprite drawn over it.
//
// Trimming keeps the bounding box of the pixels with any alpha, grown by kTrimMargin pixels so
// that linear filtering at the edge samples the same texels as the whole picture did. Pieces are
// bands of rows (an eighth of the kept height, rounded up to whole cells, at least kCell and at
// most kBand rows), each cut into kCell-wide columns; a band's pieces are its runs of columns
// holding a visible pixel (within kTrimMargin), and runs of equal extent in neighbouring bands
// are joined. Bands rather than single rows, because a software rasteriser shades blocks of
// pixels: every edge between pieces costs a row of partly covered blocks. Pieces are given only
// when they leave out at least a tenth of the kept part. Opaque rectangles lie kOpaqueInset
// pixels inside the fully opaque pixels (a filtered sample there reads opaque texels only),
// largest first, at most kMaxOpaque, none under kMinOpaqueArea pixels (a smaller one would cost
// the picture under it more in cut edges than it saves). Every rectangle is in pixels of the
// kept part, top-left origin.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

struct ShapeRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const ShapeRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

struct FrameShape {
    static constexpr int kTrimMargin = 1;
    static constexpr int kCell = 4;
    static constexpr int kBand = 16;
    static constexpr int kOpaqueInset = 1;
    static constexpr int kMaxOpaque = 12;
    static constexpr int kMinOpaqueArea = 1024;

    ShapeRect kept;                 // the part of the picture the sheet stores
    std::vector<ShapeRect> pieces;  // empty: the whole kept part is drawn
    std::vector<ShapeRect> opaque;  // fully opaque rectangles

    // Measures a picture of width × height whose alpha of pixel (x, y) is alpha[y * width + x].
    // Without `trim` the whole picture is kept and no pieces are made (opaque rectangles are
    // measured either way).
    static FrameShape measure(const std::vector<uint8_t>& alpha, int width, int height, bool trim);
};

}  // namespace assetgen
