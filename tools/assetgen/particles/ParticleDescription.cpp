/*
 * Turns the fields of a particle description into XML property list text. Everything is appended
 * to one string in a fixed order: header, texture and count, then the plain numbers and the
 * colours, then the flag and the closing tags. Each real number passes through one formatter, so
 * equal fields give equal text. The steady-state count is a separate calculation that the output
 * does not use.
 */
#include "tools/assetgen/particles/ParticleDescription.h"

#include <algorithm>
#include <cstdio>

namespace assetgen::particles {

namespace {

// Shortest exact-enough decimal: at most six significant digits, no exponent for the
// magnitudes used here, "-0" written as "0".
std::string number(double v) {
    // Negative zero compares equal to zero, so this assignment replaces it with the positive one.
    if (v == 0.0) v = 0.0;
    char buf[32];
    // The g format drops trailing zeros, so 17.0 becomes 17 and 0.45 stays 0.45; an exponent would
    // appear only from 1e6 upwards or below 1e-4.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// The key is inserted unescaped, so it must hold no markup characters.
void real(std::string& out, const char* key, double v) {
    out += "  <key>";
    out += key;
    out += "</key><real>" + number(v) + "</real>\n";
}

// Writes four keys, for example startColorR, startColorG, startColorB and startColorA.
void colour(std::string& out, const char* prefix, const Rgba& c) {
    const char* parts[] = {"R", "G", "B", "A"};
    const double values[] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) real(out, (std::string(prefix) + parts[i]).c_str(), values[i]);
}

// Works in a single pass over the input, so the ampersands it writes are not escaped again.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::string ParticleDescription::toPlist() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    out += "  <key>texture</key><string>" + escape(texture) + "</string>\n";
    out += "  <key>maxParticles</key><integer>" + std::to_string(maxParticles) + "</integer>\n";
    real(out, "duration", duration);
    real(out, "emissionRate", emissionRate);
    real(out, "life", life);
    real(out, "lifeVar", lifeVar);
    real(out, "speed", speed);
    real(out, "speedVar", speedVar);
    real(out, "angle", angle);
    real(out, "angleVar", angleVar);
    real(out, "gravityX", gravityX);
    real(out, "gravityY", gravityY);
    real(out, "radialAccel", radialAccel);
    real(out, "radialAccelVar", radialAccelVar);
    real(out, "tangentialAccel", tangentialAccel);
    real(out, "tangentialAccelVar", tangentialAccelVar);
    real(out, "startSize", startSize);
    real(out, "startSizeVar", startSizeVar);
    real(out, "endSize", endSize);
    real(out, "endSizeVar", endSizeVar);
    real(out, "startSpin", startSpin);
    real(out, "startSpinVar", startSpinVar);
    real(out, "endSpin", endSpin);
    real(out, "endSpinVar", endSpinVar);
    colour(out, "startColor", startColor);
    colour(out, "startColorVar", startColorVar);
    colour(out, "endColor", endColor);
    colour(out, "endColorVar", endColorVar);
    real(out, "sourcePosVarX", sourcePosVarX);
    real(out, "sourcePosVarY", sourcePosVarY);
    out += std::string("  <key>additive</key>") + (additive ? "<true/>" : "<false/>") + "\n";
    out += "</dict>\n</plist>\n";
    return out;
}

double ParticleDescription::steadyCount() const {
    // Both arguments of std::min must have one type, hence the cast. With 150 at most, rate 5 and
    // life 22 the result is 110; lifeVar plays no part.
    return std::min(static_cast<double>(maxParticles), emissionRate * life);
}

}  // namespace assetgen::particles
