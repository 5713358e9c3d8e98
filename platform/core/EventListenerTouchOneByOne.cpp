/*
 * Creates autoreleased touch listeners; a clone copies the four callbacks, the swallow setting and
 * the enabled flag, but neither the registration nor the ids of claimed touches.
 */
#include "platform/core/EventListenerTouchOneByOne.h"

namespace pf {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->swallow_ = swallow_;
    l->setEnabled(isEnabled());
    return l;
}

}  // namespace pf
