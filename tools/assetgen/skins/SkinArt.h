// Small drawing toolkit shared by the skin pictures: colours, a seeded random source,
// value and cell noise, the painted water surface, soft shadows and the natural shapes the
// themes are built from (leaves, flowers, stones, rings).
//
// Everything is deterministic: every random choice comes from an explicit seed. All functions
// draw with the caller's cairo context and its current transform, in design units, so the
// same shape can be drawn at full size into a sheet frame or scaled down into a shop preview.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>

namespace assetgen::skinart {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// 0xRRGGBB to components 0–1.
Rgb hex(uint32_t rgb);
Rgb mix(const Rgb& a, const Rgb& b, double t);
Rgb scale(const Rgb& c, double f);  // brightness factor, clamped to 0–1
void setColor(cairo_t* cr, const Rgb& c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, const Rgb& c, double alpha = 1.0);

// SplitMix64: small, fast, and identical on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
private:
    uint64_t state_;
};

// Smooth value noise in about [0, 1]; fbm sums `octaves` octaves of it.
double valueNoise(double x, double y, uint32_t seed);
double fbm(double x, double y, uint32_t seed, int octaves);
// Distance between the nearest and the second nearest cell point (jittered grid): small near
// cell borders, which gives the web of bright lines that light makes under moving water.
double cellEdge(double x, double y, uint32_t seed);

// How a water surface looks.
struct WaterStyle {
    Rgb top, bottom;           // vertical gradient of the body colour
    Rgb deep;                  // colour of the large slow patches
    double deepAmount = 0.25;  // strength of those patches
    Rgb caustic;               // colour of the light web
    double causticAmount = 0.35;
    double causticScale = 150;  // design units per cell of the web
    double grain = 0.015;       // fine noise amplitude
    uint32_t seed = 1;
};

// Paints an opaque water picture covering the rectangle (0, 0)–(w, h) of design units.
// `resolution` is the number of noise samples per design unit (the result is smoothed up).
void paintWater(cairo_t* cr, double w, double h, const WaterStyle& style, double resolution = 0.5);

// Draws what `shape` draws, with a blurred shadow of it first. The shadow is offset by
// (dx, dy) in design units (y down), blurred by `blur` units and painted in `color` at `alpha`.
// (w, h) is the area the shape may cover, in the current user space.
void withShadow(cairo_t* cr, double w, double h, double dx, double dy, double blur, const Rgb& color,
                double alpha, const std::function<void(cairo_t*)>& shape);

// Soft radial glow (a dot of light) centred at (x, y) with radii (rx, ry).
void glow(cairo_t* cr, double x, double y, double rx, double ry, const Rgb& c, double alpha);

// Closed smooth curve around (cx, cy) with radii (rx, ry), its radius wobbling by `rough`
// (fraction) from noise of the seed; n control points. Only builds the path.
void blobPath(cairo_t* cr, double cx, double cy, double rx, double ry, double rough, uint32_t seed,
              int n = 14);

// ---- shapes of the themes ----

struct LeafColors {
    Rgb light, dark, vein, rim;
};

// A lotus leaf seen from above: a wavy disc with a notch pointing at `notchAngle` (radians).
void lotusLeaf(cairo_t* cr, double cx, double cy, double r, double notchAngle, const LeafColors& c,
               uint32_t seed);

struct FlowerColors {
    Rgb base, tip, centre, centreDark;
};

// An open lotus flower from above, petals in two rings.
void lotusFlower(cairo_t* cr, double cx, double cy, double r, double angle, const FlowerColors& c,
                 uint32_t seed);
// A closed bud seen from the side, leaning by `angle`.
void lotusBud(cairo_t* cr, double cx, double cy, double len, double angle, const FlowerColors& c);

// A rounded stone from above with a soft top light; `top` lit colour, `side` shade colour.
void stone(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgb& top, const Rgb& side,
           uint32_t seed);

// Five-petal blossom (cherry), petals with a notch.
void blossom(cairo_t* cr, double cx, double cy, double r, double angle, const Rgb& petal, const Rgb& heart,
             double alpha = 1.0);
// One loose petal.
void petal(cairo_t* cr, double cx, double cy, double len, double angle, const Rgb& c, double alpha = 1.0);
// A maple leaf (seven lobes) of size `r` (centre to longest tip).
void mapleLeaf(cairo_t* cr, double cx, double cy, double r, double angle, const Rgb& c, const Rgb& vein);
// A gingko leaf: a fan on a stalk; the stalk points from (cx, cy) along `angle`.
void gingkoLeaf(cairo_t* cr, double cx, double cy, double r, double angle, const Rgb& c, const Rgb& edge);
// A narrow pointed leaf (bamboo, reed) from its base (x, y) along `angle`.
void slenderLeaf(cairo_t* cr, double x, double y, double len, double width, double angle, const Rgb& c,
                 const Rgb& mid);

// Expanding rings on the water at (cx, cy).
void rings(cairo_t* cr, double cx, double cy, double r, int count, const Rgb& c, double alpha);

}  // namespace assetgen::skinart
