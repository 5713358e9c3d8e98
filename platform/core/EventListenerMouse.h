#pragma once
// EventListenerMouse: hears the mouse wheel (and a touchpad's two-finger scroll). Called
// front-most node first like keys, whatever the pointer is over (a listener that cares checks
// the location itself); a listener can stop the event from going further. Game thread only.
//
// onMouseScroll(dx, dy, location, event): dx > 0 scrolls right, dy > 0 scrolls up (away from
// the user, the wheel's forward turn), in wheel notches (fractions on precise devices);
// location is where the pointer is, in design units.

#include <functional>

#include "platform/base/Vec2.h"
#include "platform/core/Event.h"
#include "platform/core/EventListener.h"

namespace pf {

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();

    std::function<void(float dx, float dy, const Vec2& location, Event*)> onMouseScroll;

    EventListenerMouse* clone() const override;
    bool checkAvailable() const override { return static_cast<bool>(onMouseScroll); }

private:
    EventListenerMouse() : EventListener(Type::Mouse) {}
};

}  // namespace pf
