/*
 * Converts between points and cells by rounding: an offset of 170 gives int(226 / 112) = 2, and
 * toGLPosition() turns column 2 back into 224.
 */
#include "game/model/ILocation.h"

#include "game/model/Block.h"

namespace {
int8_t cellOf(float offset) {
    const float half = kCellSize / 2.0f;
    return static_cast<int8_t>(static_cast<int>((offset + half) / kCellSize));
}
}  // namespace

ILocation::ILocation(const BoardPoint& p, const BoardPoint& origin)
    : x(cellOf(p.x - origin.x)), y(cellOf(p.y - origin.y)) {}

BoardPoint ILocation::toGLPosition(const BoardPoint& origin) const {
    return {origin.x + static_cast<float>(x * kCellSize), origin.y + static_cast<float>(y * kCellSize)};
}
