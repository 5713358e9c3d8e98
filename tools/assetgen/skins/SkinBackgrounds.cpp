// The pictures under the rippling water, one per skin: painted water with a light web,
// slow colour patches and a touch of the season floating or reflected in it.
#include "tools/assetgen/skins/SkinArt.h"
#include "tools/assetgen/skins/SkinScenery.h"

#include <cmath>

namespace assetgen::skins {

using namespace skinart;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Every painter below places its shapes in these box units (1000 × 1624) and takes for granted
// that the caller has already scaled and shifted the context.
constexpr double W = kBoxWidth, H = kBoxHeight;

// Indexed by skin number, so the order has to match the switches over skins here and in sceneryOf.
// The array has a fixed size: leaving a name out would still compile and give a null pointer at
// the end.
const char* const kSheets[kSkinCount] = {"res/default.plist", "res/night.plist",  "res/cherryblossom.plist",
                                         "res/maple.plist",   "res/winter.plist", "res/bamboo.plist",
                                         "res/gingko.plist",  "res/rain.plist",   "res/lotus.plist",
                                         "res/palace.plist"};
// Same order as the sheets. The last name ends in .jpg, and registerSkinPictures sets the jpeg
// flag for skin 9 to go with it, so change the two together.
const char* const kBackgrounds[kSkinCount] = {
    "res/bg_default.png", "res/bg_night.png",  "res/bg_cherryblossom.png", "res/bg_maple.png",
    "res/bg_winter.png",  "res/bg_bamboo.png", "res/bg_gingko.png",        "res/bg_rain.png",
    "res/bg_lotus.png",   "res/bg_palace.jpg"};

// Fields that a case doesn't set, such as grain and causticScale for most skins, keep the defaults
// of WaterStyle.
WaterStyle styleOf(int skin) {
    WaterStyle s;
    // Steps of 77 give each skin its own seed: skin 0 gets 1000, skin 3 gets 1231, skin 9 gets
    // 1693. A new seed changes the look of a finished background.
    s.seed = 1000 + uint32_t(skin) * 77;
    switch (skin) {
        case 0:
            s.top = hex(0x86E3D4);
            s.bottom = hex(0x3CB5A9);
            s.deep = hex(0x2A9E93);
            s.deepAmount = 0.35;
            s.caustic = hex(0xEFFFFA);
            s.causticAmount = 0.42;
            break;
        case 1:
            s.top = hex(0x0F4E57);
            s.bottom = hex(0x062A31);
            s.deep = hex(0x021A1F);
            s.deepAmount = 0.45;
            s.caustic = hex(0x57B1B2);
            s.causticAmount = 0.2;
            s.grain = 0.012;
            break;
        case 2:
            s.top = hex(0xFCE1E4);
            s.bottom = hex(0xF0B0BB);
            s.deep = hex(0xE597A6);
            s.deepAmount = 0.28;
            s.caustic = hex(0xFFF8F8);
            s.causticAmount = 0.5;
            break;
        case 3:
            s.top = hex(0xE4A862);
            s.bottom = hex(0xA3562B);
            s.deep = hex(0x863A1C);
            s.deepAmount = 0.32;
            s.caustic = hex(0xFFE4AE);
            s.causticAmount = 0.3;
            break;
        case 4:
            // Icy blue of a middle tone: the screens' white texts and the dark blue best
            // time both read on it.
            s.top = hex(0x9CC3D8);
            s.bottom = hex(0x5F8EAC);
            s.deep = hex(0x4D7B99);
            s.deepAmount = 0.3;
            s.caustic = hex(0xFFFFFF);
            s.causticAmount = 0.5;
            break;
        case 5:
            s.top = hex(0x92D6B2);
            s.bottom = hex(0x3B9A7B);
            s.deep = hex(0x287A60);
            s.deepAmount = 0.32;
            s.caustic = hex(0xE8FFF1);
            s.causticAmount = 0.26;
            break;
        case 6:
            // Deep amber, so the white texts and the golden yellow best time read on it.
            s.top = hex(0xB08A34);
            s.bottom = hex(0x7E5C1A);
            s.deep = hex(0x654812);
            s.deepAmount = 0.28;
            s.caustic = hex(0xFFF9DC);
            s.causticAmount = 0.32;
            break;
        case 7:
            s.top = hex(0x2B7F6B);
            s.bottom = hex(0x0E473D);
            s.deep = hex(0x08352D);
            s.deepAmount = 0.4;
            s.caustic = hex(0x79CDB0);
            s.causticAmount = 0.2;
            break;
        case 8:
            // Warm beige of a middle tone: white texts and the dark brown best time read on it.
            s.top = hex(0xBFB095);
            s.bottom = hex(0x98876A);
            s.deep = hex(0x85765B);
            s.deepAmount = 0.3;
            s.caustic = hex(0xFFFEF8);
            s.causticAmount = 0.26;
            s.grain = 0.01;
            break;
        // Skin 9, and any number that has no case above.
        default:
            s.top = hex(0xA5271F);
            s.bottom = hex(0x661011);
            s.deep = hex(0x4A090A);
            s.deepAmount = 0.35;
            s.caustic = hex(0xF2BC62);
            s.causticAmount = 0.2;
            s.causticScale = 170;
            break;
    }
    return s;
}

// Darker edges give the water depth and keep the eye on the board.
void vignette(cairo_t* cr, const Rgb& c, double alpha) {
    // The tint starts 455 units from the centre and would be full at 1169. The middle of a side
    // edge is 500 away and gets about 6% of alpha, the middle of the bottom edge about half, and a
    // corner, 954 away, about 70%.
    cairo_pattern_t* p = cairo_pattern_create_radial(W / 2, H / 2, H * 0.28, W / 2, H / 2, H * 0.72);
    // Same colour at both stops, with only the opacity changing, so the fade doesn't pass through
    // another hue.
    addStop(p, 0, c, 0);
    addStop(p, 1, c, alpha);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Sky light falling on the surface from the top.
void skyLight(cairo_t* cr, const Rgb& c, double alpha) {
    // Fades out at 45% of the height, about y = 731. Past its end the gradient goes on with its
    // last, fully transparent stop, so painting the whole box leaves the lower part as it was.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, H * 0.45);
    addStop(p, 0, c, alpha);
    addStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Shapes resting on the bottom, seen through the water: soft and faint.
void sunkenPebbles(cairo_t* cr, uint32_t seed, int count, const Rgb& c, double alpha) {
    Rng rng(seed);
    // The pebbles are gathered in a group and faded once at the end. However many overlap, the
    // result can't get stronger than alpha, which separate faint fills would exceed.
    cairo_push_group(cr);
    for (int i = 0; i < count; ++i) {
        // Each draw advances the generator, so adding, removing or reordering one moves the shapes
        // that follow. Separate declarators keep the draws in a fixed left-to-right order.
        double x = rng.range(0, W), y = rng.range(0, H), r = rng.range(14, 40);
        // seed + i gives every pebble an outline of its own.
        blobPath(cr, x, y, r, r * rng.range(0.6, 0.9), 0.2, seed + i, 9);
        setColor(cr, c, rng.range(0.5, 1));
        cairo_fill(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void floatingRings(cairo_t* cr, uint32_t seed, int count, const Rgb& c, double alpha) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // The margins hold the centres 80 units off the sides and 120 off the top and bottom.
        double x = rng.range(80, W - 80), y = rng.range(120, H - 120);
        cairo_save(cr);
        // Moving to the centre before scaling flattens the rings around their own middle; scaling
        // first would shift them as well.
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1, 0.92);
        rings(cr, 0, 0, rng.range(40, 90), 3, c, alpha);
        cairo_restore(cr);
    }
}

void moon(cairo_t* cr) {
    // The moon's broken reflection: a soft pool of light with glints across it, and stars.
    const double mx = W * 0.64, my = H * 0.17;
    // A wide faint pool and a smaller brighter one on the same centre, (640, 276), add up to a
    // soft-edged disc.
    glow(cr, mx, my, 300, 240, hex(0x7FD6DA), 0.2);
    glow(cr, mx, my, 120, 90, hex(0xD8FCFF), 0.3);
    Rng rng(91);
    for (int i = 0; i < 34; ++i) {
        double y = my + rng.range(-110, 330);
        // Spread is 1 at 60 units below the moon's centre and falls off both ways: about 0.43 at
        // the highest glint (110 above) and 0.1 at the lowest (330 below). It drives width,
        // scatter and brightness together.
        double spread = 1 - std::abs(y - my - 60) / 300;
        double half = rng.range(14, 60) * spread;
        // Far down the streak a glint can shrink to 1.4 units, so the smallest are dropped. The
        // skip comes before the remaining draws, so moving it would change all later glints and
        // the stars.
        if (half <= 4) continue;
        // Where the glints are wide they stay within 10 units of the axis; at the thin lower end
        // they stray up to 55, which breaks up the reflection.
        double x = mx + rng.range(-50, 50) * (1.2 - spread);
        glow(cr, x, y, half, rng.range(3, 5.5), hex(0xE8FDFF), rng.range(0.45, 0.9) * spread);
    }
    for (int i = 0; i < 70; ++i) {
        double x = rng.range(0, W), y = rng.range(0, H), r = rng.range(1.2, 3);
        glow(cr, x, y, r * 3, r * 3, hex(0xCFFAFF), rng.range(0.25, 0.6));
    }
}

// Petals are blended straight onto the water, each with its own opacity: an alpha of 0.8 gives
// 0.48 to 0.8.
void fallenPetals(cairo_t* cr, uint32_t seed, int count, const Rgb& c, double alpha) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, W), y = rng.range(0, H);
        petal(cr, x, y, rng.range(16, 26), rng.range(0, 2 * kPi), c, alpha * rng.range(0.6, 1));
    }
}

void fallenMaple(cairo_t* cr, uint32_t seed, int count, double alpha) {
    Rng rng(seed);
    const Rgb colors[3] = {hex(0xC8321E), hex(0xE2602A), hex(0xB5261F)};
    // Grouped like the pebbles, so overlapping leaves are faded as one layer and don't build up
    // where they cross.
    cairo_push_group(cr);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, W), y = rng.range(0, H);
        const Rgb& c = colors[i % 3];
        mapleLeaf(cr, x, y, rng.range(18, 30), rng.range(0, 2 * kPi), c, scale(c, 0.7));
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void frost(cairo_t* cr) {
    // Thin ice along the edges and a few hairline cracks.
    cairo_push_group(cr);
    // One generator serves both the ice and the cracks, so changing the number of draws in the
    // first loop also moves every crack.
    Rng rng(404);
    for (int i = 0; i < 40; ++i) {
        // Even steps go to the left edge and odd ones to the right, 20 patches a side. Centres lie
        // from 60 units outside the box to 120 inside, so many are cut by the edge and read as ice
        // growing inwards.
        bool left = i % 2 == 0;
        double x = left ? rng.range(-60, 120) : rng.range(W - 120, W + 60);
        double y = rng.range(0, H), r = rng.range(60, 140);
        blobPath(cr, x, y, r, r * rng.range(0.6, 1.0), 0.3, 500 + i, 10);
        setColor(cr, {1, 1, 1}, rng.range(0.3, 0.6));
        cairo_fill(cr);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.35);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // A crack is a walk of five steps. The heading carries over and turns by at most 0.7 radians
    // (40°) a step, so the line wanders instead of zigzagging at random.
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(0, W), y = rng.range(0, H), a = rng.range(0, 2 * kPi);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 5; ++k) {
            a += rng.range(-0.7, 0.7);
            x += std::cos(a) * rng.range(20, 50);
            y += std::sin(a) * rng.range(20, 50);
            cairo_line_to(cr, x, y);
        }
        setColor(cr, {1, 1, 1}, 0.35);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
}

void leafShadows(cairo_t* cr, uint32_t seed, const Rgb& c, double alpha) {
    // Shade of bamboo leaves overhead, very soft.
    Rng rng(seed);
    cairo_push_group(cr);
    // Leaves alternate between the top and bottom 420 units, and a coin toss picks the left or
    // right 260. The centres therefore stay in the four corners and leave the middle of the box to
    // the board.
    for (int i = 0; i < 70; ++i) {
        bool top = i % 2 == 0;
        double x = rng.uniform() < 0.5 ? rng.range(-40, 260) : rng.range(W - 260, W + 40);
        double y = top ? rng.range(-40, 420) : rng.range(H - 420, H + 40);
        // Both colours are the same, which makes a flat silhouette rather than a shaded leaf.
        slenderLeaf(cr, x, y, rng.range(90, 150), rng.range(18, 26), rng.range(0, 2 * kPi), c, c);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void goldLeaves(cairo_t* cr, uint32_t seed, int count, double alpha) {
    Rng rng(seed);
    cairo_push_group(cr);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(0, W), y = rng.range(0, H);
        gingkoLeaf(cr, x, y, rng.range(20, 32), rng.range(0, 2 * kPi), hex(0xF2C531), hex(0xD9961C));
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Traditional wave pattern: rows of overlapping arcs, very faint.
void wavePattern(cairo_t* cr, const Rgb& c, double alpha, double r) {
    cairo_set_line_width(cr, 2);
    // With r = 60 the rows lie 30 apart, arcs in a row 120 apart, and odd rows are shifted by 60
    // so that they fall between those above. The extra r past the bottom lets the last rows cover
    // the edge.
    for (int row = 0; row * r * 0.5 < H + r; ++row) {
        double y = row * r * 0.5;
        double shift = (row % 2) * r;
        for (double x = -r + shift; x < W + 2 * r; x += 2 * r) {
            for (int k = 1; k <= 3; ++k) {
                // Without a new sub-path cairo would draw a line from the end of the last arc to
                // the start of this one.
                cairo_new_sub_path(cr);
                // With y down, the angles from π to 2π are the upper half of the circle. For r =
                // 60 the radii are 18.75, 37.5 and 56.25, so neighbours in a row stay just apart.
                cairo_arc(cr, x, y, r * k / 3.2, kPi, 2 * kPi);
            }
        }
    }
    // All arcs form one path and are stroked once, so crossings are no darker than the rest.
    setColor(cr, c, alpha);
    cairo_stroke(cr);
}

// Auspicious cloud scroll, a few spirals joined by a base line.
void cloudScroll(cairo_t* cr, double x, double y, double s, const Rgb& c, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The scale still applies when the path is stroked, so the line grows with the scroll: 4 units
    // wide at s = 0.8, 6.5 at 1.3.
    cairo_scale(cr, s, s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 5);
    const double cxs[3] = {-60, 0, 60}, rs[3] = {28, 40, 28};
    for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        for (int k = 0; k <= 40; ++k) {
            // The spiral starts at the left, makes 1.3 turns and shrinks to a quarter of its
            // radius, for the middle one from 40 to 10.
            double t = k / 40.0, a = kPi + t * 2.6 * kPi, rr = rs[i] * (1 - 0.75 * t);
            double px = cxs[i] + std::cos(a) * rr, py = -std::abs(std::sin(a)) * 0 + std::sin(a) * rr;
            if (k == 0)
                cairo_move_to(cr, px, py);
            else
                cairo_line_to(cr, px, py);
        }
    }
    // The base line joins the same path as the spirals. One stroke for everything keeps the
    // opacity even where the middle spiral overlaps its neighbours.
    cairo_move_to(cr, -110, 28);
    cairo_curve_to(cr, -40, 40, 40, 40, 110, 28);
    setColor(cr, c, alpha);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The palace skin's lighter middle: an ochre-gold silk panel across the box where the
// level-complete screen writes its times (about 560–800 units from the box's top on every
// screen shape), in a middle tone on which both the white clear time and the dark red best
// time read.
void goldPanel(cairo_t* cr) {
    // Spans x 110–890 and y 560–810, centred across the box.
    const double x = 110, y = 560, w = W - 220, h = 250, r = 36;
    // The corner radius shrinks with the inset, which keeps the outlines parallel: 36 at the edge,
    // 33 and 22 for the two borders. An inset has to stay below r.
    auto panelPath = [&](double inset) {
        const double px = x + inset, py = y + inset, pw = w - 2 * inset, ph = h - 2 * inset, pr = r - inset;
        cairo_new_sub_path(cr);
        // The arcs run clockwise from the top right corner; cairo adds the straight sides between
        // them and the close adds the last one.
        cairo_arc(cr, px + pw - pr, py + pr, pr, -kPi / 2, 0);
        cairo_arc(cr, px + pw - pr, py + ph - pr, pr, 0, kPi / 2);
        cairo_arc(cr, px + pr, py + ph - pr, pr, kPi / 2, kPi);
        cairo_arc(cr, px + pr, py + pr, pr, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    };
    panelPath(0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, hex(0xC0913F));
    addStop(p, 0.5, hex(0xB58639));
    addStop(p, 1, hex(0xA97A31));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    panelPath(3);
    setColor(cr, hex(0xF2C46A), 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    panelPath(14);
    setColor(cr, hex(0xF7D68E), 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

// Any number outside 0–9 falls back to skin 0. The strings are literals, so callers never free
// them.
const char* skinSheet(int skin) {
    return kSheets[(skin >= 0 && skin < kSkinCount) ? skin : 0];
}
const char* skinBackground(int skin) {
    return kBackgrounds[(skin >= 0 && skin < kSkinCount) ? skin : 0];
}

// Water goes down first, then the skin's decorations, and in each case the vignette last, so that
// it darkens the decorations near the edges too.
void paintBackground(cairo_t* cr, int skin, double resolution) {
    paintWater(cr, W, H, styleOf(skin), resolution);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, W, H);
    // Bounds the whole-surface paints of skyLight and vignette, and the shapes that hang over the
    // edge, to the box. The restore at the end lifts the clip and drops leftover line settings.
    cairo_clip(cr);
    switch (skin) {
        case 0:
            sunkenPebbles(cr, 7, 30, hex(0x1F8C82), 0.12);
            skyLight(cr, hex(0xFFFFFF), 0.18);
            floatingRings(cr, 8, 4, hex(0xFFFFFF), 0.22);
            vignette(cr, hex(0x1C7D74), 0.3);
            break;
        case 1:
            moon(cr);
            floatingRings(cr, 18, 3, hex(0x8FE0E0), 0.12);
            vignette(cr, hex(0x000B0E), 0.55);
            break;
        case 2:
            skyLight(cr, hex(0xFFFFFF), 0.25);
            fallenPetals(cr, 28, 46, hex(0xFFC9D2), 0.8);
            vignette(cr, hex(0xD9828F), 0.25);
            break;
        case 3:
            skyLight(cr, hex(0xFFE2A8), 0.2);
            fallenMaple(cr, 38, 16, 0.55);
            vignette(cr, hex(0x5E200E), 0.4);
            break;
        case 4:
            skyLight(cr, hex(0xFFFFFF), 0.15);
            frost(cr);
            vignette(cr, hex(0x6E9FBE), 0.22);
            break;
        case 5:
            // The shade comes before the sky light, which then brightens the upper leaves as well
            // as the water.
            leafShadows(cr, 57, hex(0x0F4A38), 0.16);
            skyLight(cr, hex(0xF4FFE8), 0.2);
            floatingRings(cr, 58, 3, hex(0xFFFFFF), 0.18);
            vignette(cr, hex(0x145A46), 0.35);
            break;
        case 6:
            skyLight(cr, hex(0xFFFFF0), 0.1);
            goldLeaves(cr, 68, 18, 0.6);
            vignette(cr, hex(0xA0701A), 0.3);
            break;
        case 7:
            sunkenPebbles(cr, 77, 36, hex(0x052A23), 0.14);
            floatingRings(cr, 78, 14, hex(0x9AE0C8), 0.16);
            vignette(cr, hex(0x03241D), 0.5);
            break;
        case 8:
            wavePattern(cr, hex(0xD8C8A6), 0.16, 60);
            skyLight(cr, hex(0xFFFFFF), 0.12);
            vignette(cr, hex(0xB9A47E), 0.25);
            break;
        default: {
            Rng rng(97);
            for (int i = 0; i < 9; ++i)
                cloudScroll(cr, rng.range(80, W - 80), rng.range(120, H - 120), rng.range(0.8, 1.3),
                            hex(0xE9B458), 0.16);
            glow(cr, W * 0.5, H * 0.12, 500, 260, hex(0xF5C46A), 0.12);
            // Drawn after the cloud scrolls, to keep their lines from running behind the times.
            // The vignette that follows hardly touches it: the farthest panel corner is about 464
            // units from the centre, and the tint begins at 455.
            goldPanel(cr);
            vignette(cr, hex(0x2A0405), 0.5);
            break;
        }
    }
    cairo_restore(cr);
}

}  // namespace assetgen::skins
