#pragma once
// RotateTo: turns its node to an angle (degrees, clockwise) the short way round over a
// duration, ending exactly on the angle given.

#include "platform/actions/Action.h"

namespace pf {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool initWithDuration(float duration, float angle);

    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0;
    float start_ = 0;
    float delta_ = 0;
};

}  // namespace pf
