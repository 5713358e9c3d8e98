#pragma once
// EaseSineIn: easing wrapper, quarter sine, slow start.

#include "platform/actions/ActionEase.h"

namespace pf {

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    EaseSineIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;
};

}  // namespace pf
