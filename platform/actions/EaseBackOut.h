#pragma once
// EaseBackOut: easing wrapper, overshoots the end a little and settles back (overshoot 1.70158).

#include "platform/actions/ActionEase.h"

namespace pf {

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace pf
