#pragma once
// FadeTo: changes its node's opacity to a value (0..255) over a duration.

#include <cstdint>

#include "platform/actions/Action.h"

namespace pf {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool initWithDuration(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

}  // namespace pf
