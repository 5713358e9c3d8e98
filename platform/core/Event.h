#pragma once
// Event: what a listener's callback receives next to the touch or key: the kind of event, the
// node whose listener is being called, and a way to stop the event from reaching the
// listeners after this one. Created by the EventDispatcher for one dispatch; game thread.

namespace pf {

class Node;

class Event {
public:
    enum class Type { Touch, Keyboard, Mouse };

    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    // No listener after the current one receives this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

}  // namespace pf
