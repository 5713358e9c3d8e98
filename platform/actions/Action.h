#pragma once
// Action: something that changes a node over time (move, fade, a sequence of them …).
// The base classes of every action kind live here:
//   Action            runs on a target node; `step(dt)` is called once per frame by the
//                     ActionManager until `isDone()`; `update(t)` applies progress t ∈ [0, 1].
//   FiniteTimeAction  an action with a duration (seconds).
//   ActionInterval    an action that spreads `update` over its duration by elapsed time. Its
//                     first `step` already counts that frame's dt, so an action of d seconds
//                     finishes in the frame where d seconds have elapsed (to within 1 µs).
//   ActionInstant     an action of zero duration that happens at its first step.
//
// Ownership: actions are Ref-counted and created autoreleased by `create(...)`; the
// ActionManager (through `Node::runAction`) retains a running action until it is done or
// stopped; composite actions retain their parts. An action instance runs on one target at a
// time; use `clone()` to run the same description on several nodes. Game thread only.

#include "platform/base/Ref.h"

namespace pf {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Tolerance for comparing elapsed time with durations (seconds).
    static constexpr double TIME_EPSILON = 1e-6;

    // A fresh copy that has not started.
    virtual Action* clone() const = 0;
    // The opposite action (fresh, not started), or null when the kind has none.
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const;
    // Binds the action to its target and resets its progress. Called by the ActionManager.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the action lets go of its target.
    virtual void stop();
    // Advances by dt seconds (one frame).
    virtual void step(float dt) = 0;
    // Applies progress t: 0 = start, 1 = end.
    virtual void update(float t) {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;

private:
    friend class ActionManager;
    bool managed_ = false;  // currently held by the ActionManager
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Seconds elapsed since the start (may exceed the duration by the last frame's overrun).
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float duration);

    double elapsed_ = 0;
    bool firstStep_ = true;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

private:
    bool done_ = false;
};

}  // namespace pf
