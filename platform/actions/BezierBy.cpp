/*
 * Evaluates the curve as an offset and adds it to a start point that follows outside moves.
 * startWithTarget records the position, and each update compares the node with previous_, so both
 * must run in that order.
 */
#include "platform/actions/BezierBy.h"

#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return pf::createWith<BezierBy>([&](BezierBy* a) { return a->initWithDuration(duration, config); });
}

bool BezierBy::initWithDuration(float duration, const BezierConfig& config) {
    ActionInterval::initWithDuration(duration);
    config_ = config;
    return true;
}

BezierBy* BezierBy::clone() const {
    return create(duration_, config_);
}

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, expressed from its end.
    BezierConfig r;
    // Measured from the old end, the control points swap roles: with the end at (10, 0), a first
    // point (2, 5) becomes the second point (-8, 5).
    r.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    r.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    r.endPosition = -config_.endPosition;
    return create(duration_, r);
}

Vec2 BezierBy::pointAt(const BezierConfig& c, float t) {
    if (t >= 1) return c.endPosition;
    float u = 1 - t;
    // The start point is the zero offset, so its weight is left out; t = 0.5 gives 0.375, 0.375
    // and 0.125.
    float b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return c.controlPoint1 * b1 + c.controlPoint2 * b2 + c.endPosition * b3;
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (!target_) return;
    start_ += target_->getPosition() - previous_;
    Vec2 p = start_ + pointAt(config_, t);
    target_->setPosition(p);
    previous_ = p;
}

}  // namespace pf
