/*
 * Interpolates between the position read at start and a fixed end. Unlike MoveBy, each update
 * overwrites the position, so moves made by others meanwhile are lost.
 */
#include "platform/actions/MoveTo.h"

#include "platform/actions/ActionUtil.h"
#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return pf::createWith<MoveTo>([&](MoveTo* a) { return a->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    ActionInterval::initWithDuration(duration);
    end_ = position;
    return true;
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // At t >= 1 lerp returns end_ itself, so no rounding error remains.
    if (target_) target_->setPosition(action_util::lerp(start_, end_, t));
}

}  // namespace pf
