#pragma once
// RepeatForever: runs an action again and again until stopped; the time left over when one
// round ends goes into the next round in the same frame. It never finishes by itself.

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"

namespace pf {

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool initWithAction(ActionInterval* action);

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace pf
