/*
 * Interpolates opacity in floating point from the value read at start to the requested one, so the
 * same action can begin from any opacity.
 */
#include "platform/actions/FadeTo.h"

#include <cmath>

#include "platform/actions/ActionUtil.h"
#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return pf::createWith<FadeTo>([&](FadeTo* a) { return a->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    to_ = opacity;
    return true;
}

FadeTo* FadeTo::clone() const {
    return create(duration_, to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = action_util::lerp(static_cast<float>(from_), static_cast<float>(to_), t);
    // Rounds to the nearest step instead of truncating: halfway from 255 to 0 is 127.5, set as
    // 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

}  // namespace pf
