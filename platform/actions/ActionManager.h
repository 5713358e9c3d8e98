#pragma once
// ActionManager: runs the actions of every node, once per frame (driven by the Director).
//
// It retains each running action and its target until the action is done or removed. Nodes
// use it through `Node::runAction` / `stopAction…`; a node that is not running has its actions
// paused. Actions are stepped in the order their targets first got one, and per target in
// the order they were run. Actions added during a frame's update start stepping the next
// frame; actions removed during it (including by a callback of the action itself, or by the
// removal of its node) are not stepped again. Game thread only.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"

namespace pf {

class Action;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` (calls startWithTarget). An action that already runs is
    // ignored (with a log line).
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    // The first action with that tag / every action with that tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();

    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action by dt and removes the finished ones.
    void update(float dt);

private:
    struct Element {
        RefPtr<Node> target;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        bool removed = false;  // no longer indexed; freed by compact()
    };
    Element* find(const Node* target) const;
    void detach(Element* element, size_t index);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    bool updating_ = false;
    bool dirty_ = false;
    // This frame's actions with their elements (elements are freed only by compact()).
    std::vector<std::pair<RefPtr<Action>, Element*>> snapshot_;
};

}  // namespace pf
