#include "platform/actions/DelayTime.h"

#include "platform/actions/ActionUtil.h"

namespace pf {

DelayTime* DelayTime::create(float duration) {
    return action_util::make<DelayTime>([&](DelayTime* a) { return a->initWithDuration(duration); });
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}
DelayTime* DelayTime::reverse() const {
    return create(duration_);
}

}  // namespace pf
