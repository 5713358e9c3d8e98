#pragma once
// Sequence: runs actions one after another. Its duration is the sum of theirs. Time is carried
// exactly from one to the next: the frame in which an action ends also advances the next one
// by the rest of that frame, and instant actions (calls, show/hide, remove) happen in the frame
// where the time before them has elapsed. If a part stops the sequence (e.g. removes the node),
// the parts after it do not run.
//
// `Sequence::create(a, b, c)` or, in the older style, `Sequence::create(a, b, c, nullptr)`;
// null entries are skipped. Parts must have a finite duration (no RepeatForever inside).

#include <vector>

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"

namespace pf {

class Sequence : public ActionInterval {
public:
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // cumulative end time of each part
    size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace pf
