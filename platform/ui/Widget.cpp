/*
 * Turns touches into a highlight, press states and listener calls for UI nodes. A touch arrives
 * through the listener that setTouchEnabled registers; onTouchBegan decides whether to claim it,
 * and the later handlers update the highlight, pass the touch to the ancestor widget and call the
 * touch listener. The enabled, bright and highlighted flags together give the press state, and
 * refreshPressState reports it only when it differs from the one last shown. The handlers hold a
 * reference to the widget while they run, because a callback may drop the last other one.
 */
#include "platform/ui/Widget.h"

#include <json/json.h>

#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "platform/ui/Layout.h"

namespace pf {

Widget* Widget::create() {
    return pf::create<Widget>();
}

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // pressStateKnown_ is still false on a new widget, so this reports NORMAL although shownState_
    // already holds it, and a subclass gets to set up its first look.
    refreshPressState();
    return true;
}

// The early return keeps a repeated call from registering a second listener. Turning touch off
// also clears the highlight, because no release will come through the removed listener to do it.
void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        listener_ = EventListenerTouchOneByOne::create();
        listener_->setSwallowTouches(swallowTouches_);
        // The lambdas call the virtual handlers, so overrides in subclasses are reached.
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener_, this);
    } else if (listener_ != nullptr) {
        dispatcher->removeEventListener(listener_);
        listener_ = nullptr;
        highlighted_ = false;
        refreshPressState();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_ != nullptr) listener_->setSwallowTouches(swallow);
}

// The listener stays registered. While disabled, onTouchBegan refuses new touches, and one already
// claimed ends as CANCELED because its highlight is gone and onTouchMoved does not restore it.
void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
    refreshPressState();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    refreshPressState();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    refreshPressState();
}

// DISABLED wins over the highlight, so a highlighted widget that is not bright does not show
// PRESSED.
Widget::PressState Widget::currentPressState() const {
    if (!enabled_ || !bright_) return PressState::DISABLED;
    return highlighted_ ? PressState::PRESSED : PressState::NORMAL;
}

void Widget::refreshPressState() {
    PressState state = currentPressState();
    if (pressStateKnown_ && state == shownState_) return;
    pressStateKnown_ = true;
    // Stored before the callback, so a flag changed inside onPressStateChanged is compared with
    // the new state.
    shownState_ = state;
    onPressStateChanged(state);
}

void Widget::onPressStateChanged(PressState state) {
    switch (state) {
        case PressState::NORMAL:
            onPressStateChangedToNormal();
            break;
        case PressState::PRESSED:
            onPressStateChangedToPressed();
            break;
        case PressState::DISABLED:
            onPressStateChangedToDisabled();
            break;
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

// Checks the whole chain, not just the nearest layout: a point inside an inner clip but outside an
// outer one is rejected.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* p = getParent(); p != nullptr; p = p->getParent()) {
        auto* layout = dynamic_cast<Layout*>(p);
        if (layout != nullptr && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* p = getParent(); p != nullptr; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    }
    return nullptr;
}

// The propagate flag is read only here, for the touched widget; ancestors forwarding through
// interceptTouchEvent do not check theirs, and the sender stays the touched widget.
void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!propagateTouchEvents_) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Plain widgets pass it further up.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    touchBeganPosition_ = touch->getLocation();
    if (!enabled_ || !touchEnabled_ || !isVisibleOnStage() || !hitTest(touchBeganPosition_) ||
        !isClippingParentContainsPoint(touchBeganPosition_)) {
        return false;
    }
    RefPtr<Widget> keep(this);
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchMovePosition_ = touch->getLocation();
    // Set before the touch is passed up, so an ancestor that unhighlights the widget has the last
    // word on this move.
    setHighlighted(enabled_ && hitTest(touchMovePosition_));
    propagateTouchEvent(TouchEventType::MOVED, touch);
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    // Passed up before the highlight is read: an ancestor can still clear it here and turn the
    // click into CANCELED.
    propagateTouchEvent(TouchEventType::ENDED, touch);
    bool wasHighlighted = highlighted_;
    setHighlighted(false);
    if (wasHighlighted && enabled_) {
        dispatchTouchEvent(TouchEventType::ENDED);
        if (clickCallback_) {
            // Called through a copy, because the listener may replace clickCallback_ while it
            // runs.
            ClickCallback click = clickCallback_;
            click(this);
        }
    } else {
        dispatchTouchEvent(TouchEventType::CANCELED);
    }
}

// Only the listeners are called: the highlight does not change and nothing is passed to ancestors.
void Widget::performClick() {
    if (!enabled_ || !touchEnabled_) return;
    RefPtr<Widget> keep(this);
    dispatchTouchEvent(TouchEventType::BEGAN);
    dispatchTouchEvent(TouchEventType::ENDED);
    if (clickCallback_) {
        ClickCallback click = clickCallback_;
        click(this);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    setHighlighted(false);
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (touchCallback_) {
        TouchCallback callback = touchCallback_;
        callback(this, type);
    }
}

void Widget::setLayoutParameter(LayoutParameter* parameter) {
    layoutParameter_ = parameter;
    if (auto* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
}

void Widget::setContentSize(const Size& size) {
    // Compared before the node takes the new size; an unchanged size triggers neither
    // onSizeChanged nor a new layout of the parent.
    bool changed = size != getContentSize();
    Node::setContentSize(size);
    if (changed) {
        onSizeChanged();
        if (auto* layout = dynamic_cast<Layout*>(getParent())) layout->requestDoLayout();
    }
}

void Widget::addDescriptionFields(Json::Value& fields) const {
    Node::addDescriptionFields(fields);
    fields["enabled"] = enabled_;
    fields["touchEnabled"] = touchEnabled_;
    fields["highlighted"] = highlighted_;
}

}  // namespace pf
