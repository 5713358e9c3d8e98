/*
 * Keeps an action's target and clock: starting resets them, step turns elapsed time into progress
 * for update, and isDone tells the manager when to stop.
 */
#include "platform/actions/Action.h"

#include <algorithm>

namespace pf {

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    // originalTarget_ stays set, because ActionManager looks up the action's entry by it.
    target_ = nullptr;
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0;
    firstStep_ = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstStep_ = true;
}

bool ActionInterval::isDone() const {
    // firstStep_ makes a zero-duration action take one step before it counts as done.
    return !firstStep_ && elapsed_ + TIME_EPSILON >= duration_;
}

void ActionInterval::step(float dt) {
    firstStep_ = false;
    elapsed_ += dt;
    // The final step gives exactly 1 despite overrun: with duration 1 and dt 0.4, t is 0.4, 0.8,
    // then 1.
    float t = 1;
    if (duration_ > 0 && elapsed_ + TIME_EPSILON < duration_)
        t = static_cast<float>(std::max(0.0, elapsed_ / duration_));
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace pf
