#pragma once
// BezierConfig: a cubic Bézier curve's two control points and end point (relative to the
// start for BezierBy, absolute for BezierTo). A plain value.

#include "platform/base/Vec2.h"

namespace pf {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

}  // namespace pf
