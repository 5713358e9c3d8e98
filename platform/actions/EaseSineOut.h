#pragma once
// EaseSineOut: easing wrapper, quarter sine, slow end.

#include "platform/actions/ActionEase.h"

namespace pf {

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    EaseSineOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace pf
