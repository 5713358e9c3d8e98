/*
 * Paints the basic shapes, gradients, blurred shadows and wooden blocks of the generated pictures
 * with cairo. The path helpers only build paths; a later fill, stroke or clip consumes them, and
 * setting a colour or gradient in between leaves the path alone. Shadows are drawn into a separate
 * alpha mask, blurred there and then painted through the caller's context. The wood painter
 * combines nearly all of this: it clips to a rounded rectangle, layers gradient, grain, knot and
 * fibres inside it, then strokes the rims without the clip. Its variation comes from one seeded
 * random stream plus lattice noise, so the order of the random draws is part of the picture.
 */
#include "tools/assetgen/draw/Paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::draw {

namespace {

double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

void addStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(p, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
    }
}

// One horizontal or vertical box pass over one channel of a row/column of `n` samples.
void boxPass(const std::vector<double>& in, std::vector<double>& out, int n, int r) {
    // Primes the window around sample 0. Samples outside the row count as zero while norm still
    // divides by the full width, so values fade near the edges.
    double sum = 0;
    const double norm = 1.0 / (2 * r + 1);
    for (int i = -r; i <= r; ++i) {
        if (i >= 0 && i < n) sum += in[i];
    }
    for (int i = 0; i < n; ++i) {
        out[i] = sum * norm;
        // Slides the window one step instead of summing again, which keeps the cost independent of
        // r. With r = 1 and in = {0, 9, 0}, the first sum is 9 and stays 9 while the window moves,
        // so out = {3, 3, 3}.
        const int add = i + r + 1, sub = i - r;
        if (add < n) sum += in[add];
        if (sub >= 0) sum -= in[sub];
    }
}

}  // namespace

Rgba hex(uint32_t rgb, double alpha) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Rgba argb(uint32_t c) {
    return hex(c & 0xFFFFFF, ((c >> 24) & 0xFF) / 255.0);
}

// t is not clamped, so a value outside 0–1 extrapolates past a or b.
Rgba mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba shade(const Rgba& c, double f) {
    return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f), c.a};
}

Rgba lighten(const Rgba& c, double t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Rgba withAlpha(const Rgba& c, double alpha) {
    return {c.r, c.g, c.b, alpha};
}

void setColor(cairo_t* cr, const Rgba& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this releases only the one created
    // here.
    cairo_pattern_destroy(p);
}

void radialSource(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A negative radius becomes 0, which woodBlock relies on when it passes radius - 3 for its
    // inset rims. The upper limit keeps opposite corners from overlapping: a 40 × 20 rectangle
    // asked for radius 15 gets 10.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Drops the current point; otherwise the first arc would be joined by a line to wherever an
    // earlier path ended. The straight sides need no calls of their own, because each later arc is
    // joined to the one before it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        // Angle 0 points right and, with y down, angles grow clockwise; a rotation of -π/2 puts
        // the first corner at the top. The first cairo_line_to acts as a move because the new
        // sub-path has no current point.
        const double a = rotation + 2 * M_PI * i / sides;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        const double a = rotation + M_PI * i / points;
        // Even corners lie on the outer radius and odd ones on the inner. Five points give ten
        // corners 36° apart, starting with a tip at the rotation angle.
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void fill(cairo_t* cr, const Rgba& c) {
    setColor(cr, c);
    cairo_fill(cr);
}

void stroke(cairo_t* cr, const Rgba& c, double width) {
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void blurSurface(cairo_surface_t* surface, double radius) {
    if (radius < 0.5) return;
    // Pending drawing must reach the pixels before they are edited directly; the mark_dirty call
    // at the end tells cairo that its view of them is stale.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool a8 = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8;
    // Anything but A8 is handled as four bytes per pixel. ARGB32 stores premultiplied colour, so
    // its channels can be blurred separately without transparent pixels tinting the edges.
    const int channels = a8 ? 1 : 4;
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Three box passes of this half-width approximate a Gaussian of sigma ≈ radius / 2.
    const int r = std::max(1, static_cast<int>(std::lround(radius * 0.58)));
    // Sized for the longer side so that the same two buffers serve both rows and columns.
    std::vector<double> in(std::max(w, h)), out(std::max(w, h));
    for (int c = 0; c < channels; ++c) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + y * stride;
            for (int x = 0; x < w; ++x) in[x] = row[x * channels + c];
            for (int pass = 0; pass < 3; ++pass) {
                boxPass(in, out, w, r);
                // Makes the newest result the input of the next pass; after the last swap the
                // final values are in `in`, which is what gets written back.
                std::swap(in, out);
            }
            for (int x = 0; x < w; ++x)
                row[x * channels + c] = static_cast<unsigned char>(std::lround(std::min(255.0, in[x])));
        }
        // The columns read the pixels already blurred along the rows. Running the two directions
        // one after the other gives a two-dimensional blur for the price of two one-dimensional
        // ones.
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) in[y] = data[y * stride + x * channels + c];
            for (int pass = 0; pass < 3; ++pass) {
                boxPass(in, out, h, r);
                std::swap(in, out);
            }
            for (int y = 0; y < h; ++y)
                data[y * stride + x * channels + c] =
                    static_cast<unsigned char>(std::lround(std::min(255.0, in[y])));
        }
    }
    cairo_surface_mark_dirty(surface);
}

void softShadow(cairo_t* cr, double w, double h, double dx, double dy, double blur, const Rgba& color,
                const std::function<void(cairo_t*)>& shape) {
    // Leaves room for the blur to spread without being cut off. A blur of 8 gives a half-width of
    // 5, so three passes reach 15 pixels, and the margin is 18.
    const int pad = static_cast<int>(std::ceil(blur * 2)) + 2;
    const int sw = static_cast<int>(std::ceil(w)) + 2 * pad;
    const int sh = static_cast<int>(std::ceil(h)) + 2 * pad;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, sw, sh);
    cairo_t* mc = cairo_create(mask);
    // Moves the shape's origin inside the margin; subtracting pad when the mask is painted cancels
    // this shift, leaving only (dx, dy).
    cairo_translate(mc, pad, pad);
    cairo_set_source_rgba(mc, 0, 0, 0, 1);
    shape(mc);
    cairo_destroy(mc);
    blurSurface(mask, blur);
    cairo_save(cr);
    setColor(cr, color);
    // The current colour is painted through the mask, so the colour's own alpha scales the blurred
    // coverage.
    cairo_mask_surface(cr, mask, dx - pad, dy - pad);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

uint64_t Random::next() {
    // The state only steps by a fixed amount, and the lines below scramble a copy of it. Unsigned
    // arithmetic wraps, so overflow is harmless and a seed of 0 works like any other.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::uniform() {
    // The shift keeps 53 bits, as many as a double holds exactly, so the result can be 0 but never
    // reaches 1.
    return (next() >> 11) * (1.0 / 9007199254740992.0);
}

double Random::range(double lo, double hi) {
    return lo + (hi - lo) * uniform();
}

namespace {
double lattice(int x, int y, uint32_t seed) {
    // Going through uint32_t gives negative coordinates a defined bit pattern. The combined value
    // only seeds a generator, whose first draw becomes the value of this lattice point.
    uint64_t h = static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B1ull ^
                 static_cast<uint64_t>(static_cast<uint32_t>(y)) * 0x85EBCA77ull ^
                 (static_cast<uint64_t>(seed) << 32);
    Random r(h);
    return r.uniform();
}
double smooth(double t) {
    // The slope is 0 at t = 0 and t = 1, so neighbouring noise cells meet without a visible
    // crease; t = 0.25 gives about 0.156.
    return t * t * (3 - 2 * t);
}
}  // namespace

double noise(double x, double y, uint32_t seed) {
    // floor, unlike a plain cast, also rounds negative values down: x = -0.3 belongs to cell -1
    // with fraction 0.7, which keeps the noise continuous across 0.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const double fx = smooth(x - x0), fy = smooth(y - y0);
    const double a = lattice(x0, y0, seed), b = lattice(x0 + 1, y0, seed);
    const double c = lattice(x0, y0 + 1, seed), d = lattice(x0 + 1, y0 + 1, seed);
    // Blends along x on both edges of the cell, then along y between those two results.
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

WoodTone woodTone(int index) {
    // The mask wraps any index into 0–3, so 5 gives the same tone as 1.
    switch (index & 3) {
        case 0:
            return {hex(0xE8B877), hex(0xB27A3E), hex(0x8A5526)};  // honey
        case 1:
            return {hex(0xC98E55), hex(0x8E5628), hex(0x6B3D1A)};  // walnut-amber
        case 2:
            return {hex(0xF0CD94), hex(0xC4965A), hex(0x9A6B35)};  // pale birch
        default:
            return {hex(0xD9A066), hex(0x9E6633), hex(0x774620)};  // chestnut
    }
}

void woodBlock(cairo_t* cr, double x, double y, double w, double h, double radius, const WoodTone& tone,
               uint32_t seed, double highlight) {
    // A square block counts as horizontal.
    const bool vertical = h > w;
    const Rgba light = lighten(tone.light, 0.10 * highlight);
    const Rgba dark = lighten(tone.dark, 0.06 * highlight);
    // Every random detail below comes from this one stream in a fixed order. Adding, removing or
    // moving a draw changes everything drawn after it for the same seed.
    Random rnd(seed * 7919ull + 17);

    cairo_save(cr);
    roundedRect(cr, x, y, w, h, radius);
    // Confines the face, grain, knot and fibres to the block until the matching restore, so they
    // may overshoot its edges.
    cairo_clip(cr);

    // Face: a gentle gradient across the grain.
    if (vertical) {
        linearSource(cr, x, y, x + w, y,
                     {{0, lighten(light, 0.05)}, {0.55, light}, {1, mix(light, dark, 0.35)}});
    } else {
        linearSource(cr, x, y, x, y + h,
                     {{0, lighten(light, 0.05)}, {0.55, light}, {1, mix(light, dark, 0.35)}});
    }
    cairo_paint(cr);

    // Grain: wavy lines along the long axis, each a slightly different tone and width.
    const double across = vertical ? w : h;
    const double along = vertical ? h : w;
    // A block less than 7 units across gets no lines, and the division by `lines` in the loop is
    // then never reached.
    const int lines = static_cast<int>(across / 7.0);
    // Both positions are drawn even when there turns out to be no knot, so the number of draws
    // before the grain does not depend on the outcome.
    const double knotPos = rnd.range(0.25, 0.75) * along;
    const double knotAcross = rnd.range(0.3, 0.7) * across;
    const bool knot = rnd.uniform() < 0.7;
    for (int i = 0; i < lines; ++i) {
        const double base = (i + 0.5 + rnd.range(-0.3, 0.3)) * across / lines;
        const double amp = rnd.range(0.6, 2.2);
        const double freq = rnd.range(0.010, 0.022);
        const double phase = rnd.range(0, 2 * M_PI);
        cairo_new_path(cr);
        // Starts and ends beyond the block so that the line ends are hidden by the clip.
        for (double t = -4; t <= along + 4; t += 3) {
            double off = amp * std::sin(t * freq + phase) + 1.6 * (noise(t * 0.02, i * 1.7, seed) - 0.5);
            if (knot) {
                // Lines bend around the knot.
                const double dt = t - knotPos, da = base - knotAcross;
                // The bend fades more slowly along the grain than across it. 30 units along the
                // line from the knot, the push has dropped from 6 to about 2.2 units.
                const double d2 = dt * dt / 900.0 + da * da / 60.0;
                off += (da >= 0 ? 1 : -1) * 6.0 * std::exp(-d2);
            }
            const double a = base + off;
            if (vertical)
                cairo_line_to(cr, x + a, y + t);
            else
                cairo_line_to(cr, x + t, y + a);
        }
        const double alpha = rnd.range(0.18, 0.42);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        stroke(cr, withAlpha(dark, alpha), rnd.range(0.8, 2.0));
    }
    if (knot) {
        const double kx = vertical ? x + knotAcross : x + knotPos;
        const double ky = vertical ? y + knotPos : y + knotAcross;
        cairo_save(cr);
        // The scale turns the circle of radius 5 into an ellipse reaching 9 units along the grain.
        // The gradient has to be set after it so that it is stretched in the same way.
        cairo_translate(cr, kx, ky);
        if (vertical)
            cairo_scale(cr, 1.0, 1.8);
        else
            cairo_scale(cr, 1.8, 1.0);
        radialSource(cr, 0, 0, 5,
                     {{0, withAlpha(tone.edge, 0.8)}, {0.6, withAlpha(dark, 0.5)}, {1, withAlpha(dark, 0)}});
        circle(cr, 0, 0, 5);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Fine fibres: short faint dashes.
    for (int i = 0; i < static_cast<int>(w * h / 260); ++i) {
        const double a = rnd.range(0, across), t = rnd.range(0, along), len = rnd.range(4, 12);
        if (vertical) {
            cairo_move_to(cr, x + a, y + t);
            cairo_line_to(cr, x + a, y + t + len);
        } else {
            cairo_move_to(cr, x + t, y + a);
            cairo_line_to(cr, x + t + len, y + a);
        }
        stroke(cr, withAlpha(dark, 0.10), 0.8);
    }
    cairo_restore(cr);

    // Bevel: light on the top-left rim, shade on the bottom-right rim.
    cairo_save(cr);
    // Inset by 3 with a 4-unit line, the rim covers the band from 1 to 5 units inside the edge.
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6, radius - 3);
    linearSource(cr, x, y, x + w * 0.4, y + h * 0.4 + (vertical ? 0 : 40),
                 {{0, Rgba{1, 1, 1, 0.55 + 0.2 * highlight}}, {1, Rgba{1, 1, 1, 0.0}}});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The stroke above consumed the path, so it is built again for the shaded rim.
    roundedRect(cr, x + 3, y + 3, w - 6, h - 6, radius - 3);
    linearSource(cr, x + w, y + h, x + w * 0.55, y + h * 0.55 - (vertical ? 0 : 30),
                 {{0, withAlpha(tone.edge, 0.65)}, {1, withAlpha(tone.edge, 0.0)}});
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Outline.
    roundedRect(cr, x + 0.75, y + 0.75, w - 1.5, h - 1.5, radius - 0.75);
    // The inset is half the line width, so the outline's outer side falls exactly on the block's
    // edge.
    stroke(cr, withAlpha(shade(tone.edge, 0.8), 0.85), 1.5);
    if (highlight > 0) {
        roundedRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, radius - 2.5);
        stroke(cr, Rgba{1, 0.97, 0.85, 0.75 * highlight}, 2.5);
    }
    cairo_restore(cr);
}

}  // namespace assetgen::draw
