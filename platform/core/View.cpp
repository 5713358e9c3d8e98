#include "platform/core/View.h"

#include <algorithm>

#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"

namespace pf {

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(width, height);
    policy_ = policy;
    hasDesign_ = width > 0 && height > 0;
    updateDesignResolution();
}

void View::updateDesignResolution() {
    Size frame = getFrameSize();
    if (!hasDesign_ || frame.width <= 0 || frame.height <= 0) {
        scaleX_ = scaleY_ = 1;
        visibleRect_ = Rect(0, 0, frame.width, frame.height);
        return;
    }
    float sx = frame.width / designSize_.width;
    float sy = frame.height / designSize_.height;
    if (policy_ == ResolutionPolicy::ExactFit) {
        scaleX_ = sx;
        scaleY_ = sy;
        visibleRect_ = Rect(0, 0, designSize_.width, designSize_.height);
        return;
    }
    // Cover: the larger factor, so the design space overflows the frame on one axis; the
    // visible part is centred.
    float s = std::max(sx, sy);
    scaleX_ = scaleY_ = s;
    Size visible(frame.width / s, frame.height / s);
    visibleRect_ = Rect((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2,
                        visible.width, visible.height);
}

Rect View::getVisibleRect() const {
    if (!hasDesign_) {
        Size frame = getFrameSize();
        return Rect(0, 0, frame.width, frame.height);
    }
    return visibleRect_;
}

Vec2 View::frameToDesign(const Vec2& pixel) const {
    Rect visible = getVisibleRect();
    float fh = getFrameSize().height;
    return Vec2(visible.origin.x + pixel.x / scaleX_, visible.origin.y + (fh - pixel.y) / scaleY_);
}

Vec2 View::designToFrame(const Vec2& design) const {
    Rect visible = getVisibleRect();
    float fh = getFrameSize().height;
    return Vec2((design.x - visible.origin.x) * scaleX_, fh - (design.y - visible.origin.y) * scaleY_);
}

namespace {
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}
}  // namespace

void View::handleTouchBegan(int id, float px, float py) {
    dispatcher()->dispatchTouchBegan(id, frameToDesign(Vec2(px, py)));
}
void View::handleTouchMoved(int id, float px, float py) {
    dispatcher()->dispatchTouchMoved(id, frameToDesign(Vec2(px, py)));
}
void View::handleTouchEnded(int id, float px, float py) {
    dispatcher()->dispatchTouchEnded(id, frameToDesign(Vec2(px, py)));
}
void View::handleTouchCancelled(int id, float px, float py) {
    dispatcher()->dispatchTouchCancelled(id, frameToDesign(Vec2(px, py)));
}
void View::handleKey(KeyCode key, bool pressed) {
    dispatcher()->dispatchKeyEvent(key, pressed);
}

}  // namespace pf
