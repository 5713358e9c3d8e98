/*
 * Supplies EaseBackIn's curve turned end for end, and reverses into EaseBackIn around the reversed
 * inner action, or null if that has no interval reverse.
 */
#include "platform/actions/EaseBackOut.h"

#include <cmath>

#include "platform/actions/EaseBackIn.h"
#include "platform/base/Create.h"

namespace pf {

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return pf::createWith<EaseBackOut>([&](EaseBackOut* a) { return a->initWithAction(action); });
}

EaseBackOut* EaseBackOut::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()));
}

ActionEase* EaseBackOut::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? EaseBackIn::create(r) : nullptr;
}

// Shifting t to -1..0 makes the curve pass 1 before ending there: t = 0.5 gives about 1.088.
float EaseBackOut::ease(float t) const {
    const float s = 1.70158f;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

}  // namespace pf
