/*
 * Supplies the inverse function of EaseIn's curve at the same rate, and reverses into EaseIn, or
 * null if the inner action has no interval reverse.
 */
#include "platform/actions/EaseOut.h"

#include <cmath>

#include "platform/actions/EaseIn.h"
#include "platform/base/Create.h"

namespace pf {

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return pf::createWith<EaseOut>([&](EaseOut* a) {
        a->rate_ = rate;
        return a->initWithAction(action);
    });
}

EaseOut* EaseOut::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}

ActionEase* EaseOut::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? EaseIn::create(r, rate_) : nullptr;
}

// With rate 2, t = 0.25 already gives 0.5.
float EaseOut::ease(float t) const {
    return std::pow(t, 1 / rate_);
}

}  // namespace pf
