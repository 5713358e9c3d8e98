/*
 * Turns the target by a fixed angle relative to the rotation read at start. Each update computes
 * from start_ instead of adding a step, so rounding does not build up over frames, and a restarted
 * action begins from the target's rotation at that time.
 */
#include "platform/actions/RotateBy.h"

#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return pf::createWith<RotateBy>([&](RotateBy* a) { return a->initWithDuration(duration, deltaAngle); });
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    ActionInterval::initWithDuration(duration);
    delta_ = deltaAngle;
    return true;
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}
RotateBy* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(t >= 1 ? start_ + delta_ : start_ + delta_ * t);
}

}  // namespace pf
