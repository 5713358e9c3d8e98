// Stones at the edges of the pond and the tree tops above it: cherry blossom (skin 2),
// maple (skin 3) and winter (skin 4, with snow and the soft white band at the bottom).
#include "tools/assetgen/skins/SkinArt.h"
#include "tools/assetgen/skins/SkinScenery.h"

#include <cmath>
#include <functional>

namespace assetgen::skins {

using namespace skinart;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Centre and half-sizes in the units of the piece. A stone may reach outside the frame, which cuts
// it: {90, 90, 130, 105} starts at x = -40 and y = -15, so it seems to come in from the corner.
struct StoneSpec {
    double x, y, rx, ry;
};

struct StoneTheme {
    Rgb top, side, shadow;
    double shadowAlpha;
    int skin;
};

StoneTheme themeOf(int skin) {
    switch (skin) {
        case 2:
            return {hex(0xB9B4AE), hex(0x6E6A6A), hex(0x8A3B4C), 0.32, 2};
        case 3:
            return {hex(0xB8A08A), hex(0x5E4536), hex(0x3A1208), 0.4, 3};
        default:
            return {hex(0x9FB1BF), hex(0x55697A), hex(0x2E5C7A), 0.3, 4};
    }
}

void moss(cairo_t* cr, const StoneSpec& s, uint32_t seed) {
    Rng rng(seed);
    for (int i = 0; i < 5; ++i) {
        // Angle and distance are taken relative to the stone's radii, so the centres stay inside
        // its ellipse. A patch can still cross the edge, which is why stoneCluster clips first.
        double a = rng.range(0, 2 * kPi), d = rng.range(0.3, 0.8);
        double x = s.x + std::cos(a) * s.rx * d, y = s.y + std::sin(a) * s.ry * d;
        blobPath(cr, x, y, s.rx * rng.range(0.12, 0.22), s.ry * rng.range(0.08, 0.16), 0.3, seed + i, 9);
        setColor(cr, rng.uniform() < 0.5 ? hex(0x7FA05A) : hex(0x93B565), 0.3);
        cairo_fill(cr);
    }
}

void snowCap(cairo_t* cr, const StoneSpec& s, uint32_t seed) {
    // Smaller than the stone and moved up and to the left. About 10% of the half-height stays bare
    // at the top and 30% at the bottom, so a rim of rock shows under the snow.
    blobPath(cr, s.x - s.rx * 0.06, s.y - s.ry * 0.1, s.rx * 0.9, s.ry * 0.8, 0.12, seed, 12);
    const double r = std::max(s.rx, s.ry);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(s.x - s.rx * 0.3, s.y - s.ry * 0.35, r * 0.05, s.x, s.y, r);
    addStop(p, 0, hex(0xFFFFFF));
    addStop(p, 0.7, hex(0xF3F9FD));
    addStop(p, 1, hex(0xC6DDEB));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, hex(0xB3CEDF), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Blossoms, leaves or snow scattered over and around the stones.
void scatter(cairo_t* cr, int skin, double w, double h, uint32_t seed, int count) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double x = rng.range(w * 0.05, w * 0.95), y = rng.range(h * 0.05, h * 0.95);
        if (skin == 2) {
            // One blossom to two petals: a count of 12 gives 4 blossoms and 8 petals.
            if (i % 3 == 0)
                blossom(cr, x, y, rng.range(13, 18), rng.range(0, kPi), hex(0xFFD1DA), hex(0xE0607A));
            else
                petal(cr, x, y, rng.range(13, 19), rng.range(0, 2 * kPi), hex(0xFFC2CE));
        } else if (skin == 3) {
            const Rgb c = i % 3 == 0 ? hex(0xE8542A) : (i % 3 == 1 ? hex(0xC9281E) : hex(0xF08A2C));
            mapleLeaf(cr, x, y, rng.range(20, 34), rng.range(0, 2 * kPi), c, scale(c, 0.7));
        }
    }
}

std::function<void(cairo_t*)> stoneCluster(int skin, double w, double h, std::vector<StoneSpec> stones,
                                           uint32_t seed) {
    // Captures by value, because the returned function runs after this call has ended and needs
    // its own copy of the stones.
    return [=](cairo_t* cr) {
        const StoneTheme t = themeOf(skin);
        withShadow(cr, w, h, -14, 16, 16, t.shadow, t.shadowAlpha, [&](cairo_t* c) {
            // Goes up by one per stone so that the outlines differ, while a given cluster seed
            // still repeats the same group.
            uint32_t s = seed;
            for (const StoneSpec& st : stones) {
                stone(c, st.x, st.y, st.rx, st.ry, t.top, t.side, s);
                cairo_save(c);
                // The clip is a blob with the stone's own centre, radii and seed, so moss and snow
                // can't spill onto the water. The restore lifts it before the next stone.
                blobPath(c, st.x, st.y, st.rx, st.ry, 0.13, s, 12);
                cairo_clip(c);
                if (skin == 2) moss(c, st, s + 50);
                if (skin == 4) snowCap(c, st, s + 60);
                cairo_restore(c);
                ++s;
            }
            scatter(c, skin, w, h, seed + 99, skin == 2 ? 12 : (skin == 3 ? 7 : 0));
        });
        // Drawn on cr after the shadowed layer is finished, so the specks lie on top of the stones
        // and cast no shadow.
        if (skin == 4) {
            // Snow lying on the water's edge ice around the stones.
            Rng rng(seed + 7);
            for (int i = 0; i < 40; ++i)
                glow(cr, rng.range(0, w), rng.range(0, h), rng.range(2, 4), rng.range(2, 4), {1, 1, 1}, 0.8);
        }
    };
}

// A branch that forks until `depth` reaches 0, calling `tip` at every end.
void branch(cairo_t* cr, double x, double y, double angle, double len, double width, int depth, Rng& rng,
            const Rgb& bark, const std::function<void(double, double, double)>& tip,
            const std::function<void(double, double, double, double, double)>& onSegment) {
    const double bend = rng.range(-0.25, 0.25);
    const double ex = x + std::cos(angle) * len, ey = y + std::sin(angle) * len;
    // The bend moves only the middle of the curve. The end stays on the straight line, so children
    // and snow can start from (ex, ey) without a gap.
    const double mx = x + std::cos(angle + bend) * len * 0.5, my = y + std::sin(angle + bend) * len * 0.5;
    cairo_move_to(cr, x, y);
    cairo_curve_to(cr, mx, my, mx, my, ex, ey);
    setColor(cr, bark);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    if (onSegment) onSegment(x, y, ex, ey, width);
    if (depth <= 0) {
        tip(ex, ey, angle);
        return;
    }
    // About a third of the forks have three children, the others two.
    const int kids = rng.uniform() < 0.35 ? 3 : 2;
    for (int k = 0; k < kids; ++k) {
        // Spreads the children evenly around the parent's angle: factors -0.5 and 0.5 for two, -1,
        // 0 and 1 for three. The small extra turn keeps forks from looking symmetrical.
        double a = angle + (k - (kids - 1) / 2.0) * rng.range(0.45, 0.75) + rng.range(-0.15, 0.15);
        // Thickness drops to 66% per level, so a bough of width 24 with depth 4 ends in twigs
        // about 4.6 wide.
        branch(cr, ex, ey, a, len * rng.range(0.62, 0.8), width * 0.66, depth - 1, rng, bark, tip, onSegment);
    }
    // The last two levels of forks get a tip as well, which fills the crown. It comes after the
    // children, so it covers their joints.
    if (depth <= 2) tip(ex, ey, angle);
}

void blossomTree(cairo_t* cr, double w, double h) {
    withShadow(cr, w, h, -16, 22, 22, hex(0x8A3B4C), 0.3, [&](cairo_t* c) {
        Rng rng(2024);
        const Rgb bark = hex(0x5B4044);
        auto tip = [&](double x, double y, double) {
            for (int i = 0; i < 3; ++i) {
                double bx = x + rng.range(-26, 26), by = y + rng.range(-22, 22);
                // Keep the crown inside the frame so that it never ends in a straight cut.
                if (bx < 30 || bx > w - 30 || by > h - 28) continue;
                const Rgb pc = i % 2 ? hex(0xFFD3DC) : hex(0xFFBCCB);
                blossom(c, bx, by, rng.range(14, 21), rng.range(0, kPi), pc, hex(0xD9506D));
            }
        };
        // Three boughs come in from above the top edge and spread downwards.
        branch(c, w * 0.5, -30, kPi * 0.56, 112, 24, 4, rng, bark, tip, nullptr);
        branch(c, w * 0.2, -30, kPi * 0.36, 88, 18, 3, rng, bark, tip, nullptr);
        branch(c, w * 0.82, -30, kPi * 0.66, 96, 20, 4, rng, bark, tip, nullptr);
    });
}

void bareTree(cairo_t* cr, double w, double h) {
    withShadow(cr, w, h, -16, 22, 20, hex(0x2E5C7A), 0.28, [&](cairo_t* c) {
        Rng rng(77);
        const Rgb bark = hex(0x5E5552);
        auto none = [](double, double, double) {};
        // Snow rests along the upper side of every branch.
        auto snow = [&](double x0, double y0, double x1, double y1, double width) {
            const double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
            // Guards the division below against a segment of almost no length.
            if (len < 1) return;
            // A normal of unit length; y points down, so a negative ny faces up. A twig running
            // right has (0, -1) and keeps it, one running left has (0, 1) and is flipped.
            const double nx = dy / len, ny = -dx / len;
            const double side = ny < 0 ? 1 : -1;  // the side that faces up
            // Shifted by 0.3 of the width and drawn 0.4 wide, the snow covers the band from 0.1 to
            // 0.5, up to the branch's upper edge. It stops short of both ends to leave bark at the
            // forks.
            cairo_move_to(c, x0 + nx * side * width * 0.3 + dx * 0.1,
                          y0 + ny * side * width * 0.3 + dy * 0.1);
            cairo_line_to(c, x1 + nx * side * width * 0.3 - dx * 0.15,
                          y1 + ny * side * width * 0.3 - dy * 0.15);
            setColor(c, hex(0xFFFFFF), 0.95);
            cairo_set_line_width(c, std::max(1.2, width * 0.4));
            cairo_stroke(c);
        };
        // The empty lambda stands in for tip, because branch calls it without a check.
        branch(c, w * 0.5, -30, kPi * 0.55, 120, 24, 5, rng, bark, none, snow);
        branch(c, w * 0.18, -30, kPi * 0.33, 96, 16, 4, rng, bark, none, snow);
        branch(c, w * 0.84, -30, kPi * 0.68, 104, 18, 4, rng, bark, none, snow);
    });
}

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

}  // namespace

// Pieces are added back to front. Three clusters serve each of these skins, anchored at the top
// left, bottom left and bottom right; the rest depends on the skin. Seeds such as 21, 31 and 41
// make the same layout look different per theme.
std::vector<Piece> stoneScenery(int skin) {
    std::vector<Piece> out;
    out.push_back(
        piece("stone_1.png", skin, 380, 300,
              stoneCluster(skin, 380, 300, {{90, 90, 130, 105}, {245, 70, 80, 62}, {170, 205, 62, 50}},
                           skin * 10 + 1),
              {0, 0, 0, 0}));
    out.push_back(
        piece("stone_2.png", skin, 400, 340,
              stoneCluster(skin, 400, 340, {{100, 250, 140, 112}, {268, 275, 78, 62}, {70, 110, 56, 46}},
                           skin * 10 + 2),
              {0, 1, 0, 1}));
    out.push_back(
        piece("stone_3.png", skin, 420, 320,
              stoneCluster(skin, 420, 320, {{300, 230, 150, 115}, {128, 268, 86, 66}, {345, 85, 58, 48}},
                           skin * 10 + 3),
              {1, 1, 1, 1}));
    // Maple has no tree top, so a fourth cluster takes the top right corner.
    if (skin == 3) {
        out.push_back(piece(
            "stone_4.png", skin, 360, 300,
            stoneCluster(skin, 360, 300, {{265, 95, 125, 100}, {110, 70, 70, 56}, {215, 225, 56, 45}}, 34),
            {1, 0, 1, 0}));
    }
    if (skin == 2) {
        // The size given to blossomTree has to match the frame, since it sets the shadow layer and
        // the margins that keep blossoms off the edges.
        out.push_back(piece("toptree.png", skin, 750, 420, [](cairo_t* cr) { blossomTree(cr, 750, 420); },
                            {0.5, 0, 0.62, 0}));
    }
    if (skin == 4) {
        out.push_back(piece("tree.png", skin, 700, 460, [](cairo_t* cr) { bareTree(cr, 700, 460); },
                            {0.5, 0, 0.62, 0}));
        // The soft white band at the bottom, stretched sideways as a nine-slice (one column
        // in the middle), so it is drawn narrow; the top row stays faintly visible so that the
        // frame keeps its full height.
        Piece mask = piece("menu_mask.png", skin, 3, 342,
                           [](cairo_t* cr) {
                               // Runs over the full 342 units of the frame's height; change the
                               // two together.
                               cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 342);
                               addStop(p, 0, {1, 1, 1}, 0.01);
                               addStop(p, 0.45, {1, 1, 1}, 0.28);
                               addStop(p, 1, {1, 1, 1}, 0.88);
                               cairo_set_source(cr, p);
                               cairo_paint(cr);
                               cairo_pattern_destroy(p);
                           },
                           {0.5, 1, 0.5, 1, false});
        // Its placement has show set to false, so the shop preview skips the band while the sheet
        // still gets it.
        out.push_back(std::move(mask));
    }
    return out;
}

}  // namespace assetgen::skins
