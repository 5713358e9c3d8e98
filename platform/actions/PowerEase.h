#pragma once
// PowerEase: the easing wrappers whose curve is a power of t with a rate (default 2), one
// template for the three shapes of that curve:
//
//   PowerCurve::In     t^rate, slow start                           (EaseIn)
//   PowerCurve::Out    t^(1/rate), slow end                         (EaseOut)
//   PowerCurve::InOut  t^rate mirrored at the midpoint, slow both  (EaseInOut)
//
// The reverse wraps the reversed inner action with the same rate, In and Out swapped.
// EaseIn, EaseOut and EaseInOut name the three; only they are instantiated.

#include "platform/actions/ActionEase.h"

namespace pf {

enum class PowerCurve { In, Out, InOut };

template <PowerCurve Curve>
class PowerEase : public ActionEase {
public:
    // Null for a null action.
    static PowerEase* create(ActionInterval* action, float rate);
    PowerEase* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
    float getRate() const { return rate_; }

private:
    float rate_ = 2;
};

extern template class PowerEase<PowerCurve::In>;
extern template class PowerEase<PowerCurve::Out>;
extern template class PowerEase<PowerCurve::InOut>;

}  // namespace pf
