#pragma once
// MoveTo: moves its node in a straight line from where it is at the start to a position,
// ending exactly there.

#include "platform/actions/Action.h"
#include "platform/base/Vec2.h"

namespace pf {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position);

    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 end_;
    Vec2 start_;
};

}  // namespace pf
