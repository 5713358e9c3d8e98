/*
 * Supplies the power curve and carries its rate through clone and reverse, which yields an
 * EaseOut, or null if the inner action has no interval reverse.
 */
#include "platform/actions/EaseIn.h"

#include <cmath>

#include "platform/actions/EaseOut.h"
#include "platform/base/Create.h"

namespace pf {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return pf::createWith<EaseIn>([&](EaseIn* a) {
        a->rate_ = rate;
        return a->initWithAction(action);
    });
}

EaseIn* EaseIn::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()), rate_);
}

ActionEase* EaseIn::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? EaseOut::create(r, rate_) : nullptr;
}

// With rate 2, t = 0.5 gives 0.25.
float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

}  // namespace pf
