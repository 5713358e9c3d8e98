/*
 * Waits by letting its duration pass without overriding update; reverse equals clone because a
 * wait has no direction.
 */
#include "platform/actions/DelayTime.h"

#include "platform/base/Create.h"

namespace pf {

DelayTime* DelayTime::create(float duration) {
    return pf::createWith<DelayTime>([&](DelayTime* a) { return a->initWithDuration(duration); });
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}
DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace pf
