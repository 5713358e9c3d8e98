/*
 * Steps the running actions of every unpaused target once per frame. An Element groups one
 * target's actions; elements_ owns the Elements and index_ finds the live one by node. update
 * works on a snapshot, so a step may add, remove or pause actions: removal marks an emptied
 * Element and sets dirty_, and compact frees it once the snapshot is gone. The managed_ flag tells
 * whether an action is held here, and is cleared before stop is called.
 */
#include "platform/actions/ActionManager.h"

#include <algorithm>

#include "platform/actions/Action.h"
#include "platform/base/Log.h"

namespace pf {

ActionManager::ActionManager() = default;
ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (action->managed_) {
        log("ActionManager: the action already runs (ignored); clone it to run it twice");
        return;
    }
    Element* element = find(target);
    if (!element) {
        elements_.push_back(std::make_unique<Element>());
        element = elements_.back().get();
        element->target = target;
        // The argument counts only for a new Element; an existing one keeps its own paused state.
        element->paused = paused;
        index_[target] = element;
    }
    action->managed_ = true;
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::detach(Element* element, size_t index) {
    RefPtr<Action> action = element->actions[index];
    element->actions.erase(element->actions.begin() + static_cast<long>(index));
    action->managed_ = false;
    if (element->actions.empty()) {
        index_.erase(element->target.get());
        element->removed = true;
        dirty_ = true;
        // During update the snapshot still holds bare Element pointers, so freeing waits. Outside
        // update, an emptied element is gone after this call and callers must not touch it.
        if (!updating_) compact();
    }
}

void ActionManager::compact() {
    if (!dirty_) return;
    dirty_ = false;
    auto empty = [](const std::unique_ptr<Element>& e) { return e->removed; };
    // Collect the emptied elements first: releasing a target may destroy it, and its
    // destructor may call back into this manager.
    std::vector<std::unique_ptr<Element>> dead;
    // Stable, so the remaining targets keep their stepping order.
    auto keep = std::stable_partition(elements_.begin(), elements_.end(), [&](auto& e) { return !empty(e); });
    for (auto it = keep; it != elements_.end(); ++it) dead.push_back(std::move(*it));
    elements_.erase(keep, elements_.end());
    dead.clear();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->managed_) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    auto& list = element->actions;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == action) {
            // detach gives up the list's reference; without this one, stop could run on a
            // destroyed action.
            RefPtr<Action> keep(action);
            detach(element, i);
            action->stop();
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    std::vector<RefPtr<Action>> list;
    // The list is taken out whole before any stop runs, so an action that a stop adds to this
    // target lands in a fresh Element and survives.
    list.swap(element->actions);
    index_.erase(target);
    element->removed = true;
    dirty_ = true;
    for (auto& a : list) a->managed_ = false;
    // Freeing the Element releases its hold on the target, which has to outlive the stop calls
    // below.
    RefPtr<Node> keepTarget(target);
    if (!updating_) compact();
    for (auto& a : list) a->stop();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    while (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActions() {
    // Targets are collected and retained first, since each removal edits elements_.
    std::vector<RefPtr<Node>> targets;
    for (auto& e : elements_)
        if (!e->actions.empty()) targets.push_back(e->target);
    for (auto& t : targets) removeAllActionsFromTarget(t.get());
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (auto& a : element->actions)
        if (a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->actions.size() : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& e : elements_) n += e->actions.size();
    return n;
}

// Without an Element there is nothing to mark, so pausing a target that has no running action
// leaves no trace.
void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // The batch retains the actions but only points at their Elements, which is why compact is put
    // off while updating_ is set. An action first added during the loop is not in the batch and
    // gets its first step next frame.
    std::vector<std::pair<RefPtr<Action>, Element*>> batch;
    batch.swap(snapshot_);
    batch.clear();
    for (auto& e : elements_) {
        if (e->paused || e->removed) continue;
        for (auto& a : e->actions) batch.emplace_back(a, e.get());
    }
    for (auto& [action, element] : batch) {
        // Skip what was removed, or whose target was paused, earlier in this frame.
        if (!action->managed_ || element->removed || element->paused) continue;
        action->step(dt);
        if (!action->managed_ || !action->isDone()) continue;
        // The step may have removed its action and started it again under a new Element; the old
        // pointer then no longer leads to it, so the index is asked.
        Element* e = element->removed ? find(action->getOriginalTarget()) : element;
        if (e) {
            auto it = std::find_if(
                e->actions.begin(), e->actions.end(),
                [stepped = action.get()](const RefPtr<Action>& x) { return x.get() == stepped; });
            if (it != e->actions.end()) detach(e, static_cast<size_t>(it - e->actions.begin()));
        }
        action->stop();
    }
    // Released while updating_ is still set, so a destructor that removes actions only marks
    // Elements and leaves the freeing to the compact call below.
    batch.clear();
    snapshot_.swap(batch);  // keep the capacity for the next frame
    updating_ = false;
    compact();
}

}  // namespace pf
