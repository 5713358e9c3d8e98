/*
 * Converts colours between byte and float channels and defines the named colours. Floats become
 * bytes through one shared rounding helper, and bytes become floats by dividing by 255, so a byte
 * turned into a float and back keeps its value.
 */
#include "platform/base/Color.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
// Clamps before scaling, so 1.2 gives 255 instead of wrapping round in the byte. Rounds to the
// nearest value: 0.5 becomes 127.5, then 128.
uint8_t toByte(float f) {
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
Color3B::Color3B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)) {}
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}
Color4F::Color4F(const Color3B& c, float a_) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(a_) {}
Color4F::Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

const Color3B Color3B::WHITE(255, 255, 255), Color3B::BLACK(0, 0, 0), Color3B::RED(255, 0, 0),
    Color3B::GREEN(0, 255, 0), Color3B::BLUE(0, 0, 255), Color3B::YELLOW(255, 255, 0),
    Color3B::ORANGE(255, 127, 0), Color3B::GRAY(166, 166, 166), Color3B::MAGENTA(255, 0, 255);
const Color4B Color4B::WHITE(255, 255, 255, 255), Color4B::BLACK(0, 0, 0, 255), Color4B::RED(255, 0, 0, 255),
    Color4B::GREEN(0, 255, 0, 255), Color4B::BLUE(0, 0, 255, 255), Color4B::YELLOW(255, 255, 0, 255),
    Color4B::ORANGE(255, 127, 0, 255), Color4B::GRAY(166, 166, 166, 255), Color4B::MAGENTA(255, 0, 255, 255);
// These are not exact images of the byte constants: GRAY's 0.65 converts to 166 as there, but
// ORANGE's 0.5 converts to 128, not 127.
const Color4F Color4F::WHITE(1, 1, 1, 1), Color4F::BLACK(0, 0, 0, 1), Color4F::RED(1, 0, 0, 1),
    Color4F::GREEN(0, 1, 0, 1), Color4F::BLUE(0, 0, 1, 1), Color4F::YELLOW(1, 1, 0, 1),
    Color4F::ORANGE(1, 0.5f, 0, 1), Color4F::GRAY(0.65f, 0.65f, 0.65f, 1), Color4F::MAGENTA(1, 0, 1, 1);

}  // namespace pf
