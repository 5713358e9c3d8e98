#pragma once
// EaseInOut: easing wrapper, slow start and end (t^rate mirrored at the midpoint).

#include "platform/actions/ActionEase.h"

namespace pf {

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return rate_; }

private:
    float rate_ = 2;
};

}  // namespace pf
