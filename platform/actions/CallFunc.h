#pragma once
// CallFunc: calls a function once, at the moment it is reached (the end of the time before
// it in a Sequence). The function may stop actions or remove the node.

#include <functional>

#include "platform/actions/Action.h"

namespace pf {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

private:
    std::function<void()> fn_;
};

}  // namespace pf
