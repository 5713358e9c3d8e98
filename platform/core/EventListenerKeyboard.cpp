/*
 * Creates autoreleased keyboard listeners and clones them; a clone takes both callbacks and the
 * enabled flag but starts out unregistered.
 */
#include "platform/core/EventListenerKeyboard.h"

namespace pf {

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* l = new EventListenerKeyboard();
    l->autorelease();
    return l;
}

EventListenerKeyboard* EventListenerKeyboard::clone() const {
    auto* l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    l->setEnabled(isEnabled());
    return l;
}

}  // namespace pf
