#pragma once
// EventListener: the base of touch, keyboard and mouse-wheel listeners. A listener is registered with the
// EventDispatcher either for a node (scene-graph priority: called while the node is running,
// front-most node first) or with a fixed priority. The dispatcher retains it while registered.
// A listener belongs to one registration at a time; `clone()` makes another with the same
// callbacks. Game thread only.

#include "platform/base/Ref.h"

namespace pf {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Mouse };

    Type getType() const { return type_; }
    virtual EventListener* clone() const = 0;
    // Whether the listener has the callbacks its kind needs.
    virtual bool checkAvailable() const = 0;

    // A disabled listener is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node it is registered for (null for fixed priority or not registered).
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long serial_ = 0;
};

}  // namespace pf
