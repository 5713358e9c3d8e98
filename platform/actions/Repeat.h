#pragma once
// Repeat: runs an action a number of times in a row (time carried exactly from one round to
// the next). Its duration is the part's times the count.

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"

namespace pf {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned int times_ = 1;
    unsigned int done_ = 0;
    bool innerStarted_ = false;
};

}  // namespace pf
