/*
 * Interpolates from the rotation read at start along a signed offset. The last update sets the
 * requested angle itself, because start plus offset may differ from it by full turns.
 */
#include "platform/actions/RotateTo.h"

#include <cmath>

#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

RotateTo* RotateTo::create(float duration, float angle) {
    return pf::createWith<RotateTo>([&](RotateTo* a) { return a->initWithDuration(duration, angle); });
}

bool RotateTo::initWithDuration(float duration, float angle) {
    ActionInterval::initWithDuration(duration);
    end_ = angle;
    return true;
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // The difference is brought into -180..180: from 350 to 10 it is -340, which becomes +20.
    float d = std::fmod(end_ - start_, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    delta_ = d;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(t >= 1 ? end_ : start_ + delta_ * t);
}

}  // namespace pf
