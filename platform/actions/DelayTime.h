#pragma once
// DelayTime: does nothing for a duration (a pause inside a Sequence).

#include "platform/actions/Action.h"

namespace pf {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace pf
