#include "platform/actions/FadeIn.h"

#include "platform/actions/ActionUtil.h"
#include "platform/actions/FadeOut.h"

namespace pf {

FadeIn* FadeIn::create(float duration) {
    return action_util::make<FadeIn>([&](FadeIn* a) { return a->initWithDuration(duration, 255); });
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

}  // namespace pf
