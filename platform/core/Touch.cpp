/*
 * Tracks a touch's start, previous and current locations.
 */
#include "platform/core/Touch.h"

namespace pf {

Touch::Touch(int id, const Vec2& location)
    : id_(id), location_(location), previous_(location), start_(location) {}

void Touch::moveTo(const Vec2& location) {
    // Must precede the overwrite, or getDelta() would give zero.
    previous_ = location_;
    location_ = location;
}

}  // namespace pf
