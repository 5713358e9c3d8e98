#pragma once
// EaseInOut: easing wrapper, slow start and end: t^rate mirrored at the midpoint
// (PowerEase's InOut curve).

#include "platform/actions/PowerEase.h"

namespace pf {

using EaseInOut = PowerEase<PowerCurve::InOut>;

}  // namespace pf
