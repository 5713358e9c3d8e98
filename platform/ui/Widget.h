#pragma once
// Widget: the base of the UI widgets — a node that can be pressed.
//
// Touch: with touch enabled (off by default) the widget registers a one-by-one listener.
// A touch that begins inside its content rectangle (and inside every clipping layout above
// it) while it is enabled claims the touch (swallowed unless setSwallowTouches(false)) and
// highlights the widget. Moving keeps it highlighted only while the finger is inside; a
// release while highlighted is a click (ENDED, then the click listener), any other end is
// CANCELED. Listeners: addTouchEventListener (BEGAN, MOVED, ENDED, CANCELED) and
// addClickEventListener.
//
// Press states: NORMAL, PRESSED (highlighted) and DISABLED (not bright). Every change calls
// onPressStateChanged(state), whose default calls onPressStateChangedToNormal / ToPressed /
// ToDisabled; subclasses override either to show the state. setEnabled(false) stops touches
// and shows DISABLED; setBright(false) shows DISABLED only.
//
// Containers: touches of a widget are also passed (interceptTouchEvent) to the nearest
// ancestor widget, so a scroll view can scroll when the finger drags over its items (it then
// unhighlights the item, whose release becomes CANCELED). Anchor point: the centre.
// A widget retains its LayoutParameter. Game thread only.

#include <functional>

#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "platform/ui/LayoutParameter.h"

namespace pf {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class PressState { NORMAL, PRESSED, DISABLED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Whether this widget's touches are passed on to its ancestor widget (default true).
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    void addTouchEventListener(const TouchCallback& callback) { touchCallback_ = callback; }
    void addClickEventListener(const ClickCallback& callback) { clickCallback_ = callback; }

    // Whether the world point is inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping layout above this widget contains the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // A descendant widget's touch, passed up (scroll views react to it).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // A click without a finger (a key pressed the widget): BEGAN, ENDED and the click listener,
    // as after a tap that ended inside. Nothing when the widget is disabled or not touchable.
    virtual void performClick();

    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const { return layoutParameter_.get(); }

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }
    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;

    void setContentSize(const Size& size) override;
    std::string getDescriptionKind() const override { return "Widget"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    Widget() = default;
    friend CreateAccess;

    virtual void onPressStateChanged(PressState state);
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The content size changed.
    virtual void onSizeChanged() {}
    // Fires the touch listener (and, for a completed click, the click listener).
    void dispatchTouchEvent(TouchEventType type);
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    PressState currentPressState() const;

private:
    void refreshPressState();

    RefPtr<LayoutParameter> layoutParameter_;
    EventListenerTouchOneByOne* listener_ = nullptr;  // registered while touch is enabled
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool pressStateKnown_ = false;
    PressState shownState_ = PressState::NORMAL;
};

}  // namespace pf
