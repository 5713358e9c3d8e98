#pragma once

#include <cstdint>

#include "game/model/BoardPoint.h"

// A cell of the board while playing: column x and row y (row 0 at the bottom). Built from a
// point in board space by rounding to the nearest cell corner, given the board's lower-left
// corner (the game layer supplies the origin of the visible board).
struct ILocation {
    int8_t x = 0;
    int8_t y = 0;

    ILocation() = default;
    ILocation(int px, int py) : x(static_cast<int8_t>(px)), y(static_cast<int8_t>(py)) {}
    // x = int((p.x - origin.x + 56) / 112), likewise y; int() truncates toward zero, so points
    // up to 56 units left of or below the board still map to column or row 0.
    ILocation(const BoardPoint& p, const BoardPoint& origin);

    // The lower-left corner of this cell: origin + (x * 112, y * 112).
    BoardPoint toGLPosition(const BoardPoint& origin) const;

    bool operator==(const ILocation& o) const { return x == o.x && y == o.y; }
    bool operator!=(const ILocation& o) const { return !(*this == o); }
};
