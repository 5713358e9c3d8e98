/*
 * Lays its parts on one time line and plays them in order. initWithActions() keeps the accepted
 * parts and their cumulative end times in two vectors of equal length; update() turns progress
 * into seconds and finishes every part whose end has passed before advancing the one in reach.
 * current_ and currentStarted_ carry the position between frames, and startWithTarget() resets
 * them for a new run.
 */
#include "platform/actions/Sequence.h"

#include "platform/actions/RepeatForever.h"
#include "platform/base/Create.h"
#include "platform/base/Log.h"

namespace pf {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return pf::createWith<Sequence>([&](Sequence* s) { return s->initWithActions(actions); });
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        // An endless action has a duration of 0, so without this check it would pass for a part
        // that ends at once.
        if (dynamic_cast<RepeatForever*>(a) ||
            (!dynamic_cast<ActionInterval*>(a) && !dynamic_cast<ActionInstant*>(a))) {
            log("Sequence: a part without an end (or of an unknown kind) is skipped");
            continue;
        }
        actions_.push_back(a);
        total += a->getDuration();
        // Parts of 1, 0 and 2 s give the ends 1, 1 and 3; at now = 1.5 the first two are finished
        // and the third gets (1.5 - 1) / 2 = 0.25.
        ends_.push_back(total);
    }
    ActionInterval::initWithDuration(static_cast<float>(total));
    return true;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto& a : actions_) parts.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return createWithVector(parts);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> parts;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto* r = static_cast<FiniteTimeAction*>((*it)->reverse());
        // One part without a reverse means the whole sequence has none.
        if (!r) return nullptr;
        parts.push_back(r);
    }
    return createWithVector(parts);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the part in progress needs stopping; earlier ones were stopped as they finished.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = t >= 1 ? static_cast<double>(duration_) : t * static_cast<double>(duration_);
    while (current_ < actions_.size()) {
        Node* target = target_;
        if (!target) return;
        FiniteTimeAction* part = actions_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target);
            currentStarted_ = true;
        }
        double end = ends_[current_];
        double duration = part->getDuration();
        double begin = end - duration;
        if (t >= 1 || now + TIME_EPSILON >= end) {
            part->update(1);
            if (!target_) return;  // the part stopped this sequence
            part->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        part->update(duration > 0 ? static_cast<float>((now - begin) / duration) : 1.0f);
        return;
    }
}

}  // namespace pf
