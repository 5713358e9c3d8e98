// Drawing of the board pieces: wooden blocks and their shadows, the goal fish in its 24
// looks with its water band and held outline, and the small swimming fish.
#pragma once

#include "tools/assetgen/draw/Paint.h"

#include <cairo.h>

namespace assetgen::board {

// A wooden block filling w × h (one cell is 112), `tone` 0–3, `pressed` = the held look.
void drawBlock(cairo_t* cr, int w, int h, int tone, uint32_t seed, bool pressed);
// The soft shadow of a block of w × h drawn centred in a picture of (w + 2m) × (h + 2m).
void drawBlockShadow(cairo_t* cr, int w, int h, int margin);

// The goal fish seen from above, nose to the right, in the 224 × 112 box; look 0–23.
void drawGoalFish(cairo_t* cr, int look);
// The outline shown while the fish is held (224 × 112).
void drawGoalFishHeld(cairo_t* cr);
// The band of water over the fish (w × h); `pressed` adds rings.
void drawFishWater(cairo_t* cr, int w, int h, bool pressed);

// A small fish swimming up (head at the top) in w × h; colour 0 plain, 1 blue, 2 golden,
// -1 the shadow; frame 0–2 bends the tail.
void drawSwimmingFish(cairo_t* cr, int w, int h, int colour, int frame);

}  // namespace assetgen::board
