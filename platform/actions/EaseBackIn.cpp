/*
 * Supplies a curve that dips below zero first, and reverses into EaseBackOut around the reversed
 * inner action, or null if that has no interval reverse.
 */
#include "platform/actions/EaseBackIn.h"

#include <cmath>

#include "platform/actions/EaseBackOut.h"
#include "platform/base/Create.h"

namespace pf {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return pf::createWith<EaseBackIn>([&](EaseBackIn* a) { return a->initWithAction(action); });
}

EaseBackIn* EaseBackIn::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()));
}

ActionEase* EaseBackIn::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? EaseBackOut::create(r) : nullptr;
}

// Negative until t is about 0.63: t = 0.5 gives about -0.088.
float EaseBackIn::ease(float t) const {
    const float s = 1.70158f;
    return t * t * ((s + 1) * t - s);
}

}  // namespace pf
