/*
 * Creates autoreleased mouse-wheel listeners; a clone copies the callback and enabled flag but
 * starts unregistered.
 */
#include "platform/core/EventListenerMouse.h"

namespace pf {

EventListenerMouse* EventListenerMouse::create() {
    auto* l = new EventListenerMouse();
    l->autorelease();
    return l;
}

EventListenerMouse* EventListenerMouse::clone() const {
    auto* l = create();
    l->onMouseScroll = onMouseScroll;
    l->setEnabled(isEnabled());
    return l;
}

}  // namespace pf
