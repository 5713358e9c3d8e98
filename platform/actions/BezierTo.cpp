/*
 * Reuses BezierBy by turning absolute points into offsets once the node's position is known.
 * absolute_ keeps the points as given, so clone passes them on unchanged and each start derives
 * config_ afresh.
 */
#include "platform/actions/BezierTo.h"

#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return pf::createWith<BezierTo>([&](BezierTo* a) {
        a->absolute_ = config;
        return a->initWithDuration(duration, config);
    });
}

BezierTo* BezierTo::clone() const {
    return create(duration_, absolute_);
}

void BezierTo::startWithTarget(Node* target) {
    // The base call sets start_, which the subtractions below need.
    BezierBy::startWithTarget(target);
    config_.controlPoint1 = absolute_.controlPoint1 - start_;
    config_.controlPoint2 = absolute_.controlPoint2 - start_;
    config_.endPosition = absolute_.endPosition - start_;
}

void BezierTo::update(float t) {
    if (!target_) return;
    Vec2 moved = target_->getPosition() - previous_;
    // If the node was moved since the last step, the base update runs instead and keeps that
    // shift.
    if (t >= 1 && moved.isZero()) {
        target_->setPosition(absolute_.endPosition);  // exactly, without rounding of start + offset
        previous_ = absolute_.endPosition;
        return;
    }
    BezierBy::update(t);
}

}  // namespace pf
