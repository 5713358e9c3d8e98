// The small pictures the particle effects are drawn with. Each draws itself centred in a
// square of `size` pixels on a cleared surface; the particle system scales the square to
// the particle's size and tints it by the particle's colour, so the pictures that are tinted
// (snow, rain, rings, glow, sparkle) are white, and the leaves and petals carry their own
// colours for the tint to vary.
#pragma once

#include <cairo.h>

namespace assetgen::particles {

class ParticlePictures {
public:
    static void snowflake(cairo_t* cr, int size);    // a soft round flake with a bright core
    static void cherryPetal(cairo_t* cr, int size);  // a pink sakura petal, notched tip up
    static void palacePetal(cairo_t* cr, int size);  // a round plum petal, cream to rose
    static void mapleLeaf(cairo_t* cr, int size);    // a five-lobed red-orange leaf with veins
    static void gingkoLeaf(cairo_t* cr, int size);   // a golden fan leaf with a notch and stem
    static void rainStreak(cairo_t* cr, int size);   // a thin vertical streak, bright at the bottom
    static void ring(cairo_t* cr, int size);         // a thin ring with a faint inner ring
    static void glow(cairo_t* cr, int size);         // a glowing dot fading to nothing
    static void sparkle(cairo_t* cr, int size);      // a four-pointed star with a soft halo
};

}  // namespace assetgen::particles
