/*
 * Shapes an inner action's progress with a power curve chosen at compile time. clone() and
 * reverse() both go back through create(), which carries the rate over to a new inner action.
 */
#include "platform/actions/PowerEase.h"

#include <cmath>

#include "platform/base/Create.h"

namespace pf {

namespace {

constexpr PowerCurve reversed(PowerCurve c) {
    return c == PowerCurve::In ? PowerCurve::Out : c == PowerCurve::Out ? PowerCurve::In : PowerCurve::InOut;
}

}  // namespace

template <PowerCurve Curve>
PowerEase<Curve>* PowerEase<Curve>::create(ActionInterval* action, float rate) {
    return pf::createWith<PowerEase>([&](PowerEase* a) {
        a->rate_ = rate;
        return a->initWithAction(action);
    });
}

template <PowerCurve Curve>
PowerEase<Curve>* PowerEase<Curve>::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}

template <PowerCurve Curve>
ActionEase* PowerEase<Curve>::reverse() const {
    // A null reverse, or one that is not an interval action, ends up as null here.
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? PowerEase<reversed(Curve)>::create(r, rate_) : nullptr;
}

template <PowerCurve Curve>
float PowerEase<Curve>::ease(float t) const {
    switch (Curve) {
        case PowerCurve::In:
            return std::pow(t, rate_);
        case PowerCurve::Out:
            return std::pow(t, 1 / rate_);
        case PowerCurve::InOut:
            // Each half is rescaled to 0..1: with rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125 and t
            // = 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
            t *= 2;
            if (t < 1) return 0.5f * std::pow(t, rate_);
            return 1.0f - 0.5f * std::pow(2 - t, rate_);
    }
    return t;
}

// The template bodies live in this file, so a new curve needs a line here as well as in the
// header.
template class PowerEase<PowerCurve::In>;
template class PowerEase<PowerCurve::Out>;
template class PowerEase<PowerCurve::InOut>;

}  // namespace pf
