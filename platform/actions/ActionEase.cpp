/*
 * Passes start, stop and progress on to an inner action, bending only the progress on its way.
 */
#include "platform/actions/ActionEase.h"

namespace pf {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // From 1 on the curve is skipped, so rounding in ease cannot leave the inner action short of
    // its end.
    inner_->update(t >= 1 ? 1.0f : ease(t));
}

}  // namespace pf
