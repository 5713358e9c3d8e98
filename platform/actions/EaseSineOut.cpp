/*
 * Supplies a sine curve and reverses into EaseSineIn, its mirror image, or null if the inner
 * action's reverse is null or not an interval.
 */
#include "platform/actions/EaseSineOut.h"

#include <cmath>

#include "platform/actions/EaseSineIn.h"
#include "platform/base/Create.h"

namespace pf {

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return pf::createWith<EaseSineOut>([&](EaseSineOut* a) { return a->initWithAction(action); });
}

EaseSineOut* EaseSineOut::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()));
}

ActionEase* EaseSineOut::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? EaseSineIn::create(r) : nullptr;
}

// Rises fastest at the start: t = 0.5 already gives about 0.707.
float EaseSineOut::ease(float t) const {
    return static_cast<float>(std::sin(t * M_PI / 2));
}

}  // namespace pf
