#pragma once
// ScrollView: a clipping layout whose content lives in an inner container that the finger
// drags (vertically, horizontally or both).
//
// Children added to the scroll view go into the inner container. The container's position
// (its lower-left corner in the view) can be read and set; its size is at least the view's.
// Bounds: the container's top edge never goes below the view's top, nor its bottom above the
// view's bottom (and likewise left/right); with bounce enabled a drag may pull it past them
// (at half speed) and it springs back on release. With inertia enabled a quick drag keeps
// gliding after release. Animated moves (bounce back, glides, scrollTo…) run from the
// per-frame update.
//
// Touches: the view's own listener takes touches that begin on it; touches of descendant
// widgets are passed to it too (interceptTouchEvent), and once such a touch has moved more
// than a few units the descendant is unhighlighted, so releasing it does not click.
// Events (addEventListener): SCROLLING_BEGAN at a drag's first move, SCROLLING for every move
// of the container, SCROLLING_ENDED at release, BOUNCE_* when springing back,
// SCROLL_TO_* when an animated move ends on that edge, AUTOSCROLL_ENDED when one ends.
// Game thread only.

#include <functional>
#include <vector>

#include "platform/ui/Layout.h"

namespace pf {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    using ScrollCallback = std::function<void(Ref* sender, EventType type)>;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize();
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition();

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void stopAutoScroll();

    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaEnabled_; }
    void addEventListener(const ScrollCallback& callback) { scrollCallback_ = callback; }

    // A finger is dragging the container.
    bool isScrolling() const { return dragging_; }
    bool isAutoScrolling() const { return autoScrolling_; }

    using Layout::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void forceDoLayout() override;
    void update(float dt) override;
    std::string getDescriptionKind() const override { return "ScrollView"; }

protected:
    ScrollView() = default;
    friend CreateAccess;

    void onSizeChanged() override;
    virtual void handlePress(const Vec2& location);
    virtual void handleMove(const Vec2& delta);
    virtual void handleRelease();
    // An animated move ended (after AUTOSCROLL_ENDED was sent).
    virtual void onAutoScrollEnded() {}
    virtual void dispatchEvent(EventType type);

    // Lowest and highest container positions inside the bounds.
    Vec2 minPosition() const;
    Vec2 maxPosition() const;
    Vec2 clampToBounds(const Vec2& position) const;
    // Moves the container (no bounds check) and reports SCROLLING.
    void moveInnerTo(const Vec2& position);
    void startAutoScroll(const Vec2& target, float seconds, bool attenuated);
    bool isDragStarted() const { return dragStarted_; }

private:
    struct MoveSample {
        double time;
        Vec2 delta;
    };

    Layout* inner_ = nullptr;  // child
    Direction direction_ = Direction::VERTICAL;
    bool bounceEnabled_ = false;
    bool inertiaEnabled_ = true;
    ScrollCallback scrollCallback_;

    bool dragging_ = false;
    bool dragStarted_ = false;
    Vec2 pressLocation_;
    std::vector<MoveSample> samples_;
    double clock_ = 0;

    bool autoScrolling_ = false;
    Vec2 autoStart_, autoTarget_;
    float autoDuration_ = 0;
    float autoElapsed_ = 0;
    bool autoAttenuated_ = true;
};

}  // namespace pf
