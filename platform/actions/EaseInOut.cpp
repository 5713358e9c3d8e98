/*
 * Joins two power curves at the midpoint; as the halves mirror each other, reverse keeps this same
 * easing and rate and only reverses the inner action.
 */
#include "platform/actions/EaseInOut.h"

#include <cmath>

#include "platform/base/Create.h"

namespace pf {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return pf::createWith<EaseInOut>([&](EaseInOut* a) {
        a->rate_ = rate;
        return a->initWithAction(action);
    });
}

EaseInOut* EaseInOut::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}

ActionEase* EaseInOut::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? EaseInOut::create(r, rate_) : nullptr;
}

// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1.0f - 0.5f * std::pow(2 - t, rate_);
}

}  // namespace pf
