/*
 * Fixes FadeTo's end value at 255 and leaves the stepping to it; reverse is a FadeOut of equal
 * duration.
 */
#include "platform/actions/FadeIn.h"

#include "platform/actions/FadeOut.h"
#include "platform/base/Create.h"

namespace pf {

FadeIn* FadeIn::create(float duration) {
    return pf::createWith<FadeIn>([&](FadeIn* a) { return a->initWithDuration(duration, 255); });
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

}  // namespace pf
