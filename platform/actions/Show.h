#pragma once
// Show: makes its node visible at the moment it is reached.

#include "platform/actions/Action.h"

namespace pf {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace pf
