#pragma once
// RotateBy: turns its node by an angle (degrees, clockwise) over a duration.

#include "platform/actions/Action.h"

namespace pf {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool initWithDuration(float duration, float deltaAngle);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float delta_ = 0;
    float start_ = 0;
};

}  // namespace pf
