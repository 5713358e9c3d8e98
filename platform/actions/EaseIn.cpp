#include "platform/actions/EaseIn.h"

#include <cmath>

#include "platform/actions/ActionUtil.h"
#include "platform/actions/EaseOut.h"

namespace pf {

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return action_util::make<EaseIn>([&](EaseIn* a) {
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

float EaseIn::ease(float t) const {
    return std::pow(t, rate_);
}

}  // namespace pf
