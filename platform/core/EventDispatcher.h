#pragma once
// EventDispatcher: delivers touches and keys to the registered listeners.
//
// Order: listeners with a negative fixed priority (lowest first), then listeners registered
// for nodes, front-most node first (the reverse of drawing order; several listeners of one
// node in the order they were added), then positive fixed priorities. A node's listener is
// called only while the node is running inside the running scene; for touches the node and
// all its ancestors must also be visible. During a scene transition nothing is dispatched.
//
// Keys and the mouse wheel go to every listener of their kind in that order until one stops
// propagation. The dispatcher remembers which keys are held (pressed and not yet released,
// counted even while nothing is dispatched), so a listener can ask for Shift or Ctrl.
//
// Touches: began goes down the order until a listener claims the touch and swallows it (or
// stops propagation); moved/ended/cancelled go only to the listeners that claimed it (a
// swallowing claimer stops it there too).
//
// Listeners and nodes may be added or removed from inside a callback: a removed listener is
// not called again, a new one first hears the next event. The node of the listener being
// called is retained during the call. Views feed input through the dispatch functions below;
// locations are in design units. Game thread only.

#include <map>
#include <set>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/base/Vec2.h"
#include "platform/core/KeyCode.h"
#include "platform/core/Touch.h"

namespace pf {

class EventListener;
class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Registers listener for node. A listener that is already registered, or lacks its
    // callbacks, is refused with a log line.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // fixedPriority must not be 0 (0 is the scene graph's place in the order).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void removeEventListener(EventListener* listener);
    // Every listener registered for target (and, with recursive, for its descendants).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();
    size_t getListenerCount() const;
    bool hasListenersForTarget(const Node* target) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Input entry points (the view calls them while polling).
    void dispatchTouchBegan(int id, const Vec2& location);
    void dispatchTouchMoved(int id, const Vec2& location);
    void dispatchTouchEnded(int id, const Vec2& location);
    void dispatchTouchCancelled(int id, const Vec2& location);
    void dispatchKeyEvent(KeyCode key, bool pressed);
    // The key has been pressed and not yet released.
    bool isKeyDown(KeyCode key) const { return keysDown_.count(key) != 0; }
    // A turn of the mouse wheel (EventListenerMouse) with the pointer at location.
    void dispatchMouseScroll(float dx, float dy, const Vec2& location);
    // The touches that began and have not ended or been cancelled yet (fingers still down),
    // by id, at their latest location.
    std::map<int, Vec2> getTouchesInProgress() const;

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void dispatchTouch(Phase phase, int id, const Vec2& location);
    std::vector<RefPtr<EventListener>> orderedListeners(int type, bool touches) const;
    bool canDeliver() const;

    std::vector<RefPtr<EventListener>> listeners_;
    std::map<int, RefPtr<Touch>> touches_;
    std::set<KeyCode> keysDown_;
    unsigned long nextSerial_ = 0;
    bool enabled_ = true;
};

}  // namespace pf
