// Shop previews: a small painting of each skin's screen, its water, its scenery pieces in
// their places and a miniature board with wooden blocks and the red fish.
#include "tools/assetgen/skins/SkinArt.h"
#include "tools/assetgen/skins/SkinScenery.h"

#include <cmath>
#include <string>

namespace assetgen::skins {

using namespace skinart;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The preview shows a screen of kViewW × kViewH design units, the middle band of the box.
constexpr double kViewW = kBoxWidth;
// About 743.6 units. The product starts with a double, so the two integer preview sizes are not
// divided as integers.
constexpr double kViewH = kBoxWidth * kPreviewHeight / kPreviewWidth;
// Scenery is drawn smaller than on a real screen so that the band can hold it.
constexpr double kPieceScale = 0.5;

// The radius must not exceed half the shorter side, or the corner arcs would cross.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void block(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood) {
    // Five units on every side leave a gap of 10 between neighbours: at 66 units a cell, a 1 × 2
    // block is drawn 56 × 122.
    const double inset = 5;
    // Everything inside goes to the context handed to the callback, not to cr, so that it belongs
    // to the layer that gets the shadow.
    withShadow(cr, kViewW, kViewH, -10, 12, 10, hex(0x000000), 0.35, [&](cairo_t* c) {
        roundedRect(c, x + inset, y + inset, w - 2 * inset, h - 2 * inset, 12);
        cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x, y + h);
        addStop(p, 0, mix(wood, {1, 1, 1}, 0.22));
        addStop(p, 1, scale(wood, 0.82));
        cairo_set_source(c, p);
        // Keeps the path, so the outline below follows the same edge.
        cairo_fill_preserve(c);
        cairo_pattern_destroy(p);
        setColor(c, scale(wood, 0.65), 0.8);
        cairo_set_line_width(c, 2.5);
        cairo_stroke(c);
        // Grain along the long side.
        const bool wide = w > h;
        // Three lines at the quarter marks, stopping 16 units short of the ends. A square block
        // would count as upright.
        for (int i = 1; i < 4; ++i) {
            if (wide) {
                double gy = y + h * i / 4.0;
                cairo_move_to(c, x + 16, gy);
                cairo_curve_to(c, x + w * 0.4, gy - 4, x + w * 0.6, gy + 4, x + w - 16, gy);
            } else {
                double gx = x + w * i / 4.0;
                cairo_move_to(c, gx, y + 16);
                cairo_curve_to(c, gx - 4, y + h * 0.4, gx + 4, y + h * 0.6, gx, y + h - 16);
            }
        }
        setColor(c, scale(wood, 0.7), 0.35);
        cairo_set_line_width(c, 2);
        cairo_stroke(c);
    });
}

void fish(cairo_t* cr, double x, double y, double w, double h) {
    withShadow(cr, kViewW, kViewH, -10, 12, 10, hex(0x000000), 0.3, [&](cairo_t* c) {
        const double cy = y + h / 2;
        // Tail on the left, nose to the right.
        cairo_move_to(c, x + w * 0.26, cy);
        cairo_line_to(c, x + w * 0.06, cy - h * 0.34);
        // Both control points sit at 0.1 of the width, which pulls the back edge inwards to about
        // 0.09 and makes the notch of the tail fin.
        cairo_curve_to(c, x + w * 0.1, cy, x + w * 0.1, cy, x + w * 0.06, cy + h * 0.34);
        cairo_close_path(c);
        setColor(c, hex(0xE0452F));
        cairo_fill(c);
        cairo_save(c);
        cairo_translate(c, x + w * 0.58, cy);
        // Turns the unit circle into an ellipse. The path keeps its shape after the restore, so
        // the gradient below can be given in unscaled units.
        cairo_scale(c, w * 0.36, h * 0.3);
        cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(c);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - h * 0.3, 0, cy + h * 0.3);
        addStop(p, 0, hex(0xFF6E4E));
        addStop(p, 1, hex(0xD8321F));
        cairo_set_source(c, p);
        cairo_fill(c);
        cairo_pattern_destroy(p);
        cairo_arc(c, x + w * 0.82, cy - h * 0.1, h * 0.05, 0, 2 * kPi);
        setColor(c, hex(0x3A0A05));
        cairo_fill(c);
        glow(c, x + w * 0.55, cy - h * 0.1, w * 0.2, h * 0.1, {1, 1, 1}, 0.35);
    });
}

// A 6 × 6 board of `cell` units centred at (cx, cy), with a frame open on the right at the
// fish's row, the way the play screen draws it.
void miniBoard(cairo_t* cr, double cx, double cy, double cell, const Rgb& line) {
    const double size = cell * 6, x0 = cx - size / 2, y0 = cy - size / 2;
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The gap is the third row, 132 to 198 units below the board's top at 66 a cell. The fish is
    // placed in row 2 further down; move both together.
    const double exitTop = y0 + cell * 2, exitBottom = y0 + cell * 3;
    // Two lines run round the board from the top of the gap to its bottom. The faint outer one
    // stops 20 units earlier at each end, so the opening widens outwards from 66 to 106 units.
    for (int k = 0; k < 2; ++k) {
        const double m = k == 0 ? 8 : 26;
        cairo_move_to(cr, x0 + size + m, exitTop - (k ? 20 : 0));
        cairo_line_to(cr, x0 + size + m, y0 - m);
        cairo_line_to(cr, x0 - m, y0 - m);
        cairo_line_to(cr, x0 - m, y0 + size + m);
        cairo_line_to(cr, x0 + size + m, y0 + size + m);
        cairo_line_to(cr, x0 + size + m, exitBottom + (k ? 20 : 0));
        setColor(cr, line, k == 0 ? 0.9 : 0.35);
        cairo_stroke(cr);
    }
    const Rgb woods[3] = {hex(0xD9A86A), hex(0xC58E52), hex(0xE6BD82)};
    // Position and size in whole cells from the board's top left corner: {3, 0, 1, 3} starts 198
    // units to the right and is 66 × 198.
    struct B {
        int x, y, w, h;
    };
    const B blocks[] = {{0, 0, 1, 2}, {1, 0, 2, 1}, {3, 0, 1, 3}, {5, 0, 1, 2}, {2, 3, 1, 2},
                        {0, 3, 2, 1}, {4, 3, 1, 3}, {0, 5, 3, 1}, {5, 4, 1, 2}, {4, 1, 2, 1}};
    int i = 0;
    for (const B& b : blocks)
        block(cr, x0 + b.x * cell, y0 + b.y * cell, b.w * cell, b.h * cell, woods[i++ % 3]);
    fish(cr, x0 + 1 * cell, y0 + 2 * cell, 2 * cell, cell);
}

Rgb frameLine(int skin) {
    switch (skin) {
        case 7:
            return hex(0x7BC3A8);
        case 8:
            return hex(0xFFFFFF);
        default:
            return hex(0xFFFFFF);
    }
}

}  // namespace

Picture previewPicture(int skin) {
    Picture pic;
    // File names count from 1, so skin 0 becomes skin_1.png.
    pic.name = "shop/skin_" + std::to_string(skin + 1) + ".png";
    pic.sheet = "res/shop.plist";
    pic.width = kPreviewWidth;
    pic.height = kPreviewHeight;
    pic.draw = [skin](cairo_t* cr) {
        const double s = kPreviewWidth / kViewW;
        cairo_save(cr);
        // Clipped before the scale is set, so the corner radius is 18 pixels of the finished
        // picture rather than 18 design units.
        roundedRect(cr, 0, 0, kPreviewWidth, kPreviewHeight, 18);
        cairo_clip(cr);
        cairo_scale(cr, s, s);
        // Water: the middle band of the box.
        cairo_save(cr);
        // Shifts the box up by about 440 units, which leaves its rows from 440 to 1184 in view.
        cairo_translate(cr, 0, -(kBoxHeight - kViewH) / 2);
        // The preview has 0.312 pixels per unit, so 0.36 samples per unit is slightly more than
        // one per pixel.
        paintBackground(cr, skin, 0.36);
        cairo_restore(cr);
        for (const Piece& p : sceneryOf(skin)) {
            if (!p.place.show) continue;
            const double k = p.place.previewScale > 0 ? p.place.previewScale : kPieceScale;
            const double w = p.picture.width * k, h = p.picture.height * k;
            cairo_save(cr);
            // Puts the piece's anchor on its screen point. A 420 × 320 stone at half size with all
            // fractions 1 lands at (790, 583.6), its bottom right corner in that of the view.
            cairo_translate(cr, p.place.sx * kViewW - p.place.fx * w, p.place.sy * kViewH - p.place.fy * h);
            cairo_scale(cr, k, k);
            // Cuts the piece at its own frame. Stones and boughs reach past it, and would
            // otherwise show parts that their sheet picture doesn't have.
            cairo_rectangle(cr, 0, 0, p.picture.width, p.picture.height);
            cairo_clip(cr);
            p.picture.draw(cr);
            cairo_restore(cr);
        }
        miniBoard(cr, kViewW / 2, kViewH / 2, 66, frameLine(skin));
        cairo_restore(cr);
        roundedRect(cr, 1.5, 1.5, kPreviewWidth - 3, kPreviewHeight - 3, 17);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    };
    return pic;
}

}  // namespace assetgen::skins
