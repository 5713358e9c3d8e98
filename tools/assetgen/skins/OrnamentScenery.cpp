// Ornaments in the corners of the box: the cream lotus summer (skin 8: a scalloped valance at
// the top and lotus bunches at the bottom) and the palace (skin 9: glazed eaves at the top,
// red and gold lattice balustrades at the bottom).
#include "tools/assetgen/skins/SkinArt.h"
#include "tools/assetgen/skins/SkinScenery.h"

#include <cmath>
#include <functional>

namespace assetgen::skins {

using namespace skinart;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Pairs a drawing with its place on the screen. The sheet follows from the skin number, so the
// same picture name can serve both skins.
Piece piece(const char* name, int skin, int w, int h, std::function<void(cairo_t*)> draw, Placement place) {
    Piece p;
    p.picture.name = name;
    p.picture.sheet = skinSheet(skin);
    p.picture.width = w;
    p.picture.height = h;
    p.picture.draw = std::move(draw);
    p.place = place;
    return p;
}

// Mirrors the drawing horizontally when `right`.
std::function<void(cairo_t*)> mirrored(double w, double h, bool right, const Rgb& shadow, double alpha,
                                       std::function<void(cairo_t*, double, double)> draw) {
    // The shadow is applied outside the mirroring, so it falls to the lower left in the left and
    // the right corner alike. Mirroring the whole picture instead would make the two corners look
    // lit from opposite sides.
    return [=](cairo_t* cr) {
        withShadow(cr, w, h, -12, 16, 16, shadow, alpha, [&](cairo_t* c) {
            cairo_save(c);
            if (right) {
                // Moving to the right edge and then flipping maps x to w - x, so a leaf at 150 in
                // a picture 480 wide lands at 330. The drawings can therefore be written for the
                // left corner alone.
                cairo_translate(c, w, 0);
                cairo_scale(c, -1, 1);
            }
            draw(c, w, h);
            cairo_restore(c);
        });
    };
}

// ---- skin 8 ----

const Rgb kTan = hex(0xA58A5A), kCream = hex(0xF3EBDD), kSand = hex(0xD9CBB2);

void valance(cairo_t* cr, double w, double h) {
    // A band hanging from the top with a scalloped edge, a row of beads and small lotus motifs.
    const int scallops = 9;
    // The straight part of the band takes half of h, and the scallops hang below it by half their
    // own width. For w = 1000 and h = 470 the band ends at 235 and the scallops at about 291.
    const double sw = w / scallops, base = h * 0.5;
    // h is the height of the band plus its scallops.
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w, base);
    // The top edge was drawn from left to right, so the scallops are walked from right to left to
    // keep one continuous outline that closes at the left side.
    for (int i = scallops - 1; i >= 0; --i) {
        const double x0 = (i + 1) * sw, x1 = i * sw, mid = (x0 + x1) / 2;
        // Both curves of a scallop have their inner handle at the depth of its lowest point, so
        // they meet there with a level tangent and no corner shows.
        cairo_curve_to(cr, x0 - sw * 0.1, base + sw * 0.45, mid + sw * 0.2, base + sw * 0.5, mid,
                       base + sw * 0.5);
        cairo_curve_to(cr, mid - sw * 0.2, base + sw * 0.5, x1 + sw * 0.1, base + sw * 0.45, x1, base);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, base + sw * 0.5);
    addStop(p, 0, kSand);
    addStop(p, 1, kCream);
    cairo_set_source(cr, p);
    // The path is kept so that the stroke below can follow the same edge. The pattern may be
    // released at once, because the context holds its own reference while it is the source.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, kTan, 0.9);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Inner line and wave pattern along the band.
    cairo_move_to(cr, 0, base - 26);
    cairo_line_to(cr, w, base - 26);
    setColor(cr, kTan, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x = 20; x < w; x += 40) {
        // Without a new sub-path, cairo would join the end of one arc to the start of the next
        // with a straight line.
        cairo_new_sub_path(cr);
        // With y running down, pi to 2 pi is the upper half of the circle. Arcs 28 wide at steps
        // of 40 leave gaps of 12.
        cairo_arc(cr, x, base - 26, 14, kPi, 2 * kPi);
    }
    setColor(cr, kTan, 0.35);
    cairo_stroke(cr);
    const FlowerColors fc{hex(0xFFF8F3), hex(0xE79BA6), hex(0xE9CF6A), hex(0xA08A3A)};
    for (int i = 0; i < scallops; ++i) {
        const double mid = (i + 0.5) * sw;
        // The thread starts at the lowest point of the scallop and is 34 long. The bead's centre
        // lies 40 down with radius 7, so it overlaps the thread's end by a unit.
        cairo_move_to(cr, mid, base + sw * 0.5);
        cairo_line_to(cr, mid, base + sw * 0.5 + 34);
        setColor(cr, kTan, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, mid, base + sw * 0.5 + 40, 7, 0, 2 * kPi);
        setColor(cr, hex(0xC9A86A));
        cairo_fill(cr);
        // Nine is odd, so the alternation puts flowers on both end scallops and on the middle one:
        // five flowers with four plain dots between them. Changing the count to an even number
        // would lose that symmetry.
        if (i % 2 == 0)
            lotusFlower(cr, mid, base + 2, 30, 0.2 * i, fc, 80 + i);
        else {
            cairo_arc(cr, mid, base + 2, 8, 0, 2 * kPi);
            setColor(cr, kTan, 0.7);
            cairo_fill(cr);
        }
    }
}

// Heights are measured up from the bottom edge and x from the left, so the bunch stays rooted in
// the lower left corner. mirrored() turns it for the other side.
void lotusBunch(cairo_t* cr, double w, double h) {
    const LeafColors leaf{hex(0xB7CFA8), hex(0x7FA486), hex(0xEAF2DC), hex(0x6A8F72)};
    const LeafColors leaf2{hex(0xA3C39A), hex(0x6F957A), hex(0xDDEBD2), hex(0x5E8468)};
    const FlowerColors fc{hex(0xFFF9F4), hex(0xE9A0AC), hex(0xEBD46E), hex(0xA08A3A)};
    // Leaves come before the flower and the bud so that these lie on top. Every call has a fixed
    // seed of its own except the bud, which takes none.
    lotusLeaf(cr, 150, h - 200, 150, kPi * 1.7, leaf, 801);
    lotusLeaf(cr, 350, h - 150, 90, kPi * 1.2, leaf2, 802);
    lotusLeaf(cr, 110, h - 380, 80, kPi * 0.2, leaf2, 803);
    lotusFlower(cr, 280, h - 275, 72, 0.4, fc, 804);
    lotusBud(cr, 400, h - 250, 62, 0.5, fc);
    // A fine tan ring of ornament behind, like a round window's edge.
    cairo_new_sub_path(cr);
    // From -pi / 2 to 0 is the quarter circle from straight above the bottom left corner round to
    // its right. At h = 480 the radius is about 442, and the second arc below runs about 29 inside
    // it.
    cairo_arc(cr, 0, h, h * 0.92, -kPi / 2, 0);
    setColor(cr, kTan, 0.45);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, h, h * 0.86, -kPi / 2, 0);
    setColor(cr, kTan, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// ---- skin 9 ----

const Rgb kGold = hex(0xE8B64A), kGoldDark = hex(0xA8741E), kRed = hex(0xB3231C), kRedDark = hex(0x6E0E0C);
const Rgb kTeal = hex(0x2F8C84), kBlue = hex(0x245C8E);

// Works from the roof down to the lantern, with later parts covering the joints of earlier ones.
// Several shapes start at -10 so that their left ends and outlines fall outside the picture.
void eave(cairo_t* cr, double w, double h) {
    // Glazed roof from beyond the left edge, ending in an up-turned corner.
    const double eaveY = 280;
    auto lower = [&](double x) {  // the eave line, rising at the corner
        const double t = x / (w * 0.9);
        // Flat at 280 up to x = 0.45 w, then rising by 90 at 0.9 w: for w = 480, level until 216
        // and at y = 190 by 432. The max is needed because a negative number raised to 2.2 is not
        // a number.
        return eaveY - 90 * std::pow(std::max(0.0, t - 0.5) / 0.5, 2.2);
    };
    cairo_move_to(cr, -10, -10);
    cairo_line_to(cr, w * 0.8, -10);
    cairo_curve_to(cr, w * 0.86, 20, w * 0.9, 40, w * 0.93, lower(w * 0.93) - 18);
    // Follows the eave back to the left in steps of 8, short enough for the straight pieces to
    // pass for a curve. For w = 480 it runs from 446.4 to -9.6, and closing the path adds the left
    // side.
    for (double x = w * 0.93; x >= -10; x -= 8) cairo_line_to(cr, x, lower(std::max(0.0, x)));
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, eaveY);
    addStop(p, 0, hex(0xC98E2A));
    addStop(p, 1, kGold);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    // The roof outline, kept by the fill above, becomes the clip. Ridges, courses and shade can
    // then overrun it freely, until the restore below lifts the clip for the tile ends.
    cairo_clip(cr);
    // Tile ridges.
    for (double x = 0; x < w; x += 28) {
        cairo_move_to(cr, x, -10);
        cairo_line_to(cr, x + 6, lower(x));
        setColor(cr, hex(0xFFE08A), 0.5);
        cairo_set_line_width(cr, 8);
        cairo_stroke(cr);
        cairo_move_to(cr, x + 8, -10);
        cairo_line_to(cr, x + 13, lower(x));
        setColor(cr, kGoldDark, 0.45);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Courses of tiles following the eave's curve, and shade toward the ridge.
    for (double off = 26; off < eaveY + 100; off += 30) {
        for (double x = -10; x <= w; x += 8) {
            const double y = lower(std::max(0.0, x)) - off;
            if (x == -10)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        setColor(cr, kGoldDark, 0.55);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    p = cairo_pattern_create_linear(0, 0, 0, eaveY);
    addStop(p, 0, hex(0x5A2A05), 0.45);
    addStop(p, 1, hex(0x5A2A05), 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // Round tile ends along the eave.
    for (double x = 6; x < w * 0.9; x += 28) {
        const double y = lower(x);
        cairo_arc(cr, x + 6, y, 10, 0, 2 * kPi);
        setColor(cr, kGold);
        cairo_fill_preserve(cr);
        setColor(cr, kGoldDark, 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, x + 6, y, 4, 0, 2 * kPi);
        setColor(cr, kGoldDark, 0.7);
        cairo_fill(cr);
    }
    // A small beast on the up-turned corner.
    cairo_arc(cr, w * 0.9, lower(w * 0.9) - 24, 12, 0, 2 * kPi);
    setColor(cr, kGoldDark);
    cairo_fill(cr);
    // Red beam with a painted band of teal and blue under the eave.
    const double beamTop = eaveY + 14, beamH = 46, beamEnd = w * 0.78;
    // For w = 480 the beam spans y = 294 to 340 and ends at x = 374.4. The teal band inside is 8
    // lower and 16 thinner, which leaves a red strip of 8 above and below it.
    cairo_rectangle(cr, -10, beamTop, beamEnd + 10, beamH);
    setColor(cr, kRed);
    cairo_fill(cr);
    cairo_rectangle(cr, -10, beamTop + 8, beamEnd + 10, beamH - 16);
    setColor(cr, kTeal);
    cairo_fill(cr);
    for (double x = 10; x < beamEnd - 20; x += 70) {
        cairo_save(cr);
        cairo_translate(cr, x + 30, beamTop + beamH / 2);
        // The scale is undone before the stroke. Under it, the gold outline would come out 28
        // parts thick one way and 11 the other instead of an even 2.
        cairo_scale(cr, 28, 11);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setColor(cr, kBlue);
        cairo_fill_preserve(cr);
        setColor(cr, kGold);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    // The earlier fill used up the beam's path, so the rectangle is built again for its gold edge,
    // drawn last to stay on top of the ovals.
    cairo_rectangle(cr, -10, beamTop, beamEnd + 10, beamH);
    setColor(cr, kGold, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Brackets between eave and beam.
    for (double x = 20; x < beamEnd; x += 56) {
        // Runs from 4 above the eave line to 14 below it, which is exactly where the beam starts,
        // so no gap opens between them.
        cairo_rectangle(cr, x, eaveY - 4, 22, 18);
        setColor(cr, kTeal);
        cairo_fill(cr);
    }
    // A red lantern hanging from the beam's end.
    const double lx = beamEnd - 30, ly = beamTop + beamH + 80;
    // At the drawing's size of 480 by 520 the lantern's middle is at y = 420. The cord covers 340
    // to 380, from the beam's lower edge to the top cap.
    cairo_move_to(cr, lx, beamTop + beamH);
    cairo_line_to(cr, lx, ly - 40);
    setColor(cr, kGoldDark);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    glow(cr, lx, ly, 90, 90, hex(0xFF9A3C), 0.35);
    cairo_save(cr);
    cairo_translate(cr, lx, ly);
    cairo_scale(cr, 40, 34);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    // The inner circle is shifted up and left to place the highlight. The outer radius of 42 is a
    // little more than the body's 40, so the body stays within the gradient.
    p = cairo_pattern_create_radial(lx - 10, ly - 8, 4, lx, ly, 42);
    addStop(p, 0, hex(0xFF7A4A));
    addStop(p, 1, hex(0xB8141A));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int k = -2; k <= 2; ++k) {
        cairo_save(cr);
        cairo_translate(cr, lx, ly);
        cairo_scale(cr, 40 * std::cos(k * 0.5), 34);
        cairo_arc(cr, 0, 0, 1, -kPi / 2, kPi / 2);
        cairo_restore(cr);
        setColor(cr, hex(0x7A0A0E), 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Both caps go into one path and one fill. The lower one ends at ly + 40, the point where the
    // tassel begins.
    cairo_rectangle(cr, lx - 16, ly - 40, 32, 8);
    cairo_rectangle(cr, lx - 16, ly + 32, 32, 8);
    setColor(cr, kGold);
    cairo_fill(cr);
    cairo_move_to(cr, lx, ly + 40);
    cairo_line_to(cr, lx, ly + 80);
    setColor(cr, hex(0xD4201E));
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

// Built from back to front: dark panel, gold lattice, rails, posts, then blossoms. At h = 480 the
// rail starts at 150 and the panel runs 10 past the bottom, so no lower edge shows.
void lattice(cairo_t* cr, double w, double h) {
    // A red balustrade across the corner: rail, posts, and gold lattice panels.
    const double railY = h - 330, panelBottom = h + 10, end = w * 0.88;
    cairo_rectangle(cr, -10, railY, end + 10, panelBottom - railY);
    setColor(cr, kRedDark);
    cairo_fill(cr);
    // The clip starts 24 below railY, at the underside of the top rail, so the lattice stays
    // inside the panel although its lines start higher and run far past the sides.
    cairo_save(cr);
    cairo_rectangle(cr, -10, railY + 24, end + 10, panelBottom - railY - 24);
    cairo_clip(cr);
    // Interlocking diagonal lattice.
    cairo_set_line_width(cr, 5);
    // Two diagonals leave each start point, one to either side. Starting at -h and going on to w +
    // h brings in lines from beyond both edges, without which the lower corners would stay empty.
    for (double d = -h; d < w + h; d += 34) {
        cairo_move_to(cr, d, railY);
        cairo_line_to(cr, d + h, railY + h);
        cairo_move_to(cr, d, railY);
        cairo_line_to(cr, d - h, railY + h);
    }
    // All lines are stroked as one path, so the crossings are no denser than the lines themselves.
    // Separate strokes at alpha 0.9 would show a darker spot at each crossing.
    setColor(cr, kGold, 0.9);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Rails.
    for (double y : {railY, railY + 90.0}) {
        cairo_rectangle(cr, -10, y, end + 10, 24);
        // The gradient uses the rail's own y, so both rails have the same light top and dark
        // underside.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + 24);
        addStop(p, 0, hex(0xD8392C));
        addStop(p, 1, kRedDark);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Posts with gold caps.
    for (double x : {w * 0.3, end}) {
        // The second post is centred on the end of the rails and hides where they stop. Posts rise
        // 40 above the rail, and the cap's circle reaches 12 down over the post's top.
        cairo_rectangle(cr, x - 18, railY - 40, 36, panelBottom - railY + 40);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - 18, 0, x + 18, 0);
        addStop(p, 0, hex(0xD8392C));
        addStop(p, 1, kRedDark);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_arc(cr, x, railY - 48, 20, 0, 2 * kPi);
        setColor(cr, kGold);
        cairo_fill_preserve(cr);
        setColor(cr, kGoldDark);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, x - 6, railY - 54, 6, 0, 2 * kPi);
        setColor(cr, hex(0xFFF0B8), 0.8);
        cairo_fill(cr);
    }
    // Peony blossoms in the corner behind the rail.
    for (int i = 0; i < 3; ++i) {
        // Gives centres (40, 90), (110, 120) and (180, 90) at h = 480, with radii 34, 30 and 26.
        // The middle one reaches down to about the top of the rail at 150.
        const double x = 40 + i * 70, y = railY - 60 + (i % 2) * 30;
        glow(cr, x, y, 60, 60, hex(0xFF8A7A), 0.2);
        blossom(cr, x, y, 34 - i * 4, i * 0.7, hex(0xF4A3A8), hex(0xB3231C));
    }
}

}  // namespace

// Skin 8 gets three pieces. Any other number falls through to the four pieces of skin 9, so the
// caller has to pass one of these two.
std::vector<Piece> ornamentScenery(int skin) {
    std::vector<Piece> out;
    if (skin == 8) {
        // The valance is drawn with height 470 in a picture 360 high. This sets its proportions:
        // the beads end near 338, which leaves about 22 for the shadow, whose offset is 12. It is
        // symmetrical enough to need no mirroring, so withShadow is called directly.
        out.push_back(piece("dec_1.png", 8, 1000, 360,
                            [](cairo_t* cr) {
                                withShadow(cr, 1000, 360, -8, 12, 14, hex(0x6E5A3A), 0.3,
                                           [](cairo_t* c) { valance(c, 1000, 470); });
                            },
                            {0.5, 0.4, 0.5, 0, true, 1.0}));
        out.push_back(piece("dec_2.png", 8, 480, 480,
                            mirrored(480, 480, false, hex(0x6E5A3A), 0.3, lotusBunch), {0, 1, 0, 1}));
        out.push_back(piece("dec_3.png", 8, 480, 480,
                            mirrored(480, 480, true, hex(0x6E5A3A), 0.3, lotusBunch), {1, 1, 1, 1}));
        return out;
    }
    // Left and right come from the same drawing. The numbers given to piece and to mirrored must
    // match, because the flip turns about the width passed to mirrored.
    out.push_back(
        piece("dec_1.png", 9, 480, 520, mirrored(480, 520, false, hex(0x1A0203), 0.45, eave), {0, 0, 0, 0}));
    out.push_back(
        piece("dec_2.png", 9, 480, 520, mirrored(480, 520, true, hex(0x1A0203), 0.45, eave), {1, 0, 1, 0}));
    out.push_back(piece("dec_3.png", 9, 460, 480, mirrored(460, 480, false, hex(0x1A0203), 0.45, lattice),
                        {0, 1, 0, 1}));
    out.push_back(piece("dec_4.png", 9, 460, 480, mirrored(460, 480, true, hex(0x1A0203), 0.45, lattice),
                        {1, 1, 1, 1}));
    return out;
}

}  // namespace assetgen::skins
