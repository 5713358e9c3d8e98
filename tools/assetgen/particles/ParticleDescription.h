// One particle emitter as the platform's ParticleSystem reads it: every key of the particle
// description format, with that format's defaults, written out as a property list.
// Angles in degrees (0 = +x, counter-clockwise, y up); sizes and distances in design units;
// colours 0–1.
#pragma once

#include <string>

namespace assetgen::particles {

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

class ParticleDescription {
public:
    std::string texture;        // picture file, relative to the description's folder
    int maxParticles = 100;     // the most alive at once
    double duration = -1;       // seconds the emitter runs; -1 = forever
    double emissionRate = 100;  // particles per second
    double life = 1, lifeVar = 0;
    double speed = 0, speedVar = 0;
    double angle = 0, angleVar = 0;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, radialAccelVar = 0;
    double tangentialAccel = 0, tangentialAccelVar = 0;
    double startSize = 10, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1 = start
    double startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Rgba startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Rgba endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};
    double sourcePosVarX = 0, sourcePosVarY = 0;  // half-size of the emitter rectangle
    bool additive = false;

    // The XML property list, keys in a fixed order, numbers in a fixed notation.
    std::string toPlist() const;

    // Particles alive at once in the steady state (rate × mean life, capped by the maximum).
    double steadyCount() const;
};

}  // namespace assetgen::particles
