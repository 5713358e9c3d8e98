// The game's short effects, synthesised from scratch. Each starts and ends in silence
// (short ramps, no clicks) and is normalised to its own peak level.
//   start  — a soft bright droplet "plip" with a two-note chime: buttons, taps, screen
//            changes and the water's ripple bursts all use it, so it stays gentle
//   move   — a warm wooden knock: a block released on the board
//   win    — a rising pentatonic chime with sparkles: a solved level and every reward
//   camera — a two-stage mechanical shutter
#pragma once

#include "tools/assetgen/audio/SoundBuffer.h"

namespace assetgen::audio {

class SoundEffects {
public:
    static SoundBuffer start();
    static SoundBuffer move();
    static SoundBuffer win();
    static SoundBuffer camera();
};

}  // namespace assetgen::audio
