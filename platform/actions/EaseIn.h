#pragma once
// EaseIn: easing wrapper, slow start: t^rate.

#include "platform/actions/ActionEase.h"

namespace pf {

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return rate_; }

private:
    float rate_ = 2;
};

}  // namespace pf
