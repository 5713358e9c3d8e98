/*
 * Turns factors into absolute end scales when started, then lets the base class interpolate. The
 * factors are stored apart from the end values because each start recomputes those from the
 * target's current scale.
 */
#include "platform/actions/ScaleBy.h"

#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return pf::createWith<ScaleBy>([&](ScaleBy* a) {
        a->byX_ = scaleX;
        a->byY_ = scaleY;
        return a->initWithDuration(duration, scaleX, scaleY);
    });
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}

ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no reciprocal, so there is no reverse.
    if (byX_ == 0 || byY_ == 0) return nullptr;
    return create(duration_, 1 / byX_, 1 / byY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // Must come first: it reads the start scales used below.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

}  // namespace pf
