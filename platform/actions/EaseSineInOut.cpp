/*
 * Supplies a curve symmetric about its midpoint, so reverse wraps the reversed inner action in the
 * same easing, or returns null if there is none.
 */
#include "platform/actions/EaseSineInOut.h"

#include <cmath>

#include "platform/base/Create.h"

namespace pf {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    return pf::createWith<EaseSineInOut>([&](EaseSineInOut* a) { return a->initWithAction(action); });
}

EaseSineInOut* EaseSineInOut::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()));
}

ActionEase* EaseSineInOut::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? EaseSineInOut::create(r) : nullptr;
}

// The cosine falls from 1 to -1, rescaled to 0..1; t = 0.25 gives about 0.146.
float EaseSineInOut::ease(float t) const {
    return -0.5f * static_cast<float>(std::cos(M_PI * t) - 1);
}

}  // namespace pf
