#pragma once
// EventListenerTouchOneByOne: hears touches one at a time. `onTouchBegan` answers whether the
// listener claims the touch; only a claimed touch brings its `onTouchMoved`, `onTouchEnded` or
// `onTouchCancelled` to this listener. With swallowing on, a claimed touch is not offered to
// the listeners behind this one. Game thread only.

#include <functional>
#include <set>

#include "platform/core/Event.h"
#include "platform/core/EventListener.h"
#include "platform/core/Touch.h"

namespace pf {

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    EventListenerTouchOneByOne* clone() const override;
    // A touch listener needs onTouchBegan.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    friend class EventDispatcher;
    bool swallow_ = false;
    std::set<int> claimed_;  // ids of the touches this listener claimed
};

}  // namespace pf
