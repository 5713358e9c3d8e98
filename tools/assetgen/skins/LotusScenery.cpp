// Lotus leaves and flowers at the edges (skins 0 and 1), and the night skin's lamps, their
// light on the water, the trees' shade and the vignette.
#include "tools/assetgen/skins/SkinArt.h"
#include "tools/assetgen/skins/SkinScenery.h"

#include <cmath>

namespace assetgen::skins {

using namespace skinart;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One set of colours shared by a whole cluster. The two leaf sets have the same type and palette()
// fills the members by position, so swapping leaf and leafDeep here would still compile and
// quietly exchange their colours.
struct LotusPalette {
    LeafColors leaf, leafDeep;
    FlowerColors flower;
    Rgb shadow;
    double shadowAlpha;
    bool night;
};

LotusPalette palette(bool night) {
    if (!night) {
        return {{hex(0x9BD66E), hex(0x4E9E47), hex(0xE6F7C2), hex(0x3D8440)},
                {hex(0x7CC05C), hex(0x3C8A3E), hex(0xD2EFAE), hex(0x2F7336)},
                {hex(0xFFF6F7), hex(0xF2709A), hex(0xF0DA5A), hex(0xA99A28)},
                hex(0x0A4A44),
                0.38,
                false};
    }
    return {{hex(0x3F8C78), hex(0x164A44), hex(0x9FE0CF), hex(0x0E3A36)},
            {hex(0x2F7668), hex(0x103C38), hex(0x86CDBD), hex(0x0A302C)},
            {hex(0xF4F2FF), hex(0xC48BD8), hex(0xF5E39A), hex(0x9C8C4A)},
            hex(0x00090B),
            0.55,
            true};
}

// Centre, radius and notch direction in picture units and radians, with y running down. The deep
// flag picks the leafDeep colours for that leaf.
struct LeafSpec {
    double x, y, r, notch;
    bool deep;
};
struct FlowerSpec {
    double x, y, r, angle;
};
// The point x, y is the base of the bud, not its middle: lotusBud puts the tip len away from it,
// leaning clockwise from straight up by angle.
struct BudSpec {
    double x, y, len, angle;
};

// A cluster: leaves first, then buds, then flowers, all with one soft shadow.
std::function<void(cairo_t*)> cluster(double w, double h, std::vector<LeafSpec> leaves,
                                      std::vector<FlowerSpec> flowers, std::vector<BudSpec> buds, bool night,
                                      uint32_t seed) {
    // Captures by value because the drawing runs later, when the lists passed in by lotusScenery
    // are gone. The inner lambda may capture by reference, since withShadow calls it before
    // returning.
    return [=](cairo_t* cr) {
        const LotusPalette p = palette(night);
        withShadow(cr, w, h, -12, 15, 14, p.shadow, p.shadowAlpha, [&](cairo_t* c) {
            // The counter restarts from seed on each call, so drawing the picture again gives the
            // same shapes. Leaves and flowers use up one seed apiece and buds none: with seed 41,
            // two leaves take 41 and 42 and the flower 43.
            uint32_t s = seed;
            for (const LeafSpec& l : leaves)
                lotusLeaf(c, l.x, l.y, l.r, l.notch, l.deep ? p.leafDeep : p.leaf, s++);
            for (const BudSpec& b : buds) {
                // The stalk rises from under the leaves.
                cairo_move_to(c, b.x, b.y);
                // The tip lies along (sin, -cos) of the angle, so the stalk runs the opposite way.
                // For length 64 and angle 0.35 it ends about 4.4 left of the base and 12 below it.
                cairo_line_to(c, b.x - std::sin(b.angle) * b.len * 0.2,
                              b.y + std::cos(b.angle) * b.len * 0.2);
                setColor(c, p.leaf.dark);
                cairo_set_line_width(c, b.len * 0.08);
                cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
                cairo_stroke(c);
                lotusBud(c, b.x, b.y, b.len, b.angle, p.flower);
            }
            for (const FlowerSpec& f : flowers) {
                // The halo goes down before the petals so that they cover its middle. It is part
                // of the shadowed layer, so its faint alpha also widens the cluster's shadow.
                if (night) glow(c, f.x, f.y, f.r * 1.9, f.r * 1.9, hex(0xE8E0FF), 0.28);
                lotusFlower(c, f.x, f.y, f.r, f.angle, p.flower, s++);
            }
        });
        // Drawn on cr after withShadow has finished, so these highlights lie over the leaves and
        // flowers and cast no shadow of their own.
        if (night) {
            // Moonlight catching the upper edges.
            for (const LeafSpec& l : leaves)
                glow(cr, l.x - l.r * 0.3, l.y - l.r * 0.35, l.r * 0.5, l.r * 0.35, hex(0xCFF6FF), 0.10);
        }
    };
}

Piece piece(const char* name, const char* sheet, int w, int h, std::function<void(cairo_t*)> draw,
            Placement place) {
    Piece p;
    p.picture.name = name;
    p.picture.sheet = sheet;
    p.picture.width = w;
    p.picture.height = h;
    p.picture.draw = std::move(draw);
    p.place = place;
    return p;
}

// ---- night lamps ----

// A floating paper lotus lantern with a candle inside, seen slightly from the side.
void lantern(cairo_t* cr, double w, double h) {
    // The lamp's measures are written for a picture 150 wide and multiplied by s. At 104 wide s is
    // about 0.69, so the small lamp is the same drawing reduced. The petals stand on base, 132.6
    // down in a picture 170 high.
    const double cx = w / 2, base = h * 0.78, s = w / 150.0;
    glow(cr, cx, base - 40 * s, w * 0.5, h * 0.5, hex(0xFFC46B), 0.7);
    glow(cr, cx, base - 36 * s, w * 0.32, h * 0.3, hex(0xFFE7A8), 0.6);
    // Floating leaf disc.
    cairo_save(cr);
    // The squash turns the circle into an ellipse 56 by about 18 units in half-size. Restoring the
    // matrix leaves the finished path in place, so the fill can follow afterwards.
    cairo_translate(cr, cx, base + 6 * s);
    cairo_scale(cr, 1, 0.32);
    cairo_arc(cr, 0, 0, 56 * s, 0, 2 * kPi);
    cairo_restore(cr);
    setColor(cr, hex(0x2E6B4E));
    cairo_fill(cr);
    // Draws one petal standing on base, shifted by dx and tilted clockwise by tilt. The gradient
    // is built in the turned space, so colour a stays at the root and b at the tip whatever the
    // tilt.
    auto petalAt = [&](double dx, double tilt, double len, double width, const Rgb& a, const Rgb& b) {
        cairo_save(cr);
        cairo_translate(cr, cx + dx * s, base);
        cairo_rotate(cr, tilt);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -width * s, -len * 0.3 * s, -width * 0.7 * s, -len * 0.8 * s, 0, -len * s);
        cairo_curve_to(cr, width * 0.7 * s, -len * 0.8 * s, width * s, -len * 0.3 * s, 0, 0);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, -len * s);
        addStop(p, 0, a);
        addStop(p, 1, b);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, hex(0xE07A4A), 0.5);
        cairo_set_line_width(cr, 1.5 * s);
        cairo_stroke(cr);
        cairo_restore(cr);
    };
    const Rgb warm = hex(0xFFFBE8), edge = hex(0xFFC27E), deep = hex(0xFF9F66);
    // The order gives the depth: the four back petals, then the candle glow, then the middle petal
    // and the low outer pair in front of the light. Moving the glow to the end would wash out the
    // front petals.
    petalAt(-34, -0.75, 62, 24, warm, deep);
    petalAt(34, 0.75, 62, 24, warm, deep);
    petalAt(-16, -0.32, 76, 26, warm, edge);
    petalAt(16, 0.32, 76, 26, warm, edge);
    // Candle light in the cup.
    glow(cr, cx, base - 38 * s, 30 * s, 30 * s, hex(0xFFFBE6), 0.95);
    petalAt(0, 0, 84, 28, hex(0xFFFDF2), hex(0xFFC98E));
    petalAt(-44, -1.15, 44, 20, hex(0xFFEFC8), deep);
    petalAt(44, 1.15, 44, 20, hex(0xFFEFC8), deep);
    glow(cr, cx, base - 70 * s, 16 * s, 16 * s, hex(0xFFFFFF), 0.8);
}

// The lamp's light on the water: a warm pool broken into soft glints.
void lampLight(cairo_t* cr, double w, double h) {
    // The radii are chosen to fit the picture: the ellipse touches both sides and, at 0.6 + 0.4 of
    // the height, the bottom. glow fades to nothing there, so no cut edge shows.
    glow(cr, w * 0.5, h * 0.6, w * 0.5, h * 0.4, hex(0xFFB45E), 0.5);
    glow(cr, w * 0.5, h * 0.62, w * 0.3, h * 0.18, hex(0xFFE3A6), 0.45);
    // The seed comes from the width, so the two lamp sizes get different glints (seeds 1050 and
    // 728) that stay the same from run to run.
    Rng rng(uint32_t(w * 7));
    for (int i = 0; i < 9; ++i) {
        // The half-width depends on y, so y must be drawn first. The last factor is 1.2 at 0.62 of
        // the height and falls to about 0.72 at 0.86, which narrows the glints toward the ends of
        // the pool.
        double y = h * rng.range(0.42, 0.86),
               half = w * rng.range(0.08, 0.22) * (1.2 - std::abs(y / h - 0.62) * 2);
        double x = w * (0.5 + rng.range(-0.12, 0.12));
        glow(cr, x, y, half, h * 0.018, hex(0xFFF2C8), rng.range(0.5, 0.9));
    }
}

// The shade of an overhanging tree on the water: a loose canopy of soft dark blobs.
void treeShade(cairo_t* cr, double w, double h, uint32_t seed, double ox, double oy) {
    Rng rng(seed);
    // Blobs and branches are painted opaque into a group, and the group is laid down once at 0.62.
    // Painting them directly with that alpha would make the overlaps darker than the rest.
    cairo_push_group(cr);
    for (int i = 0; i < 34; ++i) {
        // The square root spreads the blobs evenly over the ellipse; a plain uniform distance
        // would crowd them around the middle.
        double a = rng.range(0, 2 * kPi), d = std::sqrt(rng.uniform());
        double x = ox + std::cos(a) * d * w * 0.62, y = oy + std::sin(a) * d * h * 0.6;
        double r = rng.range(0.1, 0.2) * std::min(w, h);
        blobPath(cr, x, y, r, r * rng.range(0.75, 1.0), 0.25, seed + i, 10);
        setColor(cr, hex(0x01171A), 1);
        cairo_fill(cr);
    }
    // A few branches reaching out.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 5; ++i) {
        double a = rng.range(0, 2 * kPi);
        cairo_move_to(cr, ox, oy);
        // The small angle offsets on the control points bend the branch, while start and end stay
        // on its own direction from the trunk point.
        cairo_curve_to(cr, ox + std::cos(a) * w * 0.3, oy + std::sin(a + 0.3) * h * 0.3,
                       ox + std::cos(a + 0.2) * w * 0.55, oy + std::sin(a) * h * 0.5,
                       ox + std::cos(a) * w * 0.75, oy + std::sin(a) * h * 0.72);
        setColor(cr, hex(0x01171A), 1);
        cairo_set_line_width(cr, std::min(w, h) * 0.025);
        cairo_stroke(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.62);
}

}  // namespace

// Returns seven lotus pieces, preceded at night by six for trees and lamps. The same shapes serve
// both skins; palette() and the extra night glows make the difference.
std::vector<Piece> lotusScenery(bool night) {
    const char* sheet = night ? "res/night.plist" : "res/default.plist";
    std::vector<Piece> out;
    // Notch angles are multiples of pi counted clockwise from the right, because y runs down: n *
    // 0.5 points down and n * 1.45 almost straight up.
    const double n = kPi;  // notch pointing left
    // The night skin's lamps and trees come first: they lie under the lotus in the preview.
    if (night) {
        out.push_back(piece("tree_1.png", sheet, 260, 300,
                            [](cairo_t* cr) { treeShade(cr, 260, 300, 41, 70, 230); }, {0, 1, 0, 1}));
        out.push_back(piece("tree_2.png", sheet, 240, 270,
                            [](cairo_t* cr) { treeShade(cr, 240, 270, 43, 190, 80); }, {0.75, 0, 1, 0}));
        // The light on the water has the same picture size as the lamp it belongs to, 150 by 170
        // for the big one and 104 by 118 for the small one.
        out.push_back(piece("shadow_light_big.png", sheet, 150, 170,
                            [](cairo_t* cr) { lampLight(cr, 150, 170); }, {0.5, 1, 0.25, 0.86}));
        out.push_back(piece("shadow_light_small.png", sheet, 104, 118,
                            [](cairo_t* cr) { lampLight(cr, 104, 118); }, {0.5, 1, 0.58, 0.84}));
        out.push_back(piece("light_big.png", sheet, 150, 170, [](cairo_t* cr) { lantern(cr, 150, 170); },
                            {0.5, 1, 0.29, 0.86}));
        out.push_back(piece("light_small.png", sheet, 104, 118, [](cairo_t* cr) { lantern(cr, 104, 118); },
                            {0.5, 1, 0.62, 0.84}));
    }
    // The size is written twice, for the picture and for the cluster's shadow layer, and both must
    // agree. The lists follow as leaves, flowers, buds; the last two hold four numbers per entry
    // alike, so exchanging them would compile.
    out.push_back(piece("lotus_1.png", sheet, 300, 330,
                        cluster(300, 330, {{40, 160, 128, n * 0.1, false}, {205, 258, 62, n * 1.3, true}}, {},
                                {{170, 120, 64, 0.35}}, night, 11),
                        {0, 1, 0, 0.72}));
    out.push_back(piece("lotus_2.png", sheet, 360, 320,
                        cluster(360, 320, {{90, 250, 165, n * 1.6, false}, {270, 290, 70, n * 0.2, true}}, {},
                                {{250, 180, 70, 0.5}}, night, 21),
                        {0, 1, 0, 1}));
    out.push_back(piece(
        "lotus_3.png", sheet, 260, 170,
        cluster(260, 170, {{120, 140, 98, n * 1.45, true}, {225, 70, 44, n * 0.7, false}}, {}, {}, night, 31),
        {0, 1, 0.36, 1, false}));
    out.push_back(piece("lotus_4.png", sheet, 420, 360,
                        cluster(420, 360, {{310, 260, 170, n * 1.2, false}, {120, 320, 82, n * 1.9, true}},
                                {{165, 215, 72, 0.3}}, {}, night, 41),
                        {1, 1, 1, 1}));
    out.push_back(piece(
        "lotus_5.png", sheet, 260, 300,
        cluster(260, 300, {{200, 150, 118, n * 0.9, true}, {70, 240, 52, n * 0.3, false}}, {}, {}, night, 51),
        {1, 1, 1, 0.78}));
    // The top-left cluster leaves open water in its top-left 320 × 140 corner: the play
    // screen's stage name, level number and underline (white) stand there, on phones (the
    // picture hangs 125 past the screen's left edge) as on tablets.
    out.push_back(piece(
        "lotus_main_1.png", sheet, 520, 480,
        cluster(
            520, 480,
            {{112, 318, 160, n * 0.35, false}, {430, 78, 100, n * 1.75, true}, {300, 440, 70, n * 1.1, true}},
            {{300, 270, 100, 0.2}}, {{448, 250, 70, 0.45}}, night, 61),
        {0, 0, 0, 0}));
    // The large leaf reaches x = 330 + 185 = 515 in a picture 460 wide, and rises above the top.
    // withShadow limits its layer to the picture, so the leaf is cut there and seems to grow in
    // from outside.
    out.push_back(piece(
        "lotus_main_2.png", sheet, 460, 420,
        cluster(
            460, 420,
            {{330, 130, 185, n * 0.65, false}, {120, 70, 90, n * 1.4, true}, {395, 355, 70, n * 1.9, true}},
            {{180, 250, 82, 0.9}}, {}, night, 71),
        {1, 0, 1, 0}));
    return out;
}

std::vector<Picture> skinFiles() {
    // The night vignette, stretched over the screen as a nine-slice: corners 130 × 140 units,
    // a 1 × 3 centre. Dark at the border, clear inside, and only faint along the top edge.
    Picture mask;
    mask.name = "res/night_mask.png";
    // 261 is 130 + 1 + 130 and 283 is 140 + 3 + 140. The fall-off lengths in the drawing below
    // repeat these corner sizes, so the numbers must change together.
    mask.width = 261;
    mask.height = 283;
    mask.draw = [](cairo_t* cr) {
        const int w = 261, h = 283;
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_surface_flush(img);
        unsigned char* data = cairo_image_surface_get_data(img);
        const int stride = cairo_image_surface_get_stride(img);
        const Rgb c = hex(0x00161B);
        for (int y = 0; y < h; ++y) {
            // Rows are reached through the stride, since cairo may pad a row beyond its visible
            // pixels.
            auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
            for (int x = 0; x < w; ++x) {
                // Runs from nearly 1 at the border to 0 at 130 pixels in. The middle column, x =
                // 130, gives 130.5 / 130 and is held at 0, so the stretched centre stays fully
                // clear.
                double ex = std::max(0.0, 1 - std::min(x + 0.5, w - x - 0.5) / 130.0);
                double ey = std::max(0.0, 1 - std::min(y + 0.5, h - y - 0.5) / 140.0);
                double e = std::sqrt(ex * ex + ey * ey);
                e = std::min(1.0, e);
                // An S-shaped curve with no slope at either end, so the shade starts without a
                // visible line. It gives 0.31 at e = 0.5 and 0.62 at the border.
                double a = 0.62 * e * e * (3 - 2 * e);
                // Lighter along the top, where the play screen's header stands in white.
                if (y < 140) a *= std::pow(y / 140.0, 3);
                uint32_t A = uint32_t(a * 255 + 0.5);
                // ARGB32 holds colours already multiplied by alpha, hence c times A. With A = 158
                // the green part 22 / 255 is stored as 14; storing the full colour would break the
                // blending.
                row[x] = (A << 24) | (uint32_t(c.r * A + 0.5) << 16) | (uint32_t(c.g * A + 0.5) << 8) |
                         uint32_t(c.b * A + 0.5);
            }
        }
        cairo_surface_mark_dirty(img);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(img);
    };
    return {mask};
}

}  // namespace assetgen::skins
