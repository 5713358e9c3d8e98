#pragma once
// EaseSineInOut: easing wrapper, half sine, slow start and end.

#include "platform/actions/ActionEase.h"

namespace pf {

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    EaseSineInOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace pf
