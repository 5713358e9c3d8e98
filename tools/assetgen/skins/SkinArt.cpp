/*
 * Draws the water, plants, stones and soft light that skin pictures are built from, onto a cairo
 * context given by the caller. Integer hashes feed valueNoise, which feeds fbm and the uneven
 * outlines of blobs and leaves, while cellEdge supplies the web of light in paintWater. The shapes
 * mostly build a path around a moved and turned origin and fill it with a gradient made through
 * mix and addStop. withShadow runs a drawing callback on a separate layer and blurs its alpha into
 * a shadow. Randomness comes from the seeds passed in, so equal arguments repeat the same picture.
 */
#include "tools/assetgen/skins/SkinArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen::skinart {

namespace {

constexpr double kPi = 3.14159265358979323846;

double clamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Rises from 0 at a to 1 at b with no slope at either end; a and b must differ, since their
// distance is the divisor. With 0.32 and 0.78, an x of 0.55 is halfway and gives 0.5.
double smoothstep(double a, double b, double x) {
    double t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// Mixes a cell's coordinates and a seed into 32 bits. The work is done on unsigned values, where
// overflow wraps by definition, and the casts let negative cells through. Altering a constant
// would change all noise built on it.
uint32_t hash2(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h *= 0x27D4EB2Du;
    h ^= h >> 15;
    h *= 0x165667B1u;
    h ^= h >> 13;
    return h;
}

// Divides the low 24 bits by 2 to the 24th, so the result can be 0 but stays below 1.
double hashUnit(int32_t x, int32_t y, uint32_t seed) {
    return (hash2(x, y, seed) & 0xFFFFFF) / double(0x1000000);
}

// Three passes of a box blur approximate a gaussian; works on one byte per pixel.
void boxBlur(std::vector<uint8_t>& px, int w, int h, int radius) {
    // Leaves the pixels untouched when there is nothing to blur; an empty picture would otherwise
    // index into an empty vector.
    if (radius < 1 || w <= 0 || h <= 0) return;
    // The rows are blurred from px into tmp and the columns from tmp back into px, so the result
    // ends up in px after each pass.
    std::vector<uint8_t> tmp(px.size());
    const int span = 2 * radius + 1;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = &px[size_t(y) * w];
            uint8_t* out = &tmp[size_t(y) * w];
            int sum = 0;
            // Fills the window for x = 0. Positions outside the row repeat its end pixel, so the
            // total holds span values from the start.
            for (int i = -radius; i <= radius; ++i) sum += row[std::clamp(i, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                out[x] = uint8_t(sum / span);
                // Moves the window on by one, adding the pixel that enters and taking off the one
                // that leaves, so the cost doesn't grow with the radius. For radius 2 at x = 0 it
                // adds row[3] and drops row[0], the repeated border.
                sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += tmp[size_t(std::clamp(i, 0, h - 1)) * w + x];
            for (int y = 0; y < h; ++y) {
                px[size_t(y) * w + x] = uint8_t(sum / span);
                sum += tmp[size_t(std::min(y + radius + 1, h - 1)) * w + x] -
                       tmp[size_t(std::max(y - radius, 0)) * w + x];
            }
        }
    }
}

}  // namespace

// Reads the number as 0xRRGGBB and ignores the top byte: 0xFF8000 gives 1, about 0.502 and 0.
Rgb hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

// At t = 0 the result is a and at t = 1 it is b. Neither t nor the result is limited, so a t
// outside that range can leave the valid colour range.
Rgb mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Factors above 1 brighten until a channel reaches 1 and stops there, which can shift the hue of a
// strong colour.
Rgb scale(const Rgb& c, double f) {
    return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f)};
}

void setColor(cairo_t* cr, const Rgb& c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void addStop(cairo_pattern_t* p, double offset, const Rgb& c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// The SplitMix64 generator: the state advances by a fixed odd step and the output is a scrambled
// copy of it. Any starting state works, including 0.
uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform() {
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so 1
    // itself is not reached.
    return (next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double lo, double hi) {
    // Uses up one number per call. Adding, removing or reordering calls in a drawing therefore
    // changes all that is drawn after them from the same generator.
    return lo + (hi - lo) * uniform();
}

double valueNoise(double x, double y, uint32_t seed) {
    // floor rather than a plain cast, because a cast rounds negative values toward zero and would
    // make the two cells around 0 share a corner.
    double fx = std::floor(x), fy = std::floor(y);
    int32_t ix = int32_t(fx), iy = int32_t(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothing the weights makes the slope zero at the cell borders, so neighbouring cells join
    // without creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    double a = hashUnit(ix, iy, seed), b = hashUnit(ix + 1, iy, seed);
    double c = hashUnit(ix, iy + 1, seed), d = hashUnit(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Adds finer and weaker layers of noise. Dividing by the summed weights, 0.9375 for four octaves,
// keeps the result between 0 and 1. octaves must be at least 1, or the division is 0 by 0.
double fbm(double x, double y, uint32_t seed, int octaves) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + uint32_t(i) * 101u);
        norm += amp;
        // The factor is not exactly 2 and the origin moves as well, so the grids of successive
        // layers don't line up and leave a visible pattern.
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
        amp *= 0.5;
    }
    return sum / norm;
}

// Places one jittered point in each unit cell and returns how much farther the second nearest is
// than the nearest. That is 0 on the border between two cells and grows toward their points, which
// is what makes the borders drawable as lines.
double cellEdge(double x, double y, uint32_t seed) {
    int32_t ix = int32_t(std::floor(x)), iy = int32_t(std::floor(y));
    // Squared distances start above what the nine cells can yield for the two nearest points, so
    // the first two candidates replace them.
    double d1 = 9, d2 = 9;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            uint32_t h = hash2(ix + i, iy + j, seed);
            // One hash serves both offsets, the low 16 bits for x and the high 16 for y. They stay
            // between 0.15 and 0.85, which keeps points away from their cell's edges.
            double px = ix + i + 0.15 + 0.7 * ((h & 0xFFFF) / 65536.0);
            double py = iy + j + 0.15 + 0.7 * ((h >> 16) / 65536.0);
            double d = (px - x) * (px - x) + (py - y) * (py - y);
            if (d < d1) {
                d2 = d1;
                d1 = d;
            } else if (d < d2) {
                d2 = d;
            }
        }
    }
    return std::sqrt(d2) - std::sqrt(d1);
}

// Computes the water at resolution samples per unit into an image and scales that back onto the
// context. A sample's colour depends on its absolute index, so a clipped band matches the same
// band of the whole picture at equal resolution.
void paintWater(cairo_t* cr, double w, double h, const WaterStyle& s, double resolution) {
    // Only the part inside the current clip is computed (a preview shows a band of the box).
    double cx0, cy0, cx1, cy1;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    // Turns the clip box into sample indices with a margin, so that the filter has neighbours at
    // the edge of the band. The upper limits also stop at the size of the water itself.
    const int i0 = std::max(0, int(std::floor(cx0 * resolution)) - 1);
    const int j0 = std::max(0, int(std::floor(cy0 * resolution)) - 1);
    const int i1 = std::min(int(std::ceil(w * resolution)) + 2, int(std::ceil(cx1 * resolution)) + 2);
    const int j1 = std::min(int(std::ceil(h * resolution)) + 2, int(std::ceil(cy1 * resolution)) + 2);
    if (i1 <= i0 || j1 <= j0) return;
    const int sw = i1 - i0;
    const int sh = j1 - j0;
    // The slow fields (colour patches, warp of the light web, its fading) are sampled on a
    // coarse grid and interpolated; only the web itself is evaluated per sample.
    constexpr double kStep = 8;
    // Two more than the rounded-up cell count, because sample() reads the grid point to the right
    // and below. With resolution 2 and i1 = 1602 this is 101 + 2 = 103.
    const int gw = int(std::ceil(i1 / resolution / kStep)) + 2;
    const int gh = int(std::ceil(j1 / resolution / kStep)) + 2;
    std::vector<float> patches(size_t(gw) * gh), warpX(patches.size()), warpY(patches.size()),
        fade(patches.size());
    // Grid points before the visible band are skipped and stay 0. Samples start at i0 and j0, so
    // those points are not read.
    const int gi0 = int(i0 / resolution / kStep), gj0 = int(j0 / resolution / kStep);
    for (int j = gj0; j < gh; ++j) {
        for (int i = gi0; i < gw; ++i) {
            const double x = i * kStep, y = j * kStep;
            const size_t k = size_t(j) * gw + i;
            patches[k] = float(smoothstep(0.32, 0.78, fbm(x / 430.0, y / 430.0, s.seed, 4)));
            // fbm centred on 0 and multiplied by 90 shifts the web by up to 45 units either way.
            // The second field uses another seed and offset, so the x and y shifts don't move
            // together.
            warpX[k] = float(90 * (fbm(x / 260.0, y / 260.0, s.seed + 7, 3) - 0.5));
            warpY[k] = float(90 * (fbm(x / 260.0 + 9.7, y / 260.0, s.seed + 9, 3) - 0.5));
            // The lowest value is 0.08 rather than 0, so a trace of the web remains in the quiet
            // areas.
            fade[k] = float(0.08 + 0.92 * smoothstep(0.38, 0.7, fbm(x / 480.0, y / 480.0, s.seed + 11, 3)));
        }
    }
    auto sample = [&](const std::vector<float>& f, double x, double y) {
        const double gx = x / kStep, gy = y / kStep;
        // Capping the cell at the last but one grid point keeps the reads at k + 1 and k + gw
        // inside the vector.
        const int i = std::min(int(gx), gw - 2), j = std::min(int(gy), gh - 2);
        const double tx = gx - i, ty = gy - j;
        const size_t k = size_t(j) * gw + i;
        const double a = f[k] + (f[k + 1] - f[k]) * tx;
        const double b = f[k + gw] + (f[k + gw + 1] - f[k + gw]) * tx;
        return a + (b - a) * ty;
    };
    // RGB24 still takes 32 bits per pixel but has no alpha, which suits opaque water: the colours
    // need no multiplying before they are stored.
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    cairo_surface_flush(img);
    unsigned char* data = cairo_image_surface_get_data(img);
    const int stride = cairo_image_surface_get_stride(img);
    const double cs = s.causticScale;
    for (int j = 0; j < sh; ++j) {
        const double y = (j + j0) / resolution;
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(j) * stride);
        // The vertical blend depends on y alone, so it is worked out once per row.
        const Rgb body = mix(s.top, s.bottom, clamp01(y / h));
        for (int i = 0; i < sw; ++i) {
            const double x = (i + i0) / resolution;
            Rgb c = mix(body, s.deep, s.deepAmount * sample(patches, x, y));
            // Light web: warped cell borders in two sizes, faded in and out by slow noise.
            const double wx = x + sample(warpX, x, y), wy = y + sample(warpY, x, y);
            const double e1 = cellEdge(wx / cs, wy / cs, s.seed + 3);
            const double e2 = cellEdge(wx / (cs * 0.55) + 3.3, wy / (cs * 0.55), s.seed + 5);
            // The web is drawn where the edge distance is below 0.13, and the cube below narrows
            // it to a bright core: halfway out, at 0.065, l1 is 0.5 and its cube 0.125.
            const double l1 = std::max(0.0, 1 - e1 / 0.13), l2 = std::max(0.0, 1 - e2 / 0.12);
            const double line = l1 * l1 * l1 + 0.4 * l2 * l2 * l2;
            c = mix(c, s.caustic, clamp01(s.causticAmount * line * sample(fade, x, y)));
            // A value from -grain up to grain, added alike to the three channels, so it changes
            // brightness and leaves the tint nearly alone.
            const double g = (hashUnit(i + i0, j + j0, s.seed + 13) - 0.5) * 2 * s.grain;
            c = {clamp01(c.r + g), clamp01(c.g + g), clamp01(c.b + g)};
            row[i] = 0xFF000000u | (uint32_t(c.r * 255 + 0.5) << 16) | (uint32_t(c.g * 255 + 0.5) << 8) |
                     uint32_t(c.b * 255 + 0.5);
        }
    }
    cairo_surface_mark_dirty(img);
    cairo_save(cr);
    // The image extends up to two samples past the water's edge, so it is cut back to the exact
    // rectangle.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_scale(cr, 1 / resolution, 1 / resolution);
    // After the scaling one unit is one sample, which is why the band's offset can be given
    // directly in sample indices.
    cairo_set_source_surface(cr, img, i0, j0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Repeats the edge samples outward. Otherwise the filter would blend the border with
    // transparency and leave a faint seam.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img);
}

// The shape is handed a context that usually isn't cr, so it must draw on its argument. What it
// draws outside the rectangle 0, 0, w, h is lost at the layer's edge, unless the target is not an
// image and the shape runs directly.
void withShadow(cairo_t* cr, double w, double h, double dx, double dy, double blur, const Rgb& color,
                double alpha, const std::function<void(cairo_t*)>& shape) {
    // The group target is the surface that drawing currently goes to, which differs from the
    // context's own target while a group is open.
    cairo_surface_t* target = cairo_get_group_target(cr);
    const int tw = cairo_image_surface_get_width(target);
    const int th = cairo_image_surface_get_height(target);
    if (tw <= 0 || th <= 0) {  // not an image surface: draw the shape without its shadow
        shape(cr);
        return;
    }
    // Device-space box of the user rectangle, with room for the blur and the offset.
    double xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    // All four corners are transformed, because under a rotation or flip any of them can become
    // the outermost one.
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        x0 = std::min(x0, xs[i]);
        y0 = std::min(y0, ys[i]);
        x1 = std::max(x1, xs[i]);
        y1 = std::max(y1, ys[i]);
    }
    double ux = 1, uy = 0;
    cairo_user_to_device_distance(cr, &ux, &uy);
    // Length in pixels of one user unit, used to turn the blur from picture units into pixels. It
    // is measured along x, so an even scale is assumed.
    const double unit = std::hypot(ux, uy);
    const int bx = std::max(0, int(std::floor(x0)));
    const int by = std::max(0, int(std::floor(y0)));
    const int ex = std::min(tw, int(std::ceil(x1)));
    const int ey = std::min(th, int(std::ceil(y1)));
    // Entirely off the target: returns without calling the shape, so a shape must not be relied on
    // for side effects.
    if (ex <= bx || ey <= by) return;
    const int sw = ex - bx, sh = ey - by;

    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
    cairo_t* lc = cairo_create(layer);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // The layer's corner stands for pixel bx, by of the target. Shifting first and then applying
    // the caller's matrix puts each point on the same pixel as on cr. Other settings, such as line
    // width, start from cairo's defaults.
    cairo_translate(lc, -bx, -by);
    cairo_transform(lc, &m);
    shape(lc);
    cairo_destroy(lc);
    cairo_surface_flush(layer);

    if (alpha > 0) {
        std::vector<uint8_t> a(size_t(sw) * sh);
        const unsigned char* src = cairo_image_surface_get_data(layer);
        const int sstride = cairo_image_surface_get_stride(layer);
        for (int y = 0; y < sh; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * sstride);
            // The top byte of an ARGB32 pixel is its alpha, and the shadow needs nothing else.
            for (int x = 0; x < sw; ++x) a[size_t(y) * sw + x] = uint8_t(row[x] >> 24);
        }
        // Half the blur in pixels, rounded, and at least 1: a blur of 14 at one pixel per unit
        // gives radius 7.
        boxBlur(a, sw, sh, std::max(1, int(blur * unit / 2 + 0.5)));
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, sw, sh);
        cairo_surface_flush(mask);
        unsigned char* md = cairo_image_surface_get_data(mask);
        const int mstride = cairo_image_surface_get_stride(mask);
        // Copied row by row because the A8 surface may pad its rows, while the vector has none.
        for (int y = 0; y < sh; ++y) std::copy_n(&a[size_t(y) * sw], sw, md + size_t(y) * mstride);
        cairo_surface_mark_dirty(mask);
        double ddx = dx, ddy = dy;
        // Converts the offset as a distance, without the translation, so the shadow moves and
        // grows with the picture's scale.
        cairo_user_to_device_distance(cr, &ddx, &ddy);
        cairo_save(cr);
        // The mask is already in device pixels; leaving the caller's matrix in force would
        // transform it a second time.
        cairo_identity_matrix(cr);
        cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
        cairo_mask_surface(cr, mask, bx + ddx, by + ddy);
        cairo_restore(cr);
        cairo_surface_destroy(mask);
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Painted after the shadow, so the shape covers it, and at the same whole-pixel position it
    // was rendered for, so it isn't blurred by resampling.
    cairo_set_source_surface(cr, layer, bx, by);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(layer);
}

void glow(cairo_t* cr, double x, double y, double rx, double ry, const Rgb& c, double alpha) {
    // A zero radius would make the matrix impossible to invert and put the context into an error
    // state, after which cairo ignores further drawing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    // A round gradient on the unit circle becomes an ellipse through the scale. Its stops fall
    // steeply at first and reach 0 at the rim, so the glow has no visible edge.
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    addStop(p, 0, c, alpha);
    addStop(p, 0.35, c, alpha * 0.55);
    addStop(p, 0.7, c, alpha * 0.15);
    addStop(p, 1, c, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Adds a closed, uneven ellipse to the path and leaves painting to the caller. n must be at least
// 1, as the first point is read without a check. A rough of 0.13 varies the radius by up to 13
// percent.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double rough, uint32_t seed, int n) {
    std::vector<double> px(n), py(n);
    for (int i = 0; i < n; ++i) {
        double a = 2 * kPi * i / n;
        // The noise is read along a circle, so the last point runs on into the first without a
        // jump. The shift by 5 merely picks the part of the noise field that is used.
        double k = 1 + rough * (2 * valueNoise(std::cos(a) * 1.6 + 5, std::sin(a) * 1.6 + 5, seed) - 1);
        px[i] = cx + std::cos(a) * rx * k;
        py[i] = cy + std::sin(a) * ry * k;
    }
    // Catmull-Rom through the points, as cubic Béziers.
    cairo_move_to(cr, px[0], py[0]);
    for (int i = 0; i < n; ++i) {
        // Indices wrap around, so the curve closes through its neighbours. Adding n before
        // subtracting 1 avoids a negative remainder: for i = 0 and n = 12 the previous point is
        // 11.
        int i0 = (i + n - 1) % n, i1 = i, i2 = (i + 1) % n, i3 = (i + 2) % n;
        // The handles are a sixth of the line between a point's two neighbours. Adjoining pieces
        // share that direction at the point, which makes the join smooth.
        cairo_curve_to(cr, px[i1] + (px[i2] - px[i0]) / 6, py[i1] + (py[i2] - py[i0]) / 6,
                       px[i2] - (px[i3] - px[i1]) / 6, py[i2] - (py[i3] - py[i1]) / 6, px[i2], py[i2]);
    }
    cairo_close_path(cr);
}

void lotusLeaf(cairo_t* cr, double cx, double cy, double r, double notchAngle, const LeafColors& c,
               uint32_t seed) {
    const double notch = 0.16;
    const int n = 48;
    // The slow noise adds up to 3.5 percent and the nine ripples 1.2, so the rim stays within 4.7
    // percent of r. The veins use the same function and so follow the uneven edge.
    auto radiusAt = [&](double a) {
        return r * (1 + 0.035 * (2 * valueNoise(std::cos(a) * 2.2 + 3, std::sin(a) * 2.2 + 3, seed) - 1) +
                    0.012 * std::sin(a * 9 + seed));
    };
    auto outline = [&]() {
        const double hx = cx + std::cos(notchAngle) * r * 0.06, hy = cy + std::sin(notchAngle) * r * 0.06;
        cairo_move_to(cr, hx, hy);
        for (int i = 0; i <= n; ++i) {
            // Goes once round, leaving out 0.16 radians on either side of the notch: i = 0 is just
            // past it and i = 48 just before it. The outline's start near the centre turns the gap
            // into a wedge.
            double a = notchAngle + notch + (2 * kPi - 2 * notch) * i / n;
            double rr = radiusAt(a);
            cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        }
        cairo_close_path(cr);
    };
    outline();
    // The light centre is moved up and left. The outer circle is 1.05 r, so even the longest bulge
    // of the rim lies within the gradient.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.15, cy - r * 0.2, r * 0.05, cx, cy, r * 1.05);
    addStop(p, 0, c.light);
    addStop(p, 0.75, mix(c.light, c.dark, 0.6));
    addStop(p, 1, c.dark);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Veins radiate from the stem point.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const int veins = 17;
    for (int i = 0; i < veins; ++i) {
        // Starts a little farther from the notch than the rim does, and the half step centres each
        // vein in its slot, so no vein runs along the cut.
        double a = notchAngle + notch * 1.3 + (2 * kPi - 2.6 * notch) * (i + 0.5) / veins;
        double rr = radiusAt(a) * 0.94;
        cairo_move_to(cr, cx + std::cos(a) * r * 0.05, cy + std::sin(a) * r * 0.05);
        // Up to 0.06 radians. The first control point swings one way and the second the other,
        // which gives the vein a slight S-curve, varied by index and seed.
        double bend = 0.06 * std::sin(i * 1.7 + seed);
        cairo_curve_to(cr, cx + std::cos(a + bend) * rr * 0.5, cy + std::sin(a + bend) * rr * 0.5,
                       cx + std::cos(a - bend) * rr * 0.8, cy + std::sin(a - bend) * rr * 0.8,
                       cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        setColor(cr, c.vein, 0.32);
        cairo_set_line_width(cr, std::max(0.8, r * 0.018));
        cairo_stroke(cr);
    }
    glow(cr, cx, cy, r * 0.14, r * 0.14, c.vein, 0.45);
    // A soft sheen on the upper left.
    glow(cr, cx - r * 0.35, cy - r * 0.35, r * 0.55, r * 0.45, {1, 1, 1}, 0.10);
    cairo_restore(cr);
    setColor(cr, c.rim, 0.55);
    cairo_set_line_width(cr, std::max(1.0, r * 0.025));
    cairo_stroke(cr);
}

namespace {

// The petal lies along +x from its root at 0 to its tip at len. The width sets the curve's
// handles, not the real size: halfway along the curve the half-width is about 0.62 of it.
void petalPath(cairo_t* cr, double len, double width) {
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.25, -width * 0.9, len * 0.75, -width * 0.75, len, 0);
    cairo_curve_to(cr, len * 0.75, width * 0.75, len * 0.25, width * 0.9, 0, 0);
    cairo_close_path(cr);
}

// Petals are painted in turn and overlap, so the last one lies over the first. tipMix says how
// much of the tip colour is reached, which lets inner rings stay paler.
void petalRing(cairo_t* cr, int count, double len, double width, double angle, double inner,
               const FlowerColors& c, double tipMix) {
    for (int i = 0; i < count; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, angle + 2 * kPi * i / count);
        // Moving after the turn pushes the petal outward along its own direction. In the reverse
        // order the whole ring would be shifted to one side.
        cairo_translate(cr, inner, 0);
        petalPath(cr, len, width);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, len, 0);
        addStop(p, 0, c.base);
        addStop(p, 0.55, mix(c.base, c.tip, tipMix * 0.5));
        addStop(p, 1, mix(c.base, c.tip, tipMix));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, c.tip, 0.45);
        cairo_set_line_width(cr, std::max(0.8, len * 0.02));
        cairo_stroke(cr);
        // Midline crease.
        cairo_move_to(cr, len * 0.15, 0);
        cairo_line_to(cr, len * 0.8, 0);
        setColor(cr, c.tip, 0.18);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

}  // namespace

void lotusFlower(cairo_t* cr, double cx, double cy, double r, double angle, const FlowerColors& c,
                 uint32_t seed) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Longest ring first, so that the shorter ones lie on top. The added angles turn the rings
    // against each other: the first has a petal every 40 degrees, and the second starts 22.5
    // degrees round with one every 45.
    petalRing(cr, 9, r, r * 0.36, angle, r * 0.05, c, 1.0);
    petalRing(cr, 8, r * 0.74, r * 0.3, angle + kPi / 8, r * 0.04, c, 0.85);
    petalRing(cr, 6, r * 0.48, r * 0.24, angle + kPi / 5, 0, c, 0.6);
    // Stamens and seed pod.
    Rng rng(seed);
    for (int i = 0; i < 22; ++i) {
        double a = 2 * kPi * i / 22 + rng.range(-0.1, 0.1);
        // Between 0.17 and 0.24 of r, just outside the pod of radius 0.15 painted next, so the
        // stamens show as a ring around it.
        double d = r * rng.range(0.17, 0.24);
        cairo_arc(cr, std::cos(a) * d, std::sin(a) * d, r * 0.028, 0, 2 * kPi);
        setColor(cr, mix(c.centre, {1, 0.9, 0.4}, 0.5));
        cairo_fill(cr);
    }
    cairo_arc(cr, 0, 0, r * 0.15, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.04, -r * 0.05, 0, 0, 0, r * 0.15);
    addStop(p, 0, mix(c.centre, {1, 1, 0.8}, 0.4));
    addStop(p, 1, c.centreDark);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 7; ++i) {
        double a = 2 * kPi * i / 7 + angle;
        // The last seed, i = 6, goes to the middle of the pod, where its angle no longer matters.
        double d = i == 6 ? 0 : r * 0.085;
        if (i == 6) a = 0;
        cairo_arc(cr, std::cos(a) * d, std::sin(a) * d, r * 0.022, 0, 2 * kPi);
        setColor(cr, c.centreDark, 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// The root is at cx, cy and the tip at len straight up before turning. A positive angle leans the
// bud to the right, and a stalk can be joined at the root.
void lotusBud(cairo_t* cr, double cx, double cy, double len, double angle, const FlowerColors& c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double w = len * 0.42;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, -w, -len * 0.15, -w * 0.8, -len * 0.75, 0, -len);
    cairo_curve_to(cr, w * 0.8, -len * 0.75, w, -len * 0.15, 0, 0);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, -len);
    addStop(p, 0, c.base);
    addStop(p, 0.6, mix(c.base, c.tip, 0.6));
    addStop(p, 1, c.tip);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, c.tip, 0.5);
    cairo_set_line_width(cr, std::max(0.8, len * 0.025));
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -len * 0.1);
    // A crease on one side from near the root to the tip, whose bend makes the bud look like
    // folded petals. It keeps the line width set for the outline.
    cairo_curve_to(cr, -w * 0.35, -len * 0.4, -w * 0.2, -len * 0.8, 0, -len);
    setColor(cr, c.tip, 0.35);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The outline comes from blobPath with 13 percent roughness. The gradient is measured by the
// larger half-axis, so on a flat stone it doesn't run out before the long ends.
void stone(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& top, const Rgb& side,
           uint32_t seed) {
    blobPath(cr, cx, cy, rx, ry, 0.13, seed, 12);
    const double rr = std::max(rx, ry);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - rx * 0.3, cy - ry * 0.35, rr * 0.05, cx, cy, rr * 1.15);
    addStop(p, 0, mix(top, {1, 1, 1}, 0.25));
    addStop(p, 0.45, top);
    addStop(p, 0.85, mix(top, side, 0.75));
    addStop(p, 1, side);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // A seed different from the outline's own, still derived from it, so one number fixes both the
    // stone's shape and its specks.
    Rng rng(seed * 31 + 7);
    for (int i = 0; i < 26; ++i) {
        // Specks are spread over the bounding box, corners included; the clip removes what falls
        // outside the stone.
        double x = cx + rng.range(-rx, rx), y = cy + rng.range(-ry, ry);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, rr * rng.range(0.01, 0.035), 0, 2 * kPi);
        setColor(cr, rng.uniform() < 0.5 ? side : mix(top, {1, 1, 1}, 0.4), 0.22);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    setColor(cr, side, 0.35);
    cairo_set_line_width(cr, std::max(1.0, rr * 0.02));
    cairo_stroke(cr);
}

// Five petals are painted separately around the centre, so with alpha below 1 they show through
// where they overlap. alpha scales the petals, their outlines and the stamens together.
void blossom(cairo_t* cr, double cx, double cy, double r, double angle, const Rgb& petalColor,
             const Rgb& heart, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, 2 * kPi * i / 5);
        const double w = r * 0.5;
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, w * 0.9, -r * 0.2, w * 1.05, -r * 0.85, w * 0.3, -r);
        // The two tips lie at the full radius and the point between them at 0.86 of it, which cuts
        // the small notch into the petal's end.
        cairo_line_to(cr, 0, -r * 0.86);
        cairo_line_to(cr, -w * 0.3, -r);
        cairo_curve_to(cr, -w * 1.05, -r * 0.85, -w * 0.9, -r * 0.2, 0, 0);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, -r);
        addStop(p, 0, mix(petalColor, heart, 0.45), alpha);
        addStop(p, 0.45, petalColor, alpha);
        addStop(p, 1, mix(petalColor, {1, 1, 1}, 0.35), alpha);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColor(cr, scale(petalColor, 0.85), 0.35 * alpha);
        cairo_set_line_width(cr, std::max(0.6, r * 0.03));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    for (int i = 0; i < 8; ++i) {
        double a = 2 * kPi * i / 8;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a) * r * 0.32, std::sin(a) * r * 0.32);
        setColor(cr, heart, 0.7 * alpha);
        cairo_set_line_width(cr, std::max(0.6, r * 0.03));
        cairo_stroke(cr);
        // The dot's centre is just beyond the end of the filament, 0.34 against 0.32 of r, and its
        // radius of 0.045 covers the line's end.
        cairo_arc(cr, std::cos(a) * r * 0.34, std::sin(a) * r * 0.34, r * 0.045, 0, 2 * kPi);
        setColor(cr, {1, 0.85, 0.45}, alpha);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Here cx, cy is the middle of the petal, which reaches half of len either way, so a loose petal
// turns about its own centre. The blossom's petals turn about their root instead.
void petal(cairo_t* cr, double cx, double cy, double len, double angle, const Rgb& c, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double w = len * 0.55;
    cairo_move_to(cr, 0, len * 0.5);
    cairo_curve_to(cr, w, len * 0.3, w * 0.9, -len * 0.35, w * 0.25, -len * 0.5);
    cairo_line_to(cr, 0, -len * 0.38);
    cairo_line_to(cr, -w * 0.25, -len * 0.5);
    cairo_curve_to(cr, -w * 0.9, -len * 0.35, -w, len * 0.3, 0, len * 0.5);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, len * 0.5, 0, -len * 0.5);
    addStop(p, 0, scale(c, 0.9), alpha);
    addStop(p, 1, mix(c, {1, 1, 1}, 0.4), alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void mapleLeaf(cairo_t* cr, double cx, double cy, double r, double angle, const Rgb& c, const Rgb& vein) {
    // Tips: angle from the leaf's axis (pointing up before rotation) and length.
    static const double tipA[7] = {-2.25, -1.5, -0.72, 0, 0.72, 1.5, 2.25};
    // Entries belong to the tips in the same order as the angles above and are fractions of r.
    // Both tables are symmetrical around the fourth, longest tip.
    static const double tipL[7] = {0.42, 0.78, 0.92, 1.0, 0.92, 0.78, 0.42};
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Measures angles clockwise from straight up, hence sin for x and minus cos for y: angle 0 and
    // length 1 give (0, -r).
    auto at = [&](double a, double l, double& x, double& y) {
        x = std::sin(a) * l * r;
        y = -std::cos(a) * l * r;
    };
    double x, y;
    // The outline begins low on the left, at about (-0.09 r, 0.18 r), and ends at the mirrored
    // point on the right.
    at(-2.7, 0.2, x, y);
    cairo_move_to(cr, x, y);
    for (int i = 0; i < 7; ++i) {
        double a = tipA[i], l = tipL[i];
        double side = i < 3 ? 0.16 : (i == 3 ? 0.14 : 0.16);
        double sx, sy, tx, ty, ex, ey;
        // A lobe is two shoulders at 62 percent of its length with the tip between them, so longer
        // lobes also have their shoulders farther out.
        at(a - side, l * 0.62, sx, sy);
        at(a, l, tx, ty);
        at(a + side, l * 0.62, ex, ey);
        cairo_line_to(cr, sx, sy);
        cairo_line_to(cr, tx, ty);
        cairo_line_to(cr, ex, ey);
        // A valley is placed halfway between two neighbouring tips, closer in beside the lowest
        // lobes. The last tip has no next one, and reading tipA[7] would leave the table.
        if (i < 6) {
            double vx, vy;
            at((a + tipA[i + 1]) / 2, (i == 0 || i == 5) ? 0.3 : 0.4, vx, vy);
            cairo_line_to(cr, vx, vy);
        }
    }
    at(2.7, 0.2, x, y);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, 0, r * 0.05);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    addStop(p, 0, mix(c, {1, 0.8, 0.3}, 0.35));
    addStop(p, 1, c);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColor(cr, scale(c, 0.75), 0.6);
    cairo_set_line_width(cr, std::max(0.6, r * 0.025));
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 7; ++i) {
        // Veins stop at 88 percent of the tip's length and are stroked together, so their shared
        // start at the centre doesn't build up into a darker spot.
        at(tipA[i], tipL[i] * 0.88, x, y);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, x, y);
    }
    setColor(cr, vein, 0.5);
    cairo_set_line_width(cr, std::max(0.5, r * 0.022));
    cairo_stroke(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, r * 0.02, r * 0.25, r * 0.08, r * 0.4, r * 0.15, r * 0.55);
    setColor(cr, scale(c, 0.6), 0.9);
    cairo_set_line_width(cr, std::max(0.8, r * 0.035));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The stalk begins at cx, cy and the leaf grows along +x before turning, whereas mapleLeaf is
// centred and points up. The same angle therefore gives the two different directions.
void gingkoLeaf(cairo_t* cr, double cx, double cy, double r, double angle, const Rgb& c, const Rgb& edge) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    // Stalk along +x, fan opening beyond it.
    const double stalk = r * 0.45;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, stalk * 0.4, r * 0.03, stalk * 0.7, -r * 0.02, stalk, 0);
    setColor(cr, scale(c, 0.65), 0.9);
    cairo_set_line_width(cr, std::max(0.8, r * 0.04));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Makes the end of the stalk the origin, so the fan, its gradient and its ribs can all be
    // measured from there.
    cairo_translate(cr, stalk, 0);
    const double spread = 1.05;
    const int n = 24;
    cairo_move_to(cr, 0, 0);
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n;
        double a = -spread + 2 * spread * t;
        // The sine gives the rim its waves and the exponential cuts a narrow notch in the middle.
        // At t = 0.5 the radius is 0.87 * 0.84, about 0.73 of r; a tenth away from the middle the
        // notch has all but gone.
        double rr =
            r * (0.92 + 0.05 * std::sin(t * kPi * 7)) * (1 - 0.16 * std::exp(-std::pow((t - 0.5) / 0.05, 2)));
        cairo_line_to(cr, std::cos(a) * rr, std::sin(a) * rr);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    addStop(p, 0, mix(c, {0.6, 0.7, 0.2}, 0.35));
    addStop(p, 0.5, c);
    addStop(p, 1, edge);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    // Starting at 1 and stopping before 16 leaves out the two straight sides of the fan. The lines
    // run to the full r and the clip shortens them to the wavy rim.
    for (int i = 1; i < 16; ++i) {
        double a = -spread + 2 * spread * i / 16;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
    }
    setColor(cr, scale(c, 0.8), 0.3);
    cairo_set_line_width(cr, std::max(0.5, r * 0.012));
    cairo_stroke(cr);
    cairo_restore(cr);
    setColor(cr, edge, 0.5);
    cairo_set_line_width(cr, std::max(0.6, r * 0.02));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The point x, y is the stem end, and the leaf runs from it along +x to its tip at len. The upper
// side is slightly fuller than the lower one, 0.55 against 0.5 in the handles.
void slenderLeaf(cairo_t* cr, double x, double y, double len, double width, double angle, const Rgb& c,
                 const Rgb& mid) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.15, -width * 0.55, len * 0.45, -width * 0.55, len, 0);
    cairo_curve_to(cr, len * 0.45, width * 0.5, len * 0.15, width * 0.5, 0, 0);
    cairo_close_path(cr);
    // The gradient runs across the leaf and turns with it, so the darker half belongs to the
    // leaf's own side and not to a fixed light.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -width / 2, 0, width / 2);
    addStop(p, 0, mix(c, {1, 1, 1}, 0.15));
    addStop(p, 0.5, c);
    addStop(p, 1, scale(c, 0.78));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_move_to(cr, len * 0.04, 0);
    cairo_curve_to(cr, len * 0.3, -width * 0.04, len * 0.6, -width * 0.03, len * 0.92, 0);
    setColor(cr, mid, 0.55);
    cairo_set_line_width(cr, std::max(0.5, width * 0.06));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws rings from the outside in, thinner and fainter toward the middle: with a count of 3 the
// strengths are 1, 0.83 and 0.67 of alpha.
void rings(cairo_t* cr, double cx, double cy, double r, int count, const Rgb& c, double alpha) {
    for (int i = 0; i < count; ++i) {
        double rr = r * (1 - 0.24 * i);
        // Radii shrink by 0.24 of r, so the fifth ring is at 0.04 r and a sixth would be negative.
        // A larger count therefore still gives five rings, though it slows the fading.
        if (rr <= 0) break;
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, rr, 0, 2 * kPi);
        setColor(cr, c, alpha * (0.5 + 0.5 * (count - i) / count));
        cairo_set_line_width(cr, std::max(0.8, r * 0.025 * (1 - 0.2 * i)));
        cairo_stroke(cr);
    }
}

}  // namespace assetgen::skinart
