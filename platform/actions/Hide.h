#pragma once
// Hide: makes its node invisible at the moment it is reached.

#include "platform/actions/Action.h"

namespace pf {

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace pf
