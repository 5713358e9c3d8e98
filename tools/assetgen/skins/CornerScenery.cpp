// Plants reaching into the four corners of the box: bamboo (skin 5), gingko (skin 6) and
// reeds in the summer rain (skin 7). Each corner is drawn as the top-left one and mirrored,
// with its own seed so that no two corners repeat.
#include "tools/assetgen/skins/SkinArt.h"
#include "tools/assetgen/skins/SkinScenery.h"

#include <cmath>
#include <functional>
#include <string>

namespace assetgen::skins {

using namespace skinart;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A bamboo stalk along the line (x0, y0)–(x1, y1), `width` thick, with nodes every `seg`.
void bambooStalk(cairo_t* cr, double x0, double y0, double x1, double y1, double width, double seg,
                 const Rgb& light, const Rgb& dark) {
    const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    cairo_save(cr);
    cairo_translate(cr, x0, y0);
    // From here x runs along the stalk and y across it, so the body and the nodes are plain
    // upright rectangles whatever the slope.
    cairo_rotate(cr, std::atan2(dy, dx));
    cairo_rectangle(cr, 0, -width / 2, len, width);
    // Shades across the thickness, dark at both edges and brightest just before the middle, which
    // makes the flat rectangle look round.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -width / 2, 0, width / 2);
    addStop(p, 0, dark);
    addStop(p, 0.3, light);
    addStop(p, 0.45, mix(light, {1, 1, 1}, 0.25));
    addStop(p, 1, scale(dark, 0.85));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The first node sits at 0.6 of a segment; with 150 the nodes fall at 90, 240, 390 and so on.
    // Each is a dark band standing out 1.5 on both sides, followed by a narrow light line.
    for (double s = seg * 0.6; s < len; s += seg) {
        cairo_rectangle(cr, s - 3, -width / 2 - 1.5, 6, width + 3);
        setColor(cr, scale(dark, 0.75), 0.9);
        cairo_fill(cr);
        cairo_rectangle(cr, s + 3, -width / 2, 3, width);
        setColor(cr, mix(light, {1, 1, 1}, 0.4), 0.6);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void bambooLeaves(cairo_t* cr, double x, double y, double angle, int count, Rng& rng) {
    const Rgb greens[3] = {hex(0x5DAA4C), hex(0x3F8B3D), hex(0x79BE5C)};
    for (int i = 0; i < count; ++i) {
        // Spreads the leaves evenly around the given angle: three leaves get the factors -1, 0 and
        // 1, four get -1.5 to 1.5. The spacing is drawn anew for each leaf, so the fan is slightly
        // irregular.
        double a = angle + (i - (count - 1) / 2.0) * rng.range(0.28, 0.42);
        const Rgb& c = greens[i % 3];
        slenderLeaf(cr, x, y, rng.range(120, 170), rng.range(22, 30), a, c, scale(c, 0.7));
    }
}

void bambooCorner(cairo_t* cr, double w, double h, uint32_t seed) {
    Rng rng(seed);
    const Rgb light = hex(0x8CC66A), dark = hex(0x3C7A36);
    // Twigs and leaves behind the stalks first, then the stalks, then leaves over them.
    const double twigY[3] = {h * 0.18, h * 0.5, h * 0.8};
    for (int i = 0; i < 3; ++i) {
        // The twigs start near x = 140, which puts the roots of the upper two behind the thinner
        // stalk drawn later. The third lies below that stalk's end.
        double tx = 140 + rng.range(-10, 10), ty = twigY[i] + rng.range(-30, 30);
        double a = rng.range(0.05, 0.65);
        double ex = tx + std::cos(a) * 110, ey = ty + std::sin(a) * 110;
        cairo_move_to(cr, tx, ty);
        cairo_line_to(cr, ex, ey);
        setColor(cr, hex(0x4D7A36));
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        bambooLeaves(cr, ex, ey, a + rng.range(-0.2, 0.3), 4 + int(rng.uniform() * 2), rng);
    }
    // Starts above the picture and ends below it, so neither cut end shows. The thinner stalk
    // stops inside, at 0.62 of the height.
    bambooStalk(cr, 70, -20, 78, h + 20, 44, 150, light, dark);
    bambooStalk(cr, 150, -20, 138, h * 0.62, 34, 120, light, dark);
    for (int i = 0; i < 2; ++i) {
        double x = 150 + rng.range(-15, 15), y = h * (0.3 + 0.35 * i);
        bambooLeaves(cr, x, y, rng.range(-0.2, 0.5), 3, rng);
    }
}

void gingkoCorner(cairo_t* cr, double w, double h, uint32_t seed) {
    Rng rng(seed);
    const Rgb golds[3] = {hex(0xF6C52E), hex(0xF0B21F), hex(0xE8D04A)};
    // A twig from the corner with bunches of fans along it, and a few loose leaves.
    const double ax = -20, ay = h * 0.25;
    const double bx = w * 0.62, by = h * 0.62;
    cairo_move_to(cr, ax, ay);
    cairo_curve_to(cr, w * 0.2, h * 0.3, w * 0.4, h * 0.42, bx, by);
    setColor(cr, hex(0x6B4B2A));
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // The side branch leaves close to the main twig and keeps its colour and round cap; only the
    // width is set anew.
    cairo_move_to(cr, w * 0.2, h * 0.31);
    cairo_curve_to(cr, w * 0.3, h * 0.15, w * 0.45, h * 0.1, w * 0.6, h * 0.08);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    struct Spur {
        double x, y;
    };
    // The first four points follow the main twig, the next two the side branch, and the last
    // stands apart from both.
    const Spur spurs[] = {{w * 0.06, h * 0.27}, {w * 0.24, h * 0.33}, {w * 0.42, h * 0.45}, {bx, by},
                          {w * 0.36, h * 0.12}, {w * 0.58, h * 0.08}, {w * 0.12, h * 0.55}};
    for (const Spur& s : spurs) {
        const int n = 4 + int(rng.uniform() * 3);
        for (int i = 0; i < n; ++i) {
            double a = rng.range(0, 2 * kPi);
            // Adding the x position shifts the colour order from bunch to bunch: at width 440 the
            // first starts with golds[2], the second with golds[0]. The x values are positive, so
            // the index cannot go negative.
            const Rgb& c = golds[(i + int(s.x)) % 3];
            gingkoLeaf(cr, s.x, s.y, rng.range(44, 60), a, c, hex(0xD98E16));
        }
        // Drawn after the fans so that it covers the point where they all meet.
        cairo_arc(cr, s.x, s.y, 6, 0, 2 * kPi);
        setColor(cr, hex(0x5E4024));
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        double x = rng.range(w * 0.1, w * 0.9), y = rng.range(h * 0.5, h * 0.95);
        gingkoLeaf(cr, x, y, rng.range(34, 46), rng.range(0, 2 * kPi), golds[i % 3], hex(0xD98E16));
    }
}

void reedCorner(cairo_t* cr, double w, double h, uint32_t seed) {
    Rng rng(seed);
    const Rgb greens[3] = {hex(0x52A56C), hex(0x3C8A58), hex(0x7CC283)};
    // Blades rising from beyond the corner and bending toward the middle of the screen.
    for (int i = 0; i < 20; ++i) {
        const double bx = rng.range(-40, 150), by = rng.range(-60, h * 0.55);
        // Between about 6 and 74 degrees, turning downwards from the right, so the blades lead
        // away from the top-left corner.
        const double a = rng.range(0.1, 1.3);
        const double len = rng.range(240, 400), width = rng.range(14, 24);
        const Rgb& c = greens[i % 3];
        cairo_save(cr);
        cairo_translate(cr, bx, by);
        cairo_rotate(cr, a);
        // The tip moves sideways by up to a quarter of the blade's own length, so long blades bend
        // further than short ones.
        const double bend = rng.range(-0.25, 0.25) * len;
        cairo_move_to(cr, 0, -width / 2);
        // One curve runs to the tip and the other back, both ending at the same point; the blade
        // is full width at its base and tapers to nothing.
        cairo_curve_to(cr, len * 0.4, -width / 2, len * 0.7, bend - width * 0.2, len, bend);
        cairo_curve_to(cr, len * 0.7, bend + width * 0.2, len * 0.4, width / 2, 0, width / 2);
        cairo_close_path(cr);
        // Set up inside the rotated frame, so the lighter edge turns with the blade.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -width / 2, 0, width / 2);
        addStop(p, 0, mix(c, {1, 1, 1}, 0.18));
        addStop(p, 1, scale(c, 0.75));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.4, 0, len * 0.7, bend * 0.95, len * 0.95, bend);
        setColor(cr, scale(c, 0.6), 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    // Cattails on thin stems.
    for (int i = 0; i < 3; ++i) {
        const double a = rng.range(0.2, 0.9), len = rng.range(180, 280);
        const double x0 = rng.range(40, 140), y0 = rng.range(0, h * 0.4);
        const double ex = x0 + std::cos(a) * len, ey = y0 + std::sin(a) * len;
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, ex, ey);
        setColor(cr, hex(0x5C7A3A));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, x0 + std::cos(a) * len * 0.82, y0 + std::sin(a) * len * 0.82);
        cairo_rotate(cr, a);
        cairo_scale(cr, 34, 9);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // The restore undoes the scaling but leaves the path, because cairo does not save paths
        // with the state. The unit circle thus stays an ellipse with half-axes 34 and 9, centred
        // 82 percent of the way along the stem.
        cairo_restore(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(ex, ey - 9, ex, ey + 9);
        addStop(p, 0, hex(0x9A6A3E));
        addStop(p, 1, hex(0x5E3A1E));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // Raindrops resting on the blades.
    for (int i = 0; i < 26; ++i) {
        double x = rng.range(10, w * 0.7), y = rng.range(10, h * 0.8);
        cairo_arc(cr, x, y, rng.range(2, 4), 0, 2 * kPi);
        setColor(cr, hex(0xD8FFF0), 0.55);
        cairo_fill(cr);
    }
}

// What differs between the skins; the rest of the corner code is shared. The draw function always
// paints a top-left corner and gets the width, height and seed.
struct CornerTheme {
    const char* prefix;
    Rgb shadow;
    double shadowAlpha;
    std::function<void(cairo_t*, double, double, uint32_t)> draw;
};

// Only 5 and 6 are told apart; any other number gets the reeds.
CornerTheme themeOf(int skin) {
    switch (skin) {
        case 5:
            return {"bamboo", hex(0x0B3D2E), 0.4, bambooCorner};
        case 6:
            return {"gingko", hex(0x7A5208), 0.35, gingkoCorner};
        default:
            return {"rain", hex(0x021A14), 0.5, reedCorner};
    }
}

}  // namespace

// Returns four pieces in the order top left, top right, bottom left, bottom right, with file names
// numbered from 1. Nothing is painted here: each piece carries a function that draws it later.
std::vector<Piece> cornerScenery(int skin) {
    const CornerTheme theme = themeOf(skin);
    std::vector<Piece> out;
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner == 1 || corner == 3, bottom = corner >= 2;
        const int w = 440, h = bottom ? 480 : 520;
        Piece p;
        p.picture.name = std::string(theme.prefix) + "_" + std::to_string(corner + 1) + ".png";
        p.picture.sheet = skinSheet(skin);
        p.picture.width = w;
        p.picture.height = h;
        // Captured by value, since the theme and the loop's variables are gone once this function
        // has returned.
        p.picture.draw = [theme, right, bottom, w, h, skin, corner](cairo_t* cr) {
            // The mirroring happens inside the callback, so the shadow arguments are the same for
            // all four corners and are not flipped with the plants.
            withShadow(cr, w, h, -14, 18, 18, theme.shadow, theme.shadowAlpha, [&](cairo_t* c) {
                cairo_save(c);
                if (right) {
                    // Moving first and then flipping maps x to w - x, so a stalk at 70 lands at
                    // 370. Flipping alone would put the drawing outside the picture.
                    cairo_translate(c, w, 0);
                    cairo_scale(c, -1, 1);
                }
                if (bottom) {
                    cairo_translate(c, 0, h);
                    cairo_scale(c, 1, -1);
                }
                // Skin 5 gets the seeds 503, 520, 537 and 554. The corner part stays below 100, so
                // the seeds of different skins do not coincide.
                theme.draw(c, w, h, uint32_t(skin * 100 + corner * 17 + 3));
                cairo_restore(c);
            });
        };
        // Both pairs name the same corner, across and then down: the top right gives 1, 0 twice.
        p.place = {right ? 1.0 : 0.0, bottom ? 1.0 : 0.0, right ? 1.0 : 0.0, bottom ? 1.0 : 0.0, true};
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace assetgen::skins
