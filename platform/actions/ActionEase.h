#pragma once
// ActionEase: the base of easing wrappers. It runs an inner action over the same duration but
// feeds it progress through a curve f(t) with f(0) = 0 and f(1) = 1, so the inner action still
// ends exactly where it would. Subclasses give the curve (`ease`).

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"

namespace pf {

class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

    // The curve.
    virtual float ease(float t) const = 0;

protected:
    RefPtr<ActionInterval> inner_;
};

}  // namespace pf
