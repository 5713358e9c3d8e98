/*
 * Fixes FadeTo's end value at 0; reverse fades to 255, whatever opacity the node had before this
 * fade.
 */
#include "platform/actions/FadeOut.h"

#include "platform/actions/FadeIn.h"
#include "platform/base/Create.h"

namespace pf {

FadeOut* FadeOut::create(float duration) {
    return pf::createWith<FadeOut>([&](FadeOut* a) { return a->initWithDuration(duration, 0); });
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}
FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace pf
