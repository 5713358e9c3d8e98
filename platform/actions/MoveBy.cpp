/*
 * Adds a growing share of delta_ to a start point that is corrected on each update.
 * startWithTarget must run first, since update measures outside moves against previous_.
 */
#include "platform/actions/MoveBy.h"

#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return pf::createWith<MoveBy>([&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    return true;
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}
MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last frame shifts our start as well.
    start_ += target_->getPosition() - previous_;
    // For a delta of 10 from 0, a push of 3 after the halfway step moves the start to 3, so the
    // move ends at 13.
    Vec2 p = t >= 1 ? start_ + delta_ : start_ + delta_ * t;
    target_->setPosition(p);
    previous_ = p;
}

}  // namespace pf
