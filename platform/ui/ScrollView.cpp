/*
 * Moves an inner container behind a clipped view, by finger, by animation or at once. Children are
 * redirected into the container, and layout is run before its position or limits are used. A drag
 * passes through handlePress, handleMove and handleRelease, whether the touch began on the view or
 * on a child widget; the release may start a bounce or a glide. Both use the one auto-scroll state
 * that update advances, so a new scroll replaces the running one. Events leave through
 * dispatchEvent, which subclasses can override.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/RefPtr.h"
#include "platform/core/Touch.h"

namespace pf {

namespace {

// A descendant's touch that moved farther than this scrolls instead of pressing.
constexpr float kChildFocusCancelOffset = 5;
// Duration of the animated return after a release outside the bounds.
constexpr float kBounceBackSeconds = 0.3f;
constexpr double kVelocityWindow = 0.1;  // seconds of moves that set the release velocity
// A slower release just stops where it is.
constexpr float kMinInertiaSpeed = 100;  // units per second
constexpr float kInertiaSeconds = 0.6f;

}  // namespace

ScrollView* ScrollView::create() {
    return pf::create<ScrollView>();
}

bool ScrollView::init() {
    if (!Layout::init()) return false;
    inner_ = Layout::create();
    if (inner_ == nullptr) return false;
    // The base method is called directly, since this class's addChild sends children into the
    // container.
    Layout::addChild(inner_, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    // update is needed even without animations: it advances clock_, which dates the drag samples.
    scheduleUpdate();
    return true;
}

// Before the container exists, and for the container itself, the child goes to the view; all
// others go into the container.
void ScrollView::addChild(Node* child, int localZOrder) {
    if (inner_ == nullptr || child == inner_) {
        Layout::addChild(child, localZOrder);
        return;
    }
    inner_->addChild(child, localZOrder);
    requestDoLayout();
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child != nullptr && inner_ != nullptr && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
        requestDoLayout();
        return;
    }
    Layout::removeChild(child, cleanup);
}

// The container itself stays, so the view remains usable and can be filled again.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    if (inner_ != nullptr) inner_->removeAllChildrenWithCleanup(cleanup);
    requestDoLayout();
}

// Either node being dirty is enough. The view goes first because a subclass's doLayout may resize
// the container, which then lays out its own contents.
void ScrollView::forceDoLayout() {
    if (!isLayoutDirty() && !(inner_ != nullptr && inner_->isLayoutDirty())) return;
    doLayout();
    if (inner_ != nullptr) inner_->forceDoLayout();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Refits the container, whose minimum size depends on the view.
    if (inner_ != nullptr) setInnerContainerSize(inner_->getContentSize());
}

// Coordinates grow upwards, so a taller container needs a lower y to keep its top in place. With a
// view 100 high and a container 300 high at y -200, growing to 500 gives y -400. The result is
// clamped, and no event is sent.
void ScrollView::setInnerContainerSize(const Size& size) {
    const Size view = getContentSize();
    Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    const Vec2 pos = inner_->getPosition();
    const float oldHeight = inner_->getContentSize().height;
    // Keep the container's top where it was relative to the view's top.
    float topGap = view.height - (pos.y + oldHeight);
    inner_->setContentSize(fitted);
    Vec2 next(pos.x, view.height - topGap - fitted.height);
    inner_->setPosition(clampToBounds(next));
}

Size ScrollView::getInnerContainerSize() {
    forceDoLayout();
    return inner_->getContentSize();
}

// The position is not clamped, so a caller can place the container outside its bounds.
void ScrollView::setInnerContainerPosition(const Vec2& position) {
    forceDoLayout();
    moveInnerTo(position);
}

Vec2 ScrollView::getInnerContainerPosition() {
    forceDoLayout();
    return inner_->getPosition();
}

// The lowest y shows the top of the content and the lowest x its right end. A view 100 high with
// 300 of content has y from -200 (top) to 0 (bottom). If the content were shorter than the view,
// both y limits would be the same positive gap, keeping it at the top.
Vec2 ScrollView::minPosition() const {
    const Size view = getContentSize();
    const Size in = inner_->getContentSize();
    return Vec2(std::min(0.0f, view.width - in.width), view.height - in.height);
}

Vec2 ScrollView::maxPosition() const {
    const Size view = getContentSize();
    const Size in = inner_->getContentSize();
    return Vec2(0.0f, std::max(0.0f, view.height - in.height));
}

Vec2 ScrollView::clampToBounds(const Vec2& p) const {
    Vec2 lo = minPosition(), hi = maxPosition();
    return Vec2(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

// Sends SCROLLING only for a real change of position.
void ScrollView::moveInnerTo(const Vec2& position) {
    if (position == inner_->getPosition()) return;
    inner_->setPosition(position);
    dispatchEvent(EventType::SCROLLING);
}

// As in the other jumps, layout comes first so that the limits fit the current content, and the
// animation is stopped so that update does not undo the jump.
void ScrollView::jumpToTop() {
    forceDoLayout();
    stopAutoScroll();
    moveInnerTo(Vec2(inner_->getPositionX(), minPosition().y));
}

void ScrollView::jumpToBottom() {
    forceDoLayout();
    stopAutoScroll();
    moveInnerTo(Vec2(inner_->getPositionX(), maxPosition().y));
}

void ScrollView::jumpToLeft() {
    forceDoLayout();
    stopAutoScroll();
    // The left end of the content shows at the highest x, which is 0.
    moveInnerTo(Vec2(maxPosition().x, inner_->getPositionY()));
}

void ScrollView::jumpToRight() {
    forceDoLayout();
    stopAutoScroll();
    moveInnerTo(Vec2(minPosition().x, inner_->getPositionY()));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    forceDoLayout();
    startAutoScroll(Vec2(inner_->getPositionX(), minPosition().y), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    forceDoLayout();
    startAutoScroll(Vec2(inner_->getPositionX(), maxPosition().y), seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    forceDoLayout();
    startAutoScroll(Vec2(maxPosition().x, inner_->getPositionY()), seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
    forceDoLayout();
    startAutoScroll(Vec2(minPosition().x, inner_->getPositionY()), seconds, attenuated);
}

// With no duration the container arrives at once and the end is still reported; this also keeps
// update from dividing by zero. Otherwise only the state is stored, and update does the moving
// from the present position. The target is taken as given, without clamping.
void ScrollView::startAutoScroll(const Vec2& target, float seconds, bool attenuated) {
    if (seconds <= 0) {
        autoScrolling_ = false;
        moveInnerTo(target);
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
        return;
    }
    autoScrolling_ = true;
    autoStart_ = inner_->getPosition();
    autoTarget_ = target;
    autoDuration_ = seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
}

void ScrollView::stopAutoScroll() {
    autoScrolling_ = false;
}

void ScrollView::update(float dt) {
    clock_ += dt;
    if (!autoScrolling_ || dragging_) return;
    autoElapsed_ += dt;
    float t = std::min(1.0f, autoElapsed_ / autoDuration_);
    // Attenuated scrolls start fast and slow down: at half the time (t 0.5) the container has
    // covered 0.875 of the way.
    float k = autoAttenuated_ ? 1 - std::pow(1 - t, 3.0f) : t;
    moveInnerTo(autoStart_.lerp(autoTarget_, k));
    if (t >= 1) {
        // Cleared before the events, so a listener can start another scroll without having it
        // switched off here.
        autoScrolling_ = false;
        RefPtr<ScrollView> keep(this);
        // Limits and position are read once, before any listener can change them. Where both
        // limits are equal the content cannot scroll on that axis, and no edge event is sent.
        const Vec2 lo = minPosition(), hi = maxPosition();
        const Vec2 p = inner_->getPosition();
        if (direction_ != Direction::HORIZONTAL) {
            if (p.y == lo.y && lo.y != hi.y)
                dispatchEvent(EventType::SCROLL_TO_TOP);
            else if (p.y == hi.y && lo.y != hi.y)
                dispatchEvent(EventType::SCROLL_TO_BOTTOM);
        }
        if (direction_ != Direction::VERTICAL) {
            if (p.x == hi.x && lo.x != hi.x)
                dispatchEvent(EventType::SCROLL_TO_LEFT);
            else if (p.x == lo.x && lo.x != hi.x)
                dispatchEvent(EventType::SCROLL_TO_RIGHT);
        }
        dispatchEvent(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
    }
}

void ScrollView::handlePress(const Vec2& location) {
    forceDoLayout();
    // Touching a moving container catches it where it is.
    stopAutoScroll();
    dragging_ = true;
    dragStarted_ = false;
    pressLocation_ = location;
    samples_.clear();
}

void ScrollView::handleMove(const Vec2& rawDelta) {
    if (!dragging_) return;
    Vec2 delta = rawDelta;
    if (direction_ == Direction::VERTICAL)
        delta.x = 0;
    else if (direction_ == Direction::HORIZONTAL)
        delta.y = 0;
    else if (direction_ == Direction::NONE)
        delta = Vec2::ZERO;
    // A move across the scroll direction ends here, so it neither starts a drag nor sends an
    // event.
    if (delta.isZero()) return;
    if (!dragStarted_) {
        dragStarted_ = true;
        dispatchEvent(EventType::SCROLLING_BEGAN);
    }
    // The sample holds the finger's movement, not the container's, which may be slowed or clamped
    // below.
    samples_.push_back({clock_, delta});
    const Vec2 lo = minPosition(), hi = maxPosition();
    Vec2 p = inner_->getPosition();
    Vec2 next = p + delta;
    // Only outward movement is slowed. With an upper limit of 0 and y at 10, a move of 8 up gives
    // 14, while 8 down gives 2.
    if (bounceEnabled_) {
        // Past the bounds the container follows the finger at half speed.
        if ((next.x < lo.x && delta.x < 0) || (next.x > hi.x && delta.x > 0)) next.x = p.x + delta.x / 2;
        if ((next.y < lo.y && delta.y < 0) || (next.y > hi.y && delta.y > 0)) next.y = p.y + delta.y / 2;
    } else {
        next = clampToBounds(next);
    }
    moveInnerTo(next);
}

void ScrollView::handleRelease() {
    if (!dragging_) return;
    // Must come before an animation starts, because update does not advance one while dragging.
    dragging_ = false;
    RefPtr<ScrollView> keep(this);
    if (dragStarted_) dispatchEvent(EventType::SCROLLING_ENDED);
    const Vec2 p = inner_->getPosition();
    const Vec2 inBounds = clampToBounds(p);
    if (inBounds != p) {
        // A y below the range means the content was pulled down past its top; for x, past the left
        // end is above the range.
        if (p.y < inBounds.y)
            dispatchEvent(EventType::BOUNCE_TOP);
        else if (p.y > inBounds.y)
            dispatchEvent(EventType::BOUNCE_BOTTOM);
        if (p.x > inBounds.x)
            dispatchEvent(EventType::BOUNCE_LEFT);
        else if (p.x < inBounds.x)
            dispatchEvent(EventType::BOUNCE_RIGHT);
        startAutoScroll(inBounds, kBounceBackSeconds, true);
        return;
    }
    if (!inertiaEnabled_ || samples_.empty()) return;
    Vec2 moved;
    // Only recent samples count. Released at 2.00 s with 30 units at 1.92 and 20 at 1.98, the
    // velocity is 50 / 0.08 = 625 units per second. A finger that rested longer than the window
    // leaves no sample, the span is 0 and there is no glide.
    double first = clock_;
    for (const MoveSample& s : samples_) {
        if (clock_ - s.time <= kVelocityWindow) {
            moved += s.delta;
            first = std::min(first, s.time);
        }
    }
    double span = clock_ - first;
    if (span <= 0) return;  // the whole drag happened within one frame
    Vec2 velocity = moved / float(span);
    if (velocity.length() < kMinInertiaSpeed) return;
    // Glide as far as a steady deceleration to rest would carry it, stopping at the bounds.
    Vec2 target = clampToBounds(p + velocity * (kInertiaSeconds / 3));
    startAutoScroll(target, kInertiaSeconds, true);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    // A touch the base class refuses must not start a drag.
    if (!Layout::onTouchBegan(touch, event)) return false;
    handlePress(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMove(touch->getDelta());
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleRelease();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    // A cancel ends the drag like a release, so a container outside its bounds still returns.
    handleRelease();
}

// Feeds a child widget's touch into the same drag steps. Past 5 units from the press point the
// child loses its highlight, but the container follows from the first move.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            handlePress(touch->getLocation());
            break;
        case TouchEventType::MOVED:
            if (sender != nullptr &&
                (touch->getLocation() - pressLocation_).length() > kChildFocusCancelOffset) {
                sender->setHighlighted(false);
            }
            handleMove(touch->getDelta());
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleRelease();
            break;
    }
}

void ScrollView::dispatchEvent(EventType type) {
    if (scrollCallback_) {
        // The copy stays valid if the listener replaces scrollCallback_ while it runs.
        ScrollCallback callback = scrollCallback_;
        callback(this, type);
    }
}

}  // namespace pf
