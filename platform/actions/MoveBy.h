#pragma once
// MoveBy: moves its node by an offset over a duration. It moves relative to where the node
// is each frame, so changes made to the position meanwhile (another action, a drag) add up:
// running a move by d twice ends exactly 2·d away.

#include "platform/actions/Action.h"
#include "platform/base/Vec2.h"

namespace pf {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool initWithDuration(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace pf
