#pragma once
// Helpers shared by the action sources (not part of the public API): interpolation that
// lands exactly on the end value at t = 1.

#include "platform/base/Vec2.h"

namespace pf {
namespace action_util {

inline float lerp(float from, float to, float t) {
    return t >= 1 ? to : from + (to - from) * t;
}
inline Vec2 lerp(const Vec2& from, const Vec2& to, float t) {
    return t >= 1 ? to : Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
}

}  // namespace action_util
}  // namespace pf
