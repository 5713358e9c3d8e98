/*
 * Draws the particle pictures with cairo, with nearly all coordinates given as fractions of the
 * size, so the shapes scale; y grows downwards. A filled shape is built as a path and painted by a
 * fill that keeps the path, which is then either stroked as an outline or discarded. Each picture
 * ends with an empty path, but the source and, where used, the line settings stay changed on the
 * context. Later strokes within a picture therefore inherit whatever was set before them.
 */
#include "tools/assetgen/particles/ParticlePictures.h"

#include <algorithm>
#include <cmath>

namespace assetgen::particles {

namespace {

constexpr double kPi = 3.14159265358979323846;

void stop(cairo_pattern_t* p, double at, double r, double g, double b, double a) {
    cairo_pattern_add_color_stop_rgba(p, at, r, g, b, a);
}

// Fills the current path with a radial gradient from (cx, cy), radius `radius`.
template <typename Stops>
void fillRadial(cairo_t* cr, double cx, double cy, double radius, Stops stops) {
    // The inner circle has radius 0, so stop 0 lies at the centre and stop 1 at the radius. Beyond
    // it the last colour continues, because cairo pads gradients by default.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    stops(p);
    cairo_set_source(cr, p);
    // The path is kept so that the caller can stroke the same outline; a caller that does not must
    // clear it.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so this only gives up the local one.
    cairo_pattern_destroy(p);
}

}  // namespace

// The gradient reaches zero alpha exactly at the circle's edge, so no hard rim shows.
void ParticlePictures::snowflake(cairo_t* cr, int size) {
    double c = size / 2.0;
    cairo_arc(cr, c, c, c, 0, 2 * kPi);
    fillRadial(cr, c, c, c, [](cairo_pattern_t* p) {
        stop(p, 0.0, 1, 1, 1, 1.0);
        stop(p, 0.35, 1, 1, 1, 0.95);
        stop(p, 0.6, 0.95, 0.98, 1, 0.45);
        stop(p, 1.0, 0.9, 0.95, 1, 0.0);
    });
    // Drops the path kept by fillRadial, which would otherwise become part of the next shape drawn
    // on this context.
    cairo_new_path(cr);
}

void ParticlePictures::cherryPetal(cairo_t* cr, int size) {
    double s = size;
    // Outline: narrow base at the bottom, widest above the middle, a small V notch on top.
    cairo_move_to(cr, 0.5 * s, 0.92 * s);
    // The left side runs from the base over the shoulder to the lip of the notch. The right side
    // repeats it in reverse with x mirrored about 0.5, for example 0.18 and 0.82, so a change on
    // one side needs its counterpart on the other.
    cairo_curve_to(cr, 0.18 * s, 0.78 * s, 0.06 * s, 0.42 * s, 0.2 * s, 0.2 * s);
    cairo_curve_to(cr, 0.28 * s, 0.08 * s, 0.4 * s, 0.06 * s, 0.46 * s, 0.1 * s);
    cairo_line_to(cr, 0.5 * s, 0.2 * s);
    cairo_line_to(cr, 0.54 * s, 0.1 * s);
    cairo_curve_to(cr, 0.6 * s, 0.06 * s, 0.72 * s, 0.08 * s, 0.8 * s, 0.2 * s);
    cairo_curve_to(cr, 0.94 * s, 0.42 * s, 0.82 * s, 0.78 * s, 0.5 * s, 0.92 * s);
    cairo_close_path(cr);
    // The gradient starts near the base, not in the middle. The lips of the notch, about 0.7 of
    // the size away, fall near offset 0.88 and so come out nearly in the rim colour.
    fillRadial(cr, 0.5 * s, 0.8 * s, 0.8 * s, [](cairo_pattern_t* p) {
        stop(p, 0.0, 1.0, 0.62, 0.72, 1);  // deeper pink at the base
        stop(p, 0.45, 1.0, 0.8, 0.85, 1);
        stop(p, 1.0, 1.0, 0.9, 0.93, 1);  // almost white at the rim
    });
    cairo_set_source_rgba(cr, 0.93, 0.52, 0.64, 0.55);
    // The outline never gets thinner than one pixel; at size 48 it is exactly one. The stroke also
    // consumes the path, leaving it empty for the vein.
    cairo_set_line_width(cr, std::max(1.0, s / 48.0));
    cairo_stroke(cr);
    // A faint middle vein.
    cairo_move_to(cr, 0.5 * s, 0.86 * s);
    cairo_curve_to(cr, 0.49 * s, 0.6 * s, 0.5 * s, 0.42 * s, 0.5 * s, 0.28 * s);
    cairo_set_source_rgba(cr, 0.92, 0.5, 0.62, 0.35);
    cairo_stroke(cr);
}

void ParticlePictures::palacePetal(cairo_t* cr, int size) {
    double s = size;
    // A nearly round petal narrowing to its base at the bottom.
    cairo_move_to(cr, 0.5 * s, 0.93 * s);
    // Both halves use the same control points mirrored about x = 0.5, and they meet at the top at
    // (0.5, 0.08).
    cairo_curve_to(cr, 0.2 * s, 0.82 * s, 0.06 * s, 0.55 * s, 0.1 * s, 0.36 * s);
    cairo_curve_to(cr, 0.16 * s, 0.12 * s, 0.38 * s, 0.06 * s, 0.5 * s, 0.08 * s);
    cairo_curve_to(cr, 0.62 * s, 0.06 * s, 0.84 * s, 0.12 * s, 0.9 * s, 0.36 * s);
    cairo_curve_to(cr, 0.94 * s, 0.55 * s, 0.8 * s, 0.82 * s, 0.5 * s, 0.93 * s);
    cairo_close_path(cr);
    fillRadial(cr, 0.5 * s, 0.88 * s, 0.85 * s, [](cairo_pattern_t* p) {
        stop(p, 0.0, 0.93, 0.42, 0.48, 1);  // rose base
        stop(p, 0.35, 1.0, 0.78, 0.76, 1);
        stop(p, 1.0, 1.0, 0.97, 0.92, 1);  // cream edge
    });
    cairo_set_source_rgba(cr, 0.85, 0.55, 0.45, 0.5);
    cairo_set_line_width(cr, std::max(1.0, s / 48.0));
    cairo_stroke(cr);
}

// The outline is a polar curve: for each degree around the centre, radius() gives the distance to
// the edge, and the teeth then shorten it slightly.
void ParticlePictures::mapleLeaf(cairo_t* cr, int size) {
    double s = size;
    double cx = 0.5 * s, cy = 0.52 * s;
    // Five lobes: top, two sides, two smaller lower ones; a fine saw on the edge.
    struct Lobe {
        double angle, length, width;
    };
    // Angles are in degrees with 0 to the right and 90 up; length is the distance to the tip as a
    // fraction of the size, and width is the half-width in degrees. 205 mirrors -25 about the
    // vertical.
    const Lobe lobes[] = {{90, 0.44, 44}, {30, 0.40, 40}, {150, 0.40, 40}, {-25, 0.27, 34}, {205, 0.27, 34}};
    const double inner = 0.17;  // depth of the cuts between the lobes
    auto radius = [&](double deg) {
        double r = inner;
        for (const Lobe& l : lobes) {
            // The remainder brings the difference into -180 to 180, so lobes are found across the
            // wrap: -90 against 205 gives 65, not 295.
            double d = std::fabs(std::remainder(deg - l.angle, 360.0));
            // The radius falls from the full length on the lobe's axis to the inner depth at its
            // half-width. For the top lobe, 0 degrees off gives 0.44 and 22 degrees off about
            // 0.31. Taking the larger value makes overlapping lobes meet in a crease instead of
            // adding up.
            if (d < l.width) r = std::max(r, inner + (l.length - inner) * std::pow(1.0 - d / l.width, 0.9));
        }
        return r * s;
    };
    const int steps = 360;
    for (int i = 0; i <= steps; ++i) {
        // Starts at the bottom, where the stem leaves, and goes round in steps of one degree; the
        // last point repeats the first.
        double deg = -90.0 + 360.0 * i / steps;
        // A triangle wave with a period of 12 steps, hence 30 teeth: step 0 gives 0, step 3 gives
        // 0.5 and step 6 gives 1, which pulls the edge in by 5 percent.
        double saw = (i % 12 < 6 ? (i % 12) : (12 - i % 12)) / 6.0;  // small teeth
        double r = radius(deg) * (1.0 - 0.05 * saw);
        double x = cx + r * std::cos(deg * kPi / 180.0);
        // Subtracted because the angles count upwards while cairo's y grows downwards.
        double y = cy - r * std::sin(deg * kPi / 180.0);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    fillRadial(cr, cx, cy, 0.5 * s, [](cairo_pattern_t* p) {
        stop(p, 0.0, 0.98, 0.5, 0.2, 1);  // warm orange heart
        stop(p, 0.6, 0.9, 0.3, 0.14, 1);
        stop(p, 1.0, 0.78, 0.18, 0.1, 1);  // deep red edge
    });
    cairo_set_source_rgba(cr, 0.55, 0.1, 0.05, 0.6);
    cairo_set_line_width(cr, std::max(1.0, s / 64.0));
    cairo_stroke(cr);
    // Veins to the lobe tips and the stem.
    cairo_set_source_rgba(cr, 0.6, 0.14, 0.06, 0.55);
    cairo_set_line_width(cr, std::max(1.0, s / 52.0));
    for (const Lobe& l : lobes) {
        double a = l.angle * kPi / 180.0;
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + 0.9 * l.length * s * std::cos(a), cy - 0.9 * l.length * s * std::sin(a));
    }
    // All five veins are stroked as one path, so their translucent colour does not build up where
    // they meet.
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy);
    cairo_curve_to(cr, cx, cy + 0.16 * s, cx + 0.02 * s, cy + 0.3 * s, cx + 0.06 * s, cy + 0.4 * s);
    cairo_set_source_rgba(cr, 0.55, 0.16, 0.08, 0.9);
    cairo_set_line_width(cr, std::max(1.0, s / 36.0));
    cairo_stroke(cr);
}

void ParticlePictures::gingkoLeaf(cairo_t* cr, int size) {
    double s = size;
    double bx = 0.5 * s, by = 0.7 * s;  // where the blade meets the stem
    double r = 0.58 * s;
    const double half = 58.0;  // the fan spreads ±58° from straight up
    cairo_move_to(cr, bx, by);
    const int steps = 120;
    for (int i = 0; i <= steps; ++i) {
        double u = static_cast<double>(i) / steps;  // 0 = left edge … 1 = right edge
        // Runs from 148 degrees at the left edge to 32 at the right.
        double deg = 90.0 + half - 2.0 * half * u;
        double edge = 1.0 - 0.012 * std::sin(u * kPi * 14.0);  // a faintly wavy rim
        // The cleft spans 0.07 on either side of the middle: at u = 0.5 the factor is 0.8, at
        // 0.535 about 0.93, and outside it 1. The max keeps the base of the power from going
        // negative, which would give NaN with this exponent.
        double notch =
            1.0 - 0.2 * std::pow(std::max(0.0, 1.0 - std::fabs(u - 0.5) / 0.07), 1.5);  // the cleft
        // The last factor rounds the fan, from 0.8 of the radius at the side edges to the full
        // radius in the middle.
        double rr = r * edge * notch * (0.8 + 0.2 * std::sin(u * kPi));
        cairo_line_to(cr, bx + rr * std::cos(deg * kPi / 180.0), by - rr * std::sin(deg * kPi / 180.0));
    }
    cairo_close_path(cr);
    fillRadial(cr, bx, by, r, [](cairo_pattern_t* p) {
        stop(p, 0.0, 0.95, 0.72, 0.1, 1);
        stop(p, 0.6, 0.98, 0.84, 0.2, 1);
        stop(p, 1.0, 0.93, 0.68, 0.08, 1);
    });
    cairo_set_source_rgba(cr, 0.72, 0.5, 0.05, 0.7);
    cairo_set_line_width(cr, std::max(1.0, s / 64.0));
    cairo_stroke(cr);
    // Fine veins fanning out from the stem.
    cairo_set_source_rgba(cr, 0.8, 0.58, 0.08, 0.45);
    cairo_set_line_width(cr, std::max(0.75, s / 110.0));
    // Starts at 1 and stops at 11, so no vein lies on the side edges of the blade.
    for (int i = 1; i < 12; ++i) {
        double deg = 90.0 + half - 2.0 * half * i / 12.0;
        double a = deg * kPi / 180.0;
        cairo_move_to(cr, bx + 0.06 * s * std::cos(a), by - 0.06 * s * std::sin(a));
        cairo_line_to(cr, bx + 0.48 * s * std::cos(a), by - 0.48 * s * std::sin(a));
    }
    cairo_stroke(cr);
    cairo_move_to(cr, bx, by);
    cairo_curve_to(cr, bx, by + 0.1 * s, bx - 0.02 * s, by + 0.18 * s, bx - 0.05 * s, by + 0.26 * s);
    cairo_set_source_rgba(cr, 0.7, 0.5, 0.1, 1);
    cairo_set_line_width(cr, std::max(1.0, s / 32.0));
    cairo_stroke(cr);
}

void ParticlePictures::rainStreak(cairo_t* cr, int size) {
    double s = size;
    double w = std::max(1.5, s / 26.0);
    double top = 0.1 * s, bottom = 0.9 * s;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    stop(p, 0.0, 1, 1, 1, 0.0);
    stop(p, 0.7, 1, 1, 1, 0.55);
    stop(p, 1.0, 1, 1, 1, 1.0);
    cairo_set_source(cr, p);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, w);
    cairo_move_to(cr, 0.5 * s, top);
    // The round cap adds half the line width, so stopping short by that much puts the visible end
    // at `bottom`. The cap at the upper end is invisible, as the gradient is fully transparent
    // there.
    cairo_line_to(cr, 0.5 * s, bottom - w / 2);
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
}

void ParticlePictures::ring(cairo_t* cr, int size) {
    double s = size, c = s / 2.0;
    cairo_set_line_width(cr, std::max(1.5, s / 36.0));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    // With half the line width added, the ring reaches about 0.454 of the size, inside the
    // half-size limit of the square.
    cairo_arc(cr, c, c, 0.44 * s, 0, 2 * kPi);
    cairo_stroke(cr);
    cairo_set_line_width(cr, std::max(1.0, s / 60.0));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_arc(cr, c, c, 0.3 * s, 0, 2 * kPi);
    cairo_stroke(cr);
}

void ParticlePictures::glow(cairo_t* cr, int size) {
    double c = size / 2.0;
    cairo_arc(cr, c, c, c, 0, 2 * kPi);
    fillRadial(cr, c, c, c, [](cairo_pattern_t* p) {
        stop(p, 0.0, 1, 1, 1, 1.0);
        stop(p, 0.18, 1, 1, 1, 0.95);
        stop(p, 0.4, 1, 1, 1, 0.4);
        stop(p, 0.7, 1, 1, 1, 0.1);
        stop(p, 1.0, 1, 1, 1, 0.0);
    });
    cairo_new_path(cr);
}

void ParticlePictures::sparkle(cairo_t* cr, int size) {
    double s = size, c = s / 2.0;
    // Soft halo.
    cairo_arc(cr, c, c, 0.3 * s, 0, 2 * kPi);
    fillRadial(cr, c, c, 0.3 * s, [](cairo_pattern_t* p) {
        stop(p, 0.0, 1, 1, 1, 0.6);
        stop(p, 1.0, 1, 1, 1, 0.0);
    });
    // Without this the halo's circle would still be in the path and be filled solid white with the
    // star.
    cairo_new_path(cr);
    // Four points with concave sides: long vertical, slightly shorter horizontal.
    const double longArm = 0.48 * s, shortArm = 0.38 * s, waist = 0.07 * s;
    cairo_move_to(cr, c, c - longArm);
    // Both control points lie close to the centre, which bends the side inwards. At size 64 the
    // arms are about 31 and 24 long, while the waist is only 4.5.
    cairo_curve_to(cr, c + waist * 0.4, c - waist, c + waist, c - waist * 0.4, c + shortArm, c);
    cairo_curve_to(cr, c + waist, c + waist * 0.4, c + waist * 0.4, c + waist, c, c + longArm);
    cairo_curve_to(cr, c - waist * 0.4, c + waist, c - waist, c + waist * 0.4, c - shortArm, c);
    cairo_curve_to(cr, c - waist, c - waist * 0.4, c - waist * 0.4, c - waist, c, c - longArm);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_fill_preserve(cr);
    // A warm rim keeps the star readable on pale backgrounds once tinted.
    cairo_set_source_rgba(cr, 0.85, 0.62, 0.3, 0.7);
    cairo_set_line_width(cr, std::max(1.0, s / 48.0));
    cairo_stroke(cr);
}

}  // namespace assetgen::particles
