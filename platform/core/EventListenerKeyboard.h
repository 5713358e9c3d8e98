#pragma once
// EventListenerKeyboard: hears key presses and releases (the back key among them). Called
// front-most node first like touches; a listener can stop the event from going further.
// Game thread only.

#include <functional>

#include "platform/core/Event.h"
#include "platform/core/EventListener.h"
#include "platform/core/KeyCode.h"

namespace pf {

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    EventListenerKeyboard* clone() const override;
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

}  // namespace pf
