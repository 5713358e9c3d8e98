#pragma once
// EaseOut: easing wrapper, slow end: t^(1/rate) (PowerEase's Out curve).

#include "platform/actions/PowerEase.h"

namespace pf {

using EaseOut = PowerEase<PowerCurve::Out>;

}  // namespace pf
