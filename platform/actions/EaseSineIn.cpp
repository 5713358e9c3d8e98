/*
 * Supplies a cosine-based curve and reverses into EaseSineOut, its mirror image, or null if the
 * inner action's reverse is null or not an interval.
 */
#include "platform/actions/EaseSineIn.h"

#include <cmath>

#include "platform/actions/EaseSineOut.h"
#include "platform/base/Create.h"

namespace pf {

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return pf::createWith<EaseSineIn>([&](EaseSineIn* a) { return a->initWithAction(action); });
}

EaseSineIn* EaseSineIn::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()));
}

ActionEase* EaseSineIn::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? EaseSineOut::create(r) : nullptr;
}

// Runs from 0 to 1 as the angle covers a quarter turn; t = 0.5 gives about 0.293.
float EaseSineIn::ease(float t) const {
    return 1.0f - static_cast<float>(std::cos(t * M_PI / 2));
}

}  // namespace pf
