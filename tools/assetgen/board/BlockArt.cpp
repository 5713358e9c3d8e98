/*
 * Draws one wooden block, or its blurred shadow, by handing a rounded rectangle to the shared
 * paint helpers.
 */
#include "tools/assetgen/board/BoardArt.h"

namespace assetgen::board {

using namespace draw;

void drawBlock(cairo_t* cr, int w, int h, int tone, uint32_t seed, bool pressed) {
    const double inset = 3;
    woodBlock(cr, inset, inset, w - 2 * inset, h - 2 * inset, 14, woodTone(tone), seed, pressed ? 1.0 : 0.0);
}

void drawBlockShadow(cairo_t* cr, int w, int h, int margin) {
    softShadow(cr, w + 2 * margin, h + 2 * margin, 0, 0, 9, Rgba{0.02, 0.10, 0.12, 0.42}, [&](cairo_t* c) {
        // Inset 5 against the block's 3, so the unblurred shape is 2 smaller on each side.
        roundedRect(c, margin + 5, margin + 5, w - 10, h - 10, 14);
        cairo_fill(c);
    });
}

}  // namespace assetgen::board
