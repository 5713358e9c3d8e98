// The shape the sheet records of a frame: the kept part holds every visible pixel with a pixel
// of margin (or is the whole picture when not trimmed), the pieces hold every visible pixel of
// it and stay apart, and every texel a filtered sample inside an opaque rectangle can read is
// fully opaque; hollow and mostly transparent pictures lose the most.

#include "tools/assetgen/gen/FrameShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using assetgen::FrameShape;
using assetgen::ShapeRect;

namespace {

struct Picture {
    int w, h;
    std::vector<uint8_t> alpha;
};

Picture paint(int w, int h, const std::function<int(int, int)>& alphaAt) {
    Picture p{w, h, std::vector<uint8_t>(size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.alpha[size_t(y) * w + x] = uint8_t(alphaAt(x, y));
    return p;
}

// Alpha of a disc of radius r at (cx, cy): 255 inside r - 3, fading out over 3 pixels.
int disc(int x, int y, float cx, float cy, float r) {
    const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
    return d <= r - 3 ? 255 : d >= r ? 0 : int((r - d) / 3 * 255);
}

bool inside(const ShapeRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

double area(const std::vector<ShapeRect>& rects) {
    double a = 0;
    for (const ShapeRect& r : rects) a += double(r.w) * r.h;
    return a;
}

struct Case {
    const char* what;
    Picture picture;
    bool trim;
    bool pieces;        // pieces are expected
    double maxDrawn;    // the part drawn (pieces or kept) at most this share of the picture
    int opaqueAtLeast;  // this many opaque pixels covered by the opaque rectangles
};

TEST(FrameShape, KeepsEveryVisiblePixelAndCallsOpaqueOnlyWhatIs) {
    const Case cases[] = {
        {"a disc in a wide transparent picture",
         paint(300, 200, [](int x, int y) { return disc(x, y, 120, 90, 60); }), true, true, 0.23, 4000},
        {"a ring, hollow inside",
         paint(128, 128,
               [](int x, int y) {
                   const float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
                   return d > 52 && d < 60 ? 200 : 0;
               }),
         true, true, 0.55, 0},
        {"two discs apart",
         paint(300, 100,
               [](int x, int y) { return std::max(disc(x, y, 50, 50, 46), disc(x, y, 240, 50, 40)); }),
         true, true, 0.6, 4000},
        {"an opaque block with a soft rim",
         paint(224, 112,
               [](int x, int y) {
                   const int edge = std::min({x, y, 223 - x, 111 - y});
                   return edge >= 4 ? 255 : edge * 60;
               }),
         true, false, 1.0, 200 * 96},
        {"the same untrimmed",
         paint(224, 112,
               [](int x, int y) {
                   const int edge = std::min({x, y, 223 - x, 111 - y});
                   return edge >= 4 ? 255 : edge * 60;
               }),
         false, false, 1.0, 200 * 96},
        {"nothing visible", paint(64, 64, [](int, int) { return 0; }), true, false, 1.0 / 4096, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture& p = c.picture;
        const FrameShape s = FrameShape::measure(p.alpha, p.w, p.h, c.trim);
        auto alphaAt = [&p](int x, int y) {
            return x < 0 || y < 0 || x >= p.w || y >= p.h ? 0 : int(p.alpha[size_t(y) * p.w + x]);
        };
        const ShapeRect& k = s.kept;
        ASSERT_TRUE(k.x >= 0 && k.y >= 0 && k.w > 0 && k.h > 0 && k.x + k.w <= p.w && k.y + k.h <= p.h);
        if (!c.trim) {
            EXPECT_TRUE((k == ShapeRect{0, 0, p.w, p.h}));
        }
        EXPECT_EQ(!s.pieces.empty(), c.pieces);
        for (const ShapeRect& piece : s.pieces)
            EXPECT_TRUE(piece.w > 0 && piece.h > 0 && piece.x >= 0 && piece.y >= 0 &&
                        piece.x + piece.w <= k.w && piece.y + piece.h <= k.h);
        for (size_t i = 0; i < s.pieces.size(); ++i)
            for (size_t j = i + 1; j < s.pieces.size(); ++j) {
                const ShapeRect &a = s.pieces[i], &b = s.pieces[j];
                EXPECT_FALSE(a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                    << "pieces " << i << " and " << j << " overlap";
            }
        EXPECT_LE((s.pieces.empty() ? double(k.w) * k.h : area(s.pieces)) / (double(p.w) * p.h), c.maxDrawn);
        // Every visible pixel, and every pixel beside one (what filtering at the edge reads), is
        // kept and lies in a piece.
        int missing = 0;
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) near = near || alphaAt(x + dx, y + dy) > 0;
                if (!near) continue;
                bool inPiece = s.pieces.empty();
                for (const ShapeRect& piece : s.pieces) inPiece = inPiece || inside(piece, x - k.x, y - k.y);
                if (!inside(k, x, y) || !inPiece) ++missing;
            }
        EXPECT_EQ(missing, 0);
        // What a bilinear sample inside an opaque rectangle reads (a texel either side) is opaque.
        int covered = 0;
        for (const ShapeRect& r : s.opaque) {
            EXPECT_GE(r.w * r.h, FrameShape::kMinOpaqueArea);
            for (int y = r.y - 1; y <= r.y + r.h; ++y)
                for (int x = r.x - 1; x <= r.x + r.w; ++x) EXPECT_EQ(alphaAt(k.x + x, k.y + y), 255);
            covered += r.w * r.h;
        }
        EXPECT_LE(int(s.opaque.size()), FrameShape::kMaxOpaque);
        EXPECT_GE(covered, c.opaqueAtLeast);
    }
}

}  // namespace
