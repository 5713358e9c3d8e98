/*
 * Drives x and y scale separately from the values read at start to the stored end values. The
 * target's scale is read only in startWithTarget(), so an action can be started again from another
 * scale, and a subclass may replace the end values after that call, before the first update().
 */
#include "platform/actions/ScaleTo.h"

#include "platform/actions/ActionUtil.h"
#include "platform/base/Create.h"
#include "platform/scene/Node.h"

namespace pf {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return pf::createWith<ScaleTo>([&](ScaleTo* a) { return a->initWithDuration(duration, scaleX, scaleY); });
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(action_util::lerp(startX_, endX_, t));
    target_->setScaleY(action_util::lerp(startY_, endY_, t));
}

}  // namespace pf
