#pragma once
// EaseIn: easing wrapper, slow start: t^rate (PowerEase's In curve).

#include "platform/actions/PowerEase.h"

namespace pf {

using EaseIn = PowerEase<PowerCurve::In>;

}  // namespace pf
