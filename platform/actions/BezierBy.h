#pragma once
// BezierBy: moves its node along a cubic Bézier curve whose points are offsets from where the
// node starts. Like MoveBy it composes with other changes of the position made meanwhile.

#include "platform/actions/Action.h"
#include "platform/actions/BezierConfig.h"

namespace pf {

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool initWithDuration(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    // The curve's offset from its start at t (0..1).
    static Vec2 pointAt(const BezierConfig& relative, float t);

protected:
    BezierConfig config_;  // relative to the start
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace pf
