#pragma once
// EaseOut: easing wrapper, slow end: t^(1/rate).

#include "platform/actions/ActionEase.h"

namespace pf {

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return rate_; }

private:
    float rate_ = 2;
};

}  // namespace pf
