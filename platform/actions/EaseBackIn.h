#pragma once
// EaseBackIn: easing wrapper, pulls back a little before moving (overshoot 1.70158).

#include "platform/actions/ActionEase.h"

namespace pf {

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace pf
