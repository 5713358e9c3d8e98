/*
 * Turns raw touch, key and wheel input into listener callbacks. Registrations sit in one flat
 * list, and for each event it delivers orderedListeners builds a fresh, reference-holding snapshot
 * in calling order, so callbacks may add or remove listeners while the loop runs. A touch has
 * state between events: touches_ keeps its Touch object from began to ended or cancelled, and a
 * listener's claimed_ set records which ids it accepted, which decides who hears the rest. Held
 * keys are tracked in keysDown_ whether or not the key event is delivered.
 */
#include "platform/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/Event.h"
#include "platform/core/EventListener.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerMouse.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/TransitionScene.h"
#include "platform/scene/Scene.h"

namespace pf {

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: null listener or node ignored");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: listener already registered (use clone() for another node)");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener without its callbacks ignored");
        return;
    }
    listener->registered_ = true;
    // A set node_ is what sorts the listener into the scene graph group; the serial, which grows
    // with each registration, settles the order among listeners of one node.
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    listener->serial_ = nextSerial_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for the scene graph (ignored)");
        return;
    }
    if (listener->registered_) {
        log("EventDispatcher: listener already registered (ignored)");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener without its callbacks ignored");
        return;
    }
    listener->registered_ = true;
    // A null node_ is how orderedListeners tells these from node listeners; such a listener needs
    // no running scene to be called.
    listener->node_ = nullptr;
    listener->fixedPriority_ = fixedPriority;
    listener->serial_ = nextSerial_++;
    listeners_.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    // Erasing may drop the last reference, so this one holds the listener while its fields are
    // reset. Clearing registered_ makes a dispatch already under way skip it, and clearing
    // claimed_ stops a later registration from inheriting old touches.
    RefPtr<EventListener> keep(listener);
    listeners_.erase(it);
    listener->registered_ = false;
    listener->node_ = nullptr;
    if (listener->getType() == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimed_.clear();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // Matches are collected first because removeEventListener erases from listeners_, which would
    // invalidate a loop over it.
    std::vector<RefPtr<EventListener>> doomed;
    for (auto& l : listeners_)
        if (l->node_ == target) doomed.push_back(l);
    for (auto& l : doomed) removeEventListener(l.get());
    if (recursive)
        for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> all(listeners_);
    for (auto& l : all) removeEventListener(l.get());
    // With the touches forgotten, moves and ends of fingers already down are ignored until those
    // ids begin again. Held keys stay recorded.
    touches_.clear();
}

size_t EventDispatcher::getListenerCount() const {
    return listeners_.size();
}

std::map<int, Vec2> EventDispatcher::getTouchesInProgress() const {
    std::map<int, Vec2> out;
    for (const auto& [id, touch] : touches_) out[id] = touch->getLocation();
    return out;
}

bool EventDispatcher::hasListenersForTarget(const Node* target) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const RefPtr<EventListener>& l) { return l->node_ == target; });
}

bool EventDispatcher::canDeliver() const {
    if (!enabled_) return false;
    // With no running scene the cast gives null and delivery is allowed; only fixed-priority
    // listeners can then be reached.
    return dynamic_cast<TransitionScene*>(Director::getInstance()->getRunningScene()) == nullptr;
}

namespace {
// Numbers the nodes of the running scene in drawing order (children with z < 0, the node,
// then the other children). With `visibleOnly`, invisible subtrees are left out.
void number(const Node* node, bool visibleOnly, int& counter, std::unordered_map<const Node*, int>& order) {
    if (visibleOnly && !node->isVisible()) return;
    const auto& children = node->getChildren();
    // Relies on the children being sorted by z order, since the first loop stops at the first
    // child that is not negative. For a node P with child A at -1 and child B at 0, A gets 0, P
    // gets 1 and B gets 2, so listeners are called for B, P, A.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        number(children[i], visibleOnly, counter, order);
    order[node] = counter++;
    for (; i < children.size(); ++i) number(children[i], visibleOnly, counter, order);
}
}  // namespace

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(int type, bool visibleOnly) const {
    std::vector<EventListener*> negative, graph, positive;
    for (auto& l : listeners_) {
        if (static_cast<int>(l->getType()) != type) continue;
        if (l->node_)
            graph.push_back(l.get());
        else if (l->fixedPriority_ < 0)
            negative.push_back(l.get());
        else
            positive.push_back(l.get());
    }
    // Lower numbers go first within both fixed groups: priorities -5, -1, 2 and 7 run in that
    // order, with the node listeners between -1 and 2. Equal priorities keep registration order.
    auto byPriority = [](EventListener* a, EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                      : a->serial_ < b->serial_;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);

    std::vector<std::pair<int, EventListener*>> placed;
    if (!graph.empty()) {
        std::unordered_map<const Node*, int> order;
        int counter = 0;
        Scene* running = Director::getInstance()->getRunningScene();
        // Began, keys and the wheel are stopped by canDeliver during a transition, but the later
        // phases of a touch do get here. The outgoing scene is numbered first, so the incoming one
        // counts as in front.
        if (auto* t = dynamic_cast<TransitionScene*>(running)) {
            if (t->getOutScene()) number(t->getOutScene(), visibleOnly, counter, order);
            if (t->getInScene()) number(t->getInScene(), visibleOnly, counter, order);
        } else if (running) {
            number(running, visibleOnly, counter, order);
        }
        for (EventListener* l : graph) {
            // A node outside the running scene has no number, so its listener is left out of this
            // event; the same goes for nodes in hidden subtrees when visibleOnly is set.
            auto it = order.find(l->node_);
            if (it != order.end()) placed.emplace_back(it->second, l);
        }
        // Front-most first; several listeners of one node in the order they were added.
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second->serial_ < b.second->serial_;
        });
    }
    std::vector<RefPtr<EventListener>> out;
    out.reserve(negative.size() + placed.size() + positive.size());
    for (auto* l : negative) out.emplace_back(l);
    for (auto& p : placed) out.emplace_back(p.second);
    for (auto* l : positive) out.emplace_back(l);
    return out;
}

void EventDispatcher::dispatchTouchBegan(int id, const Vec2& location) {
    dispatchTouch(Phase::Began, id, location);
}
void EventDispatcher::dispatchTouchMoved(int id, const Vec2& location) {
    dispatchTouch(Phase::Moved, id, location);
}
void EventDispatcher::dispatchTouchEnded(int id, const Vec2& location) {
    dispatchTouch(Phase::Ended, id, location);
}
void EventDispatcher::dispatchTouchCancelled(int id, const Vec2& location) {
    dispatchTouch(Phase::Cancelled, id, location);
}

void EventDispatcher::dispatchTouch(Phase phase, int id, const Vec2& location) {
    RefPtr<Touch> touch;
    if (phase == Phase::Began) {
        // A touch that never ended is forgotten by whoever claimed it.
        for (auto& l : listeners_)
            if (l->getType() == EventListener::Type::TouchOneByOne)
                static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_.erase(id);
        Touch* raw = new Touch(id, location);
        touch = raw;
        raw->release();
        touches_[id] = touch;
        // The touch is recorded before this check, so getTouchesInProgress reports a finger that
        // went down during a transition. Nobody claims such a touch, so its later phases reach no
        // listener.
        if (!canDeliver()) return;
    } else {
        auto it = touches_.find(id);
        if (it == touches_.end()) return;  // never began (or began before a reset)
        touch = it->second;
        touch->moveTo(location);
        if (phase != Phase::Moved) touches_.erase(it);
        // Tests enabled_ alone, not canDeliver, so a listener that claimed a touch before a
        // transition can still hear it move and end. A claim left behind by this return is dropped
        // when the same id begins again.
        if (!enabled_) return;
    }

    Event event(Event::Type::Touch);
    // Visibility counts only at began: a node hidden after claiming a touch still receives its
    // moves and its end.
    auto listeners =
        orderedListeners(static_cast<int>(EventListener::Type::TouchOneByOne), phase == Phase::Began);
    for (auto& l : listeners) {
        if (!l->registered_ || !l->enabled_) continue;
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
        RefPtr<Node> node = l->node_;
        if (node && !node->isRunning()) continue;
        event.setCurrentTarget(node.get());
        if (phase == Phase::Began) {
            bool claimed = tl->onTouchBegan && tl->onTouchBegan(touch.get(), &event);
            // The callback may have removed its own listener; recording the claim then would leave
            // a stale id in it. The touch is still swallowed on the next line.
            if (claimed && tl->registered_) tl->claimed_.insert(id);
            if (claimed && tl->swallow_) break;
        } else {
            if (!tl->claimed_.count(id)) continue;
            if (phase != Phase::Moved) tl->claimed_.erase(id);
            auto& fn = phase == Phase::Moved   ? tl->onTouchMoved
                       : phase == Phase::Ended ? tl->onTouchEnded
                                               : tl->onTouchCancelled;
            if (fn) {
                auto call = fn;  // the listener may be changed by its own callback
                call(touch.get(), &event);
            }
            if (tl->swallow_) break;
        }
        if (event.isStopped()) break;
    }
    // Drops claims the loop did not reach, such as those of a disabled listener or of one behind a
    // listener that stopped the event.
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        for (auto& l : listeners_)
            if (l->getType() == EventListener::Type::TouchOneByOne)
                static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_.erase(id);
    }
}

void EventDispatcher::dispatchKeyEvent(KeyCode key, bool pressed) {
    // Updated before the delivery check, so a key released during a transition does not stay
    // marked as held.
    if (pressed)
        keysDown_.insert(key);
    else
        keysDown_.erase(key);
    if (!canDeliver()) return;
    Event event(Event::Type::Keyboard);
    auto listeners = orderedListeners(static_cast<int>(EventListener::Type::Keyboard), false);
    for (auto& l : listeners) {
        if (!l->registered_ || !l->enabled_) continue;
        RefPtr<Node> node = l->node_;
        if (node && !node->isRunning()) continue;
        auto* kl = static_cast<EventListenerKeyboard*>(l.get());
        event.setCurrentTarget(node.get());
        auto fn = pressed ? kl->onKeyPressed : kl->onKeyReleased;
        if (fn) fn(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchMouseScroll(float dx, float dy, const Vec2& location) {
    // A wheel turn that cannot be delivered is lost; unlike keys and touches it leaves no record.
    if (!canDeliver()) return;
    Event event(Event::Type::Mouse);
    auto listeners = orderedListeners(static_cast<int>(EventListener::Type::Mouse), false);
    for (auto& l : listeners) {
        if (!l->registered_ || !l->enabled_) continue;
        RefPtr<Node> node = l->node_;
        if (node && !node->isRunning()) continue;
        auto* ml = static_cast<EventListenerMouse*>(l.get());
        event.setCurrentTarget(node.get());
        auto fn = ml->onMouseScroll;
        if (fn) fn(dx, dy, location, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace pf
