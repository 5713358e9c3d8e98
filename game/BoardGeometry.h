#pragma once
// Where the board sits on screen. The 6 x 6 board of 112-unit cells is centred horizontally
// in the visible area, its centre 28 units above the visible centre, on every screen; these
// functions place it from the visible area (so they need the Director) and convert between
// the platform's points and the board model's. Game thread only.

#include "game/model/BoardPoint.h"
#include "game/model/ILocation.h"
#include "platform/base/Vec2.h"

// Lower-left corner of the board: visible centre + (-336, -308).
pf::Vec2 getOriginPosition();
// Upper-right corner: getOriginPosition() + (672, 672).
pf::Vec2 getTopRight();

inline BoardPoint toBoardPoint(const pf::Vec2& p) {
    return BoardPoint(p.x, p.y);
}
inline pf::Vec2 toVec2(const BoardPoint& p) {
    return pf::Vec2(p.x, p.y);
}

// The cell whose lower-left corner is nearest to p (a point in board space).
ILocation locationAt(const pf::Vec2& p);
// The lower-left corner of a cell on screen.
pf::Vec2 cellPosition(const ILocation& location);
