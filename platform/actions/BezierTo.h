#pragma once
// BezierTo: moves its node along a cubic Bézier curve from where it starts through absolute
// control points to an absolute end point, ending exactly there (unless something else moved
// the node meanwhile, which shifts the curve by as much).

#include "platform/actions/BezierBy.h"

namespace pf {

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    BezierTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig absolute_;
};

}  // namespace pf
