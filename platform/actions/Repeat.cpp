/*
 * Plays one inner action several times by mapping overall progress to seconds and comparing that
 * with the end of each round. update() starts, finishes and stops the inner action round by round,
 * while done_ and innerStarted_ keep the position between frames; startWithTarget() resets them
 * for a new run.
 */
#include "platform/actions/Repeat.h"

#include "platform/base/Create.h"

namespace pf {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return pf::createWith<Repeat>([&](Repeat* r) { return r->initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    inner_ = action;
    times_ = times;
    ActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

Repeat* Repeat::clone() const {
    return create(static_cast<FiniteTimeAction*>(inner_->clone()), times_);
}

Repeat* Repeat::reverse() const {
    auto* r = static_cast<FiniteTimeAction*>(inner_->reverse());
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double d = inner_->getDuration();
    double now = t >= 1 ? d * times_ : t * static_cast<double>(duration_);
    while (done_ < times_) {
        Node* target = target_;
        if (!target) return;
        if (!innerStarted_) {
            inner_->startWithTarget(target);
            innerStarted_ = true;
        }
        // With a 2 s action repeated 3 times, now = 5 finishes the rounds ending at 2 and 4, then
        // updates the third with (5 - 4) / 2 = 0.5.
        double roundEnd = d * (done_ + 1);
        if (t >= 1 || now + TIME_EPSILON >= roundEnd) {
            inner_->update(1);
            // Finishing a round may have stopped this action, and stop() has then already stopped
            // the inner one.
            if (!target_) return;
            inner_->stop();
            innerStarted_ = false;
            ++done_;
            continue;
        }
        inner_->update(d > 0 ? static_cast<float>((now - d * done_) / d) : 1.0f);
        return;
    }
}

}  // namespace pf
