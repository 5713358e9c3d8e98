/*
 * Derives the board's origin afresh from the visible centre on each call; -308 is half the
 * 672-unit side, lowered, plus the 28-unit lift.
 */
#include "game/BoardGeometry.h"

#include "app/Utils.h"

pf::Vec2 getOriginPosition() {
    return getCenter() + pf::Vec2(-336, -308);
}

pf::Vec2 getTopRight() {
    return getOriginPosition() + pf::Vec2(672, 672);
}

ILocation locationAt(const pf::Vec2& p) {
    return ILocation(toBoardPoint(p), toBoardPoint(getOriginPosition()));
}

pf::Vec2 cellPosition(const ILocation& location) {
    return toVec2(location.toGLPosition(toBoardPoint(getOriginPosition())));
}
