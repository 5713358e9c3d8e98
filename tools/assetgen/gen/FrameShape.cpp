/*
 * Turns a picture's alpha values into the kept part, its pieces and its opaque rectangles, in that
 * order. The kept part has to be settled first because the other two are measured in its
 * coordinates. Pieces come from a coarse grid of cells touched by visible pixels. Opaque
 * rectangles come from a separate per-pixel mask that is eroded once, then searched repeatedly,
 * with each find cleared before the next search. The helpers work on row-major masks and keep no
 * state between calls.
 */
#include "tools/assetgen/gen/FrameShape.h"

#include <algorithm>

namespace assetgen {

namespace {

// Rows of a mask: value of (x, y) at m[y * w + x].
using Mask = std::vector<uint8_t>;

// The largest rectangle of set cells (histogram of heights per row, a stack per row).
ShapeRect largestRectangle(const Mask& m, int w, int h) {
    std::vector<int> heights(static_cast<size_t>(w) + 1, 0);
    std::vector<int> stack;
    ShapeRect best;
    long bestArea = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) heights[x] = m[static_cast<size_t>(y) * w + x] ? heights[x] + 1 : 0;
        // A zero height past the last column forces every rectangle still open on the stack to be
        // closed and measured within this row.
        heights[w] = 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            // The stack holds columns of rising height, so a popped column's rectangle reaches
            // from just after the new top to x - 1. Equal heights pop too, and the last of them
            // gets the full width: heights 2 3 3 give 3 × 1 at the first 3, then 3 × 2 at the
            // second.
            while (!stack.empty() && heights[stack.back()] >= heights[x]) {
                const int top = stack.back();
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(heights[top]) * (x - left);
                // On equal areas the first rectangle found stays, so the result depends only on
                // the mask.
                if (area > bestArea) {
                    bestArea = area;
                    best = ShapeRect{left, y - heights[top] + 1, x - left, heights[top]};
                }
            }
            stack.push_back(x);
        }
    }
    return best;
}

// Pixels whose square of radius r holds only set pixels of `in` (outside the picture counts
// as unset). Separable: rows, then columns.
Mask erode(const Mask& in, int w, int h, int r) {
    Mask rows(in.size(), 0), out(in.size(), 0);
    for (int y = 0; y < h; ++y) {
        int run = 0;  // set pixels ending at x
        std::vector<int> runs(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x) runs[x] = run = in[static_cast<size_t>(y) * w + x] ? run + 1 : 0;
        // The run ending at x + r must cover x - r to x + r, so r = 1 needs three set pixels.
        // Pixels nearer than r to an edge are never visited and stay 0.
        for (int x = r; x + r < w; ++x) rows[static_cast<size_t>(y) * w + x] = runs[x + r] >= 2 * r + 1;
    }
    for (int x = 0; x < w; ++x) {
        int run = 0;
        std::vector<int> runs(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) runs[y] = run = rows[static_cast<size_t>(y) * w + x] ? run + 1 : 0;
        for (int y = r; y + r < h; ++y) out[static_cast<size_t>(y) * w + x] = runs[y + r] >= 2 * r + 1;
    }
    return out;
}

}  // namespace

FrameShape FrameShape::measure(const std::vector<uint8_t>& alpha, int width, int height, bool trim) {
    FrameShape s;
    s.kept = ShapeRect{0, 0, width, height};
    // Bad dimensions or too few alpha values return the full size with no pieces or opaque
    // rectangles, before anything is indexed.
    if (width <= 0 || height <= 0 || alpha.size() < static_cast<size_t>(width) * height) return s;
    auto at = [&](int x, int y) { return alpha[static_cast<size_t>(y) * width + x]; };

    if (trim) {
        // The bounds start inverted, so x1 is still -1 afterwards if no pixel had any alpha.
        int x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0) {
            s.kept = ShapeRect{0, 0, 1, 1};  // nothing visible: one transparent pixel
            return s;
        }
        x0 = std::max(0, x0 - kTrimMargin);
        y0 = std::max(0, y0 - kTrimMargin);
        x1 = std::min(width - 1, x1 + kTrimMargin);
        y1 = std::min(height - 1, y1 + kTrimMargin);
        s.kept = ShapeRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    const ShapeRect& k = s.kept;

    if (trim) {
        // Cells (a column of a band) holding a visible pixel within the margin, then the runs
        // of such cells in each band.
        const int cell = kCell;
        // A kept height of 100 gives 12, which is already whole cells; 200 gives 25, rounded up to
        // 28 and capped at 16.
        const int band = std::clamp((k.h / 8 + cell - 1) / cell * cell, cell, kBand);
        const int cw = (k.w + cell - 1) / cell, ch = (k.h + band - 1) / band;
        Mask used(static_cast<size_t>(cw) * ch, 0);
        for (int y = 0; y < k.h; ++y)
            for (int x = 0; x < k.w; ++x) {
                if (!at(k.x + x, k.y + y)) continue;
                for (int cy = std::max(0, y - kTrimMargin) / band;
                     cy <= std::min(ch - 1, (y + kTrimMargin) / band); ++cy)
                    for (int cx = std::max(0, x - kTrimMargin) / cell;
                         cx <= std::min(cw - 1, (x + kTrimMargin) / cell); ++cx)
                        used[static_cast<size_t>(cy) * cw + cx] = 1;
            }
        std::vector<ShapeRect> pieces;
        // Indices stay valid when pieces grows and reallocates; pointers into it would not.
        std::vector<size_t> previousRow, row;  // indices into pieces of the last band's runs
        for (int cy = 0; cy < ch; ++cy) {
            row.clear();
            for (int cx = 0; cx < cw;) {
                if (!used[static_cast<size_t>(cy) * cw + cx]) {
                    ++cx;
                    continue;
                }
                int end = cx;
                while (end < cw && used[static_cast<size_t>(cy) * cw + end]) ++end;
                // The last cell may stick out of the kept part, so it is clipped: a width of 10
                // has three cells, the last only 2 wide.
                const int px = cx * cell, pw = std::min(k.w, end * cell) - px;
                const int py = cy * band, ph = std::min(k.h, (cy + 1) * band) - py;
                bool joined = false;
                for (size_t i : previousRow) {
                    ShapeRect& above = pieces[i];
                    if (above.x == px && above.w == pw && above.y + above.h == py) {
                        above.h += ph;
                        row.push_back(i);
                        joined = true;
                        break;
                    }
                }
                if (!joined) {
                    pieces.push_back(ShapeRect{px, py, pw, ph});
                    row.push_back(pieces.size() - 1);
                }
                cx = end;
            }
            previousRow.swap(row);
        }
        long area = 0;
        for (const ShapeRect& p : pieces) area += static_cast<long>(p.w) * p.h;
        // Integer form of "at most 90 %": for 100 × 100 the pieces may cover up to 9000 pixels.
        // Otherwise the list stays empty and the whole part is drawn.
        if (area * 10 <= static_cast<long>(k.w) * k.h * 9) s.pieces = std::move(pieces);
    }

    // Fully opaque pixels of the kept part, shrunk by the inset, then the largest rectangles.
    Mask opaque(static_cast<size_t>(k.w) * k.h, 0);
    for (int y = 0; y < k.h; ++y)
        for (int x = 0; x < k.w; ++x) opaque[static_cast<size_t>(y) * k.w + x] = at(k.x + x, k.y + y) == 255;
    opaque = erode(opaque, k.w, k.h, kOpaqueInset);
    // Clearing each find keeps the rectangles from overlapping and their areas from growing. An
    // exhausted mask yields a 0 × 0 rectangle, which also ends the loop.
    while (static_cast<int>(s.opaque.size()) < kMaxOpaque) {
        const ShapeRect r = largestRectangle(opaque, k.w, k.h);
        if (static_cast<long>(r.w) * r.h < kMinOpaqueArea) break;
        s.opaque.push_back(r);
        for (int y = r.y; y < r.y + r.h; ++y)
            std::fill_n(opaque.begin() + static_cast<long>(y) * k.w + r.x, r.w, 0);
    }
    return s;
}

}  // namespace assetgen
