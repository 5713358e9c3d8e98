/*
 * Paints the goal fish, its held outline, the water band over it and the small swimming fish with
 * cairo paths. For the goal fish, a look number is turned into colours, a pattern kind and a seed,
 * and then the layers go down from back to front, with the pattern confined to the body by a clip.
 * The path helpers only leave a path on the context; the caller decides whether to fill, clip or
 * stroke it. Coordinates of the goal fish are fixed to a 224 by 112 box, with its axis at y = 56,
 * while the water and the swimming fish take a size.
 */
#include "tools/assetgen/board/BoardArt.h"

#include <cmath>

namespace assetgen::board {

using namespace draw;

namespace {

// Selects the branch of pattern() that decorates the body; a new kind needs a case there.
enum class Pattern { Plain, Patches, Spots, Bands, Scales, Porcelain, Crown, Ink, Gradient, Dots };

// Everything that distinguishes one goal fish from another; the outline is the same for all looks.
struct Look {
    Rgba body;   // main body colour
    Rgba belly;  // colour towards the edges of the body
    Rgba fin;    // fins and tail
    Rgba mark;   // pattern colour
    Pattern pattern;
    // Differs between looks, so two fish with the same pattern kind start their random placement
    // from different seeds.
    uint32_t seed;
    // Read only by Crown, for its dots. Looks that leave it out get a fully transparent colour.
    Rgba mark2{0, 0, 0, 0};  // second pattern colour (optional)
};

// Maps a look number to its paint. The default branch serves look 23 and also catches any number
// outside 0–23.
Look lookOf(int i) {
    switch (i) {
        case 0:
            return {hex(0xE8412F),      hex(0xC42A1E),  hex(0xF26B4F, 0.85),
                    hex(0xFFFFFF, 0.0), Pattern::Plain, 1};  // red goal fish
        case 1:
            return {hex(0x2C5E9E), hex(0x1D3F73),  hex(0x5C8CCB, 0.8),
                    hex(0xEAF3FF), Pattern::Spots, 2};  // deep blue, white spots
        case 2:
            return {hex(0xFBF7F0), hex(0xE4DDD0),    hex(0xFFFFFF, 0.8),
                    hex(0xE2382A), Pattern::Patches, 3};  // white with red patches
        case 3:
            return {hex(0x23232A), hex(0x0F0F14),   hex(0x55565F, 0.75),
                    hex(0xC9A44A), Pattern::Scales, 4};  // black with gold scales
        case 4:
            return {hex(0xFAFAFA), hex(0xDCDCE0), hex(0xFFFFFF, 0.8), hex(0xD7261E), Pattern::Crown, 5,
                    hex(0x1B1B1F)};  // white, red crown, ink dots
        case 5:
            return {hex(0xF4B63A), hex(0xDC8A16),    hex(0xFFD36E, 0.85),
                    hex(0xE96A1B), Pattern::Patches, 6};  // gold with orange
        case 6:
            return {hex(0xECEBE6), hex(0xBDBCB5), hex(0xDAD9D2, 0.7),
                    hex(0x2A2A2A), Pattern::Ink,  7};  // ink wash
        case 7:
            return {hex(0xCDEBF7), hex(0x92C8DF), hex(0xE9F8FF, 0.6),
                    hex(0xFFFFFF), Pattern::Dots, 8};  // icy, pale
        case 8:
            return {hex(0x9B3FB8), hex(0x6A1F86),  hex(0xD289E6, 0.8),
                    hex(0xF6C4FF), Pattern::Bands, 9};  // purple, light bands
        case 9:
            return {hex(0x2FA37A), hex(0x1B7356),   hex(0x7ED9B5, 0.8),
                    hex(0xBFF2DA), Pattern::Scales, 10};  // jade green
        case 10:
            return {hex(0xF7F9FC), hex(0xD7E0EE),      hex(0xFFFFFF, 0.8),
                    hex(0x1F4FA8), Pattern::Porcelain, 11};  // blue and white
        case 11:
            return {hex(0xE9782B), hex(0xC1541A),  hex(0xF6A66A, 0.85),
                    hex(0xFFF4E4), Pattern::Spots, 12};  // orange, deer spots
        case 12:
            return {hex(0x2AA6A8), hex(0x187577),  hex(0x7FD6D4, 0.8),
                    hex(0x0E4F55), Pattern::Bands, 13};  // teal, dark bands
        case 13:
            return {hex(0xF5CF2E), hex(0xD9A514),  hex(0xFFE88A, 0.85),
                    hex(0x2B2217), Pattern::Bands, 14};  // yellow tiger
        case 14:
            return {hex(0xF05A3C),      hex(0xF6B31F),     hex(0xFFD25A, 0.85),
                    hex(0xFFFFFF, 0.0), Pattern::Gradient, 15};  // phoenix
        case 15:
            return {hex(0x9A6A3F), hex(0x6E4524),   hex(0xC89A6A, 0.8),
                    hex(0xE2C08E), Pattern::Scales, 16};  // bronze
        case 16:
            return {hex(0xD8312C), hex(0xA31B1B),  hex(0xEE6A55, 0.85),
                    hex(0x5A0E10), Pattern::Bands, 17};  // red, dark bands
        case 17:
            return {hex(0xC9CDD3), hex(0x9AA1AB), hex(0xE5E8EC, 0.7),
                    hex(0x3A7BD5), Pattern::Dots, 18};  // grey, blue tears
        case 18:
            return {hex(0x1E8C5A), hex(0x11603C),  hex(0x52C08A, 0.8),
                    hex(0xF2CE55), Pattern::Spots, 19};  // emerald, gold spots
        case 19:
            return {hex(0x1C2B4C), hex(0xF07F2A),     hex(0x4D6491, 0.8),
                    hex(0xF07F2A), Pattern::Gradient, 20};  // navy over orange
        case 20:
            return {hex(0xE8C25A), hex(0xB58A23),   hex(0xF7DF93, 0.85),
                    hex(0xFFF3C4), Pattern::Scales, 21};  // metallic gold
        case 21:
            return {hex(0xF6A7B8), hex(0xE37C93),  hex(0xFFD0DA, 0.85),
                    hex(0xD8344F), Pattern::Spots, 22};  // pink, red spots
        case 22:
            return {hex(0xC7161E), hex(0x8E0B11), hex(0xE9B13B, 0.9), hex(0xF2C14E), Pattern::Crown, 23,
                    hex(0xF2C14E)};  // imperial red and gold
        default:
            return {hex(0xC8BEE6), hex(0x9C8FCB),      hex(0xE7E1F8, 0.8),
                    hex(0x5E4C9C), Pattern::Porcelain, 24};  // lavender
    }
}

// The body of the goal fish: head at the right, tail joint at the left.
void bodyPath(cairo_t* cr) {
    // Clears any path left on the context. The curves mirror each other about y = 56, running from
    // y = 22 to y = 90, so a change to the upper half needs the same change below.
    cairo_new_path(cr);
    cairo_move_to(cr, 212, 56);
    cairo_curve_to(cr, 212, 36, 188, 22, 152, 22);
    cairo_curve_to(cr, 116, 22, 84, 36, 58, 48);
    cairo_curve_to(cr, 54, 50, 54, 62, 58, 64);
    cairo_curve_to(cr, 84, 76, 116, 90, 152, 90);
    cairo_curve_to(cr, 188, 90, 212, 76, 212, 56);
    cairo_close_path(cr);
}

// The root at x = 66 reaches under the body, whose left end is near x = 55, so the body painted
// later hides the joint. The notch of the fork is at (30, 56).
void tailPath(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_move_to(cr, 66, 50);
    cairo_curve_to(cr, 46, 38, 26, 16, 8, 12);
    cairo_curve_to(cr, 14, 30, 18, 46, 30, 56);
    cairo_curve_to(cr, 18, 66, 14, 82, 8, 100);
    cairo_curve_to(cr, 26, 96, 46, 74, 66, 62);
    cairo_close_path(cr);
}

// One set of curves serves both side fins: s flips the offsets from the axis, so the root is at y
// = 28 for the top fin and y = 84 for the other. Both roots lie inside the body outline.
void pectoralPath(cairo_t* cr, bool top) {
    const double s = top ? 1 : -1;
    cairo_new_path(cr);
    cairo_move_to(cr, 168, 56 - s * 28);
    cairo_curve_to(cr, 160, 56 - s * 46, 140, 56 - s * 52, 124, 56 - s * 50);
    cairo_curve_to(cr, 134, 56 - s * 40, 146, 56 - s * 30, 150, 56 - s * 25);
    cairo_close_path(cr);
}

// Must run before the body is filled, because the inner ends of the tail and side fins are meant
// to disappear under it.
void fins(cairo_t* cr, const Look& look) {
    // Tail with fin rays.
    tailPath(cr);
    // Fades from root to tip: a fin alpha of 0.85 falls to 0.85 × 0.7, about 0.6.
    linearSource(cr, 66, 56, 6, 56,
                 {{0, look.fin}, {1, withAlpha(lighten(look.fin, 0.35), look.fin.a * 0.7)}});
    // Keeps the path so that the same outline can become the clip for the rays.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Nine rays fan out from the root to y = 8 and y = 104 at the outermost. The tail itself spans
    // only 12 to 100, so the clip trims them.
    for (int k = -4; k <= 4; ++k) {
        cairo_move_to(cr, 64, 56);
        cairo_curve_to(cr, 44, 56 + k * 4, 24, 56 + k * 9, 4, 56 + k * 12);
        stroke(cr, withAlpha(shade(look.fin, 0.7), 0.35), 1.2);
    }
    // Drops the tail clip; otherwise the side fins would be cut away.
    cairo_restore(cr);
    for (bool top : {true, false}) {
        pectoralPath(cr, top);
        linearSource(cr, 166, 56, 126, top ? 8 : 104,
                     {{0, look.fin}, {1, withAlpha(lighten(look.fin, 0.4), look.fin.a * 0.6)}});
        cairo_fill(cr);
    }
}

// Relies on the caller having clipped to the body: several shapes overrun it, and the cairo_paint
// calls cover everything inside the current clip.
void pattern(cairo_t* cr, const Look& look) {
    Random rnd(look.seed * 977u);
    switch (look.pattern) {
        case Pattern::Plain: {
            // A soft brighter saddle and a red-orange glow on the back.
            radialSource(cr, 140, 56, 60,
                         {{0, withAlpha(hex(0xFF8A5C), 0.55)}, {1, withAlpha(hex(0xFF8A5C), 0)}});
            cairo_paint(cr);
            break;
        }
        case Pattern::Patches: {
            // Base centres lie 34 apart, at x = 80, 114, 148 and 182, and each is shifted by up to
            // 8, which spreads the patches along the body.
            for (int i = 0; i < 4; ++i) {
                const double cx = 80 + i * 34 + rnd.range(-8, 8), cy = 56 + rnd.range(-16, 16);
                const double rx = rnd.range(14, 24), ry = rnd.range(10, 20);
                cairo_new_path(cr);
                for (int k = 0; k < 16; ++k) {
                    const double a = 2 * M_PI * k / 16;
                    // Noise is sampled around a circle, so the radius returns to its first value
                    // after a full turn and the blob closes without a jump. Adding i moves each
                    // patch to another part of the noise.
                    const double r =
                        1 + 0.25 * (noise(std::cos(a) * 2 + i, std::sin(a) * 2, look.seed) - 0.5);
                    cairo_line_to(cr, cx + rx * r * std::cos(a), cy + ry * r * std::sin(a));
                }
                cairo_close_path(cr);
                fill(cr, look.mark);
            }
            break;
        }
        case Pattern::Spots: {
            for (int i = 0; i < 22; ++i) {
                // The ranges form a rectangle larger than the fish near its ends, so some spots
                // can be cut by the clip.
                circle(cr, rnd.range(64, 200), rnd.range(26, 86), rnd.range(2.5, 6));
                fill(cr, withAlpha(look.mark, 0.9));
            }
            break;
        }
        case Pattern::Bands: {
            for (int i = 0; i < 5; ++i) {
                // Bands stand at x = 78 to 174 and narrow towards the head, from 8 wide to 8 - 4 ×
                // 0.6 = 5.6. They run past the body at both ends so that the clip shapes them.
                const double x = 78 + i * 24;
                cairo_new_path(cr);
                cairo_move_to(cr, x, 10);
                cairo_curve_to(cr, x + 10, 40, x - 6, 70, x + 6, 102);
                stroke(cr, withAlpha(look.mark, 0.85), 8 - i * 0.6);
            }
            break;
        }
        case Pattern::Scales: {
            for (int row = 0; row < 8; ++row) {
                for (int col = 0; col < 12; ++col) {
                    // Odd rows shift by 6, half the column step, which staggers the scales like
                    // bricks. Rows are 9 apart while an arc is 13 high, so neighbouring rows
                    // overlap.
                    const double x = 70 + col * 12 + (row % 2) * 6, y = 24 + row * 9;
                    cairo_new_path(cr);
                    cairo_arc(cr, x, y, 6.5, -M_PI / 2, M_PI / 2);
                    stroke(cr, withAlpha(look.mark, 0.55), 1.4);
                }
            }
            break;
        }
        case Pattern::Porcelain: {
            // Brush-like scrolls and a leaf band, as on blue-and-white porcelain.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int i = 0; i < 3; ++i) {
                const double cx = 88 + i * 40, cy = 56 + (i % 2 ? 12 : -12);
                cairo_new_path(cr);
                // Two full turns of a spiral whose radius grows from 2 to about 19.4 at the last
                // step, t = 12.4.
                for (double t = 0; t < 4 * M_PI; t += 0.2) {
                    const double r = 2 + t * 1.4;
                    cairo_line_to(cr, cx + r * std::cos(t), cy + r * std::sin(t));
                }
                stroke(cr, withAlpha(look.mark, 0.85), 2.2);
            }
            cairo_new_path(cr);
            cairo_move_to(cr, 70, 56);
            cairo_curve_to(cr, 110, 30, 150, 82, 196, 56);
            stroke(cr, withAlpha(look.mark, 0.6), 3);
            for (int i = 0; i < 6; ++i) {
                const double x = 80 + i * 20, y = 56 + 14 * std::sin(i * 1.3);
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, i * 0.9);
                // Flattens the circle of radius 7 into a leaf 7 by 3.15, turned by the rotation
                // above.
                cairo_scale(cr, 1, 0.45);
                circle(cr, 0, 0, 7);
                cairo_restore(cr);
                // Filling after the restore works because cairo does not keep the path in the
                // saved state; the leaf retains its transformed shape.
                fill(cr, withAlpha(look.mark, 0.7));
            }
            break;
        }
        case Pattern::Crown: {
            // Covers x = 163 to 193 on the head. The eyes are drawn later, so they stay on top of
            // its edge.
            circle(cr, 178, 56, 15);
            fill(cr, look.mark);
            for (int i = 0; i < 7; ++i) {
                circle(cr, rnd.range(75, 150), rnd.range(32, 80), rnd.range(3, 6));
                fill(cr, withAlpha(look.mark2, 0.85));
            }
            break;
        }
        case Pattern::Ink: {
            // Ink-wash: dark on the back fading out, a few soft blots.
            linearSource(cr, 0, 22, 0, 90,
                         {{0, withAlpha(look.mark, 0.0)},
                          {0.5, withAlpha(look.mark, 0.55)},
                          {1, withAlpha(look.mark, 0)}});
            // The tint is strongest at y = 56 and fades to nothing at 22 and 90, the body's upper
            // and lower limits.
            cairo_paint(cr);
            for (int i = 0; i < 4; ++i) {
                // Each blot is transparent at its radius of 18, so painting the whole clip leaves
                // the rest untouched.
                radialSource(cr, 80 + i * 30, 56 + rnd.range(-10, 10), 18,
                             {{0, withAlpha(look.mark, 0.5)}, {1, withAlpha(look.mark, 0)}});
                cairo_paint(cr);
            }
            break;
        }
        case Pattern::Gradient: {
            // Runs from nose to tail over the shading already filled, using body and belly only;
            // mark plays no part. Look 19 thus turns from navy at the nose to orange at the tail.
            linearSource(cr, 212, 0, 56, 0,
                         {{0, look.body}, {0.6, mix(look.body, look.belly, 0.5)}, {1, look.belly}});
            cairo_paint(cr);
            break;
        }
        case Pattern::Dots: {
            for (int i = 0; i < 9; ++i) {
                // Even dots sit at y = 42 and odd ones at y = 70, making a zigzag from x = 72 to x
                // = 184.
                const double x = 72 + i * 14, y = 56 + (i % 2 ? 14 : -14);
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, 1.5, 1);
                circle(cr, 0, 0, 4);
                cairo_restore(cr);
                fill(cr, withAlpha(look.mark, 0.85));
            }
            break;
        }
    }
}

}  // namespace

// The order of the layers matters: shadow, fins, body, pattern, lights, outline, eyes. Each one
// covers part of those before it.
void drawGoalFish(cairo_t* cr, int look_) {
    const Look look = lookOf(look_);
    // Shadow of the fish on the water under it.
    softShadow(cr, 224, 112, 0, 3, 4, Rgba{0, 0, 0, 0.22}, [&](cairo_t* c) {
        bodyPath(c);
        cairo_fill(c);
    });
    fins(cr, look);
    // Body: lighter along the spine, darker at the edges.
    bodyPath(cr);
    // The gradient spans the body's full height, so the pure body colour falls on the axis at y =
    // 56.
    linearSource(cr, 0, 22, 0, 90, {{0, look.belly}, {0.5, look.body}, {1, look.belly}});
    // The kept path becomes the clip below, which holds the pattern and the lights inside the body
    // until the outer restore.
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    // Comes before the highlight and the ridge so that these lie over the markings.
    pattern(cr, look);
    // Light on the back.
    cairo_save(cr);
    cairo_translate(cr, 150, 50);
    // Stretches the radius of 20 into a highlight 64 by 20 around (150, 50).
    cairo_scale(cr, 3.2, 1);
    radialSource(cr, 0, 0, 20, {{0, Rgba{1, 1, 1, 0.32}}, {1, Rgba{1, 1, 1, 0}}});
    cairo_paint(cr);
    cairo_restore(cr);
    // Dorsal ridge.
    cairo_move_to(cr, 84, 56);
    cairo_curve_to(cr, 110, 55, 140, 55, 172, 56);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke(cr, withAlpha(shade(look.fin, 0.75), 0.45), 3);
    // Head a touch darker.
    radialSource(cr, 212, 56, 40,
                 {{0, withAlpha(shade(look.body, 0.85), 0.5)}, {1, withAlpha(look.body, 0)}});
    // Centred on the nose with radius 40, the tint has faded out by x = 172.
    cairo_paint(cr);
    cairo_restore(cr);
    // Outline.
    bodyPath(cr);
    // Stroked after the restore, since the body clip would remove the outer half of the line. The
    // path is built again because cairo_clip consumed it.
    stroke(cr, withAlpha(shade(look.belly, 0.6), 0.55), 1.5);
    // Eyes.
    for (double y : {43.0, 69.0}) {
        // The eyes sit 13 either side of the axis.
        circle(cr, 194, y, 5);
        fill(cr, hex(0x15161A));
        // Both glints shift the same way, up and to the right, as if lit from one side, so they
        // are not mirrored.
        circle(cr, 195.5, y - 1.5, 1.8);
        fill(cr, Rgba{1, 1, 1, 0.9});
    }
}

// Glow and rims follow the same bodyPath and tailPath as drawGoalFish, so this picture lines up
// with any look. Reshaping the fish there reshapes the held outline too.
void drawGoalFishHeld(cairo_t* cr) {
    // A warm glow around the whole fish and a crisp bright rim.
    softShadow(cr, 224, 112, 0, 0, 5, Rgba{1.0, 0.95, 0.6, 0.95}, [&](cairo_t* c) {
        // Strokes instead of filling, so the glow follows the edges and not the whole interior.
        bodyPath(c);
        cairo_set_line_width(c, 6);
        cairo_stroke(c);
        tailPath(c);
        cairo_set_line_width(c, 5);
        cairo_stroke(c);
    });
    bodyPath(cr);
    stroke(cr, Rgba{1, 1, 0.9, 0.95}, 2.5);
    tailPath(cr);
    stroke(cr, Rgba{1, 1, 0.9, 0.8}, 2);
}

// Paints a filled band, its crest line, glints and, when pressed, two rings. The pressed flag also
// shifts the wave, strengthens the colours and changes the glints.
void drawFishWater(cairo_t* cr, int w, int h, bool pressed) {
    // Translucent water with a wavy top edge, lighter crests and a few glints.
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h);
    // The edge stays between y = 4 and y = 16, as the two sines add at most 4 + 2 to the base of
    // 10. Steps of 2 reach x = w exactly when w is even, as with 224.
    for (double x = 0; x <= w; x += 2) {
        const double y = 10 + 4 * std::sin(x * 0.055 + (pressed ? 1.3 : 0)) + 2 * std::sin(x * 0.13 + 0.7);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    linearSource(cr, 0, 6, 0, h,
                 {{0, Rgba{0.62, 0.90, 0.92, pressed ? 0.62 : 0.5}}, {1, Rgba{0.35, 0.78, 0.80, 0.25}}});
    cairo_fill(cr);
    // Crest line.
    cairo_new_path(cr);
    // Repeats the formula of the filled edge, including the pressed phase; a change to one must be
    // made to both, or the line leaves the water's edge.
    for (double x = 0; x <= w; x += 2) {
        const double y = 10 + 4 * std::sin(x * 0.055 + (pressed ? 1.3 : 0)) + 2 * std::sin(x * 0.13 + 0.7);
        cairo_line_to(cr, x, y);
    }
    stroke(cr, Rgba{1, 1, 1, pressed ? 0.85 : 0.65}, 2);
    Random rnd(pressed ? 5 : 3);
    for (int i = 0; i < (pressed ? 9 : 5); ++i) {
        // Starting at y = 20 keeps the centres below the lowest point of the edge, y = 16. With h
        // = 44 they reach down to 38.
        const double x = rnd.range(10, w - 10), y = rnd.range(20, h - 6);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 3, 1);
        circle(cr, 0, 0, rnd.range(1.2, 2.2));
        cairo_restore(cr);
        fill(cr, Rgba{1, 1, 1, 0.55});
    }
    if (pressed) {
        // Dividing by 2.4 cancels the horizontal scale, so r is the half-width on screen: 18 gives
        // a ring 18 by 3.75, and 30 one 30 by 6.25.
        for (double r : {18.0, 30.0}) {
            cairo_save(cr);
            cairo_translate(cr, w * 0.5, h * 0.65);
            cairo_scale(cr, 2.4, 0.5);
            circle(cr, 0, 0, r / 2.4);
            cairo_restore(cr);
            stroke(cr, Rgba{1, 1, 1, 0.5}, 1.5);
        }
    }
}

// Colours are chosen first, then one shared shape is used either as a blurred silhouette or as the
// painted fish, which gets markings and eyes on top.
void drawSwimmingFish(cairo_t* cr, int w, int h, int colour, int frame) {
    // Frames 0, 1 and 2 give -0.28, 0 and 0.28 radians, about 16 degrees to either side.
    const double bend = (frame - 1) * 0.28;  // tail swing of the three frames
    const double cx = w / 2.0;
    Rgba body, fin, mark;
    switch (colour) {
        case 1:
            body = hex(0x3E86D6);
            fin = hex(0x8CC3F5, 0.8);
            mark = hex(0x1F4F9A);
            break;
        case 2:
            body = hex(0xF4BE2E);
            fin = hex(0xFFE07A, 0.85);
            mark = hex(0xE07F12);
            break;
        case -1:
            body = Rgba{0.02, 0.12, 0.15, 1};
            fin = Rgba{0.02, 0.12, 0.15, 0.8};
            mark = body;
            break;
        default:
            body = hex(0xF6F0E6);
            fin = hex(0xFFFFFF, 0.75);
            mark = hex(0xEF6A3A);
            break;
    }
    // Draws on the context it is handed, not on cr. With forShadow it sets no colours and fills
    // with the source already in place, giving only the silhouette.
    auto shape = [&](cairo_t* c, bool forShadow) {
        // Body: head at the top.
        cairo_save(c);
        cairo_new_path(c);
        cairo_move_to(c, cx, 6);
        cairo_curve_to(c, cx + 13, 6, cx + 14, 30, cx + 11, 44);
        cairo_curve_to(c, cx + 8, 58, cx + 4, 66, cx, 70);
        cairo_curve_to(c, cx - 4, 66, cx - 8, 58, cx - 11, 44);
        cairo_curve_to(c, cx - 14, 30, cx - 13, 6, cx, 6);
        cairo_close_path(c);
        if (forShadow) {
            cairo_fill(c);
        } else {
            linearSource(c, cx - 12, 0, cx + 12, 0,
                         {{0, shade(body, 0.85)}, {0.5, lighten(body, 0.15)}, {1, shade(body, 0.85)}});
            cairo_fill(c);
        }
        // Tail, swung by the frame.
        cairo_translate(c, cx, 66);
        // Turns about (cx, 66), slightly inside the body's end at y = 70, so the joint stays
        // covered as the tail swings.
        cairo_rotate(c, bend);
        cairo_new_path(c);
        cairo_move_to(c, 0, 0);
        // The tail's length follows h: for 110 its corners are at y = 36 here, or 102 in the
        // picture when unbent. At full swing a corner lies about 23.4 from the centre, just inside
        // the half-width of 24, so a wider tail or a larger bend would be cut off.
        cairo_curve_to(c, 10, 10, 16, 22, 14, h - 70.0 - 4);
        cairo_curve_to(c, 6, h - 70.0 - 12, 2, h - 70.0 - 14, 0, h - 70.0 - 18);
        cairo_curve_to(c, -2, h - 70.0 - 14, -6, h - 70.0 - 12, -14, h - 70.0 - 4);
        cairo_curve_to(c, -16, 22, -10, 10, 0, 0);
        cairo_close_path(c);
        if (forShadow)
            cairo_fill(c);
        else
            fill(c, fin);
        // Undoes the tail's shift and rotation, so the side fins are placed in picture coordinates
        // again.
        cairo_restore(c);
        // Side fins.
        for (int s : {-1, 1}) {
            cairo_save(c);
            cairo_translate(c, cx + s * 10, 26);
            // As s × s is 1, this equals 0.7 × s + 0.15 × bend: the fins mirror each other but
            // sway together. In frame 2 the angles are 0.742 and -0.658.
            cairo_rotate(c, s * (0.7 + 0.15 * bend * s));
            cairo_scale(c, 0.45, 1);
            circle(c, 0, 9, 10);
            cairo_restore(c);
            if (forShadow)
                cairo_fill(c);
            else
                fill(c, fin);
        }
    };
    // Returns before the markings and eyes, which would otherwise show on the shadow.
    if (colour == -1) {
        softShadow(cr, w, h, 0, 0, 4, Rgba{0.02, 0.10, 0.14, 0.35}, [&](cairo_t* c) { shape(c, true); });
        return;
    }
    shape(cr, false);
    // Markings and eyes.
    if (colour == 0) {
        circle(cr, cx + 2, 24, 6);
        fill(cr, withAlpha(mark, 0.9));
        circle(cr, cx - 3, 44, 5);
        fill(cr, withAlpha(mark, 0.85));
    } else {
        cairo_move_to(cr, cx, 16);
        cairo_line_to(cr, cx, 60);
        stroke(cr, withAlpha(mark, 0.5), 3);
    }
    // Drawn last so that no marking covers the eyes.
    for (int s : {-1, 1}) {
        circle(cr, cx + s * 6, 13, 2.2);
        fill(cr, hex(0x15161A));
    }
}

}  // namespace assetgen::board
