/*
 * Runs its parts side by side against one shared clock. update() converts overall progress to
 * seconds and scales that time to each part's own duration, so shorter parts finish early while
 * longer ones go on. The started and finished flags let update() start and finish each part once
 * per run; startWithTarget() clears them for the next one.
 */
#include "platform/actions/Spawn.h"

#include <algorithm>

#include "platform/actions/RepeatForever.h"
#include "platform/base/Create.h"
#include "platform/base/Log.h"

namespace pf {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return pf::createWith<Spawn>([&](Spawn* s) { return s->initWithActions(actions); });
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        // Its duration is 0, so it would otherwise be finished on the first update.
        if (dynamic_cast<RepeatForever*>(a)) {
            log("Spawn: a part without an end is skipped (run it on its own)");
            continue;
        }
        parts_.push_back(Part{a, false, false});
        longest = std::max(longest, a->getDuration());
    }
    ActionInterval::initWithDuration(longest);
    return true;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> list;
    for (auto& p : parts_) list.push_back(static_cast<FiniteTimeAction*>(p.action->clone()));
    return createWithVector(list);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> list;
    for (auto& p : parts_) {
        auto* r = static_cast<FiniteTimeAction*>(p.action->reverse());
        if (!r) return nullptr;
        list.push_back(r);
    }
    return createWithVector(list);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (auto& p : parts_) {
        p.started = false;
        p.finished = false;
    }
}

void Spawn::stop() {
    for (auto& p : parts_)
        if (p.started && !p.finished) p.action->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = t >= 1 ? static_cast<double>(duration_) : t * static_cast<double>(duration_);
    for (size_t i = 0; i < parts_.size(); ++i) {
        Node* target = target_;
        if (!target) return;
        Part& p = parts_[i];
        if (p.finished) continue;
        if (!p.started) {
            p.action->startWithTarget(target);
            p.started = true;
        }
        double d = p.action->getDuration();
        bool ends = t >= 1 || now + TIME_EPSILON >= d;
        // For parts of 1 and 4 s, now = 2 ends the first and gives the second 2 / 4 = 0.5.
        p.action->update(ends ? 1.0f : static_cast<float>(now / d));
        // The part may have stopped this action, for example by removing the node. stop() has then
        // already stopped the part, since finished is not set until after this check.
        if (!target_) return;
        if (ends) {
            p.finished = true;
            p.action->stop();
        }
    }
}

}  // namespace pf
