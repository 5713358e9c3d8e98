#include "platform/actions/RepeatForever.h"

#include "platform/base/Create.h"

namespace pf {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return pf::createWith<RepeatForever>([&](RepeatForever* r) { return r->initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    ActionInterval::initWithDuration(0);
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(static_cast<ActionInterval*>(inner_->clone()));
}

RepeatForever* RepeatForever::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    if (!target) return;
    inner_->step(dt);
    // A round that ended hands its overrun to the next one; rounds of zero length run once per
    // frame so that the loop always ends.
    for (int rounds = 0; target_ && inner_->isDone() && rounds < 1000; ++rounds) {
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target);
        if (inner_->getDuration() <= 0) break;
        inner_->step(static_cast<float>(over > 0 ? over : 0));
    }
}

}  // namespace pf
