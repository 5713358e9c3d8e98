// Shared drawing helpers of the asset generator: colours, rounded shapes, gradients, soft
// shadows, blur, a seeded random source and wood. Every function draws with the caller's cairo
// context in its current user space (design units, y down, one unit = one pixel for pictures
// drawn at design size) and is deterministic: randomness comes from explicit seeds.
// Safe to call from several drawing threads at once (no shared state).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace assetgen::draw {

// A colour with straight (not premultiplied) alpha, components 0–1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(uint32_t rgb, double alpha = 1.0);        // 0xRRGGBB
Rgba argb(uint32_t argb);                          // 0xAARRGGBB
Rgba mix(const Rgba& a, const Rgba& b, double t);  // t = 0 → a, 1 → b (alpha mixed too)
Rgba shade(const Rgba& c, double factor);          // multiplies r, g, b (0.85 = 15 % darker), clamped
Rgba lighten(const Rgba& c, double t);             // mixes towards white by t, keeps alpha
Rgba withAlpha(const Rgba& c, double alpha);

void setColor(cairo_t* cr, const Rgba& c);

// One stop of a gradient.
struct Stop {
    double offset;
    Rgba color;
};
// Sets a linear gradient from (x0, y0) to (x1, y1) as the source.
void linearSource(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
// Sets a radial gradient (centre, radius 0 → r) as the source.
void radialSource(cairo_t* cr, double cx, double cy, double r, std::initializer_list<Stop> stops);

// Paths only (no fill): a rectangle with rounded corners (r is clamped to half the short side),
// a pill, a regular polygon and a star.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void polygon(cairo_t* cr, double cx, double cy, double r, int sides, double rotation);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double rotation);

// Fills the current path with a colour and keeps nothing (the path is consumed).
void fill(cairo_t* cr, const Rgba& c);
void stroke(cairo_t* cr, const Rgba& c, double width);

// Blurs an ARGB32 or A8 image surface in place with three box passes (close to a Gaussian of
// standard deviation ≈ radius / 2). Pixels outside count as transparent.
void blurSurface(cairo_surface_t* surface, double radius);

// Paints a soft shadow of what `shape` fills: `shape` builds and fills a path (any colour;
// only its coverage counts) in the current user space; the coverage is blurred by `blur`
// units, offset by (dx, dy) and painted in `color`. (w, h) bounds the area `shape` touches
// from the user-space origin. Assumes a user space without scale or rotation.
void softShadow(cairo_t* cr, double w, double h, double dx, double dy, double blur, const Rgba& color,
                const std::function<void(cairo_t*)>& shape);

// SplitMix64: small, fast and identical on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
private:
    uint64_t state_;
};

// Smooth value noise in [0, 1] at (x, y), lattice spacing 1.
double noise(double x, double y, uint32_t seed);

// Colours of one kind of wood.
struct WoodTone {
    Rgba light;  // the face between grain lines
    Rgba dark;   // grain lines and the lower side of the gradient
    Rgba edge;   // the bevel's shaded rim
};
WoodTone woodTone(int index);  // 0 honey, 1 walnut, 2 pale birch, 3 chestnut

// Paints wooden planks on the rounded rectangle (x, y, w, h, radius): face gradient, grain
// lines along the long side (knots from the seed), a bevel lit from the top left, and a thin
// dark outline. `highlight` > 0 brightens the face and adds a light rim (the held look).
void woodBlock(cairo_t* cr, double x, double y, double w, double h, double radius, const WoodTone& tone,
               uint32_t seed, double highlight = 0.0);

}  // namespace assetgen::draw
