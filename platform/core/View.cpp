/*
 * Keeps the mapping between frame pixels and design units, and passes window input to the event
 * dispatcher in design units. The setters store the design size, policy or shape limits and then
 * recompute the scales and the visible rectangle, which the conversions and the text scale read.
 * The viewport is worked out afresh from the frame size on each call, while the scales are stored,
 * so updateDesignResolution must run after a resize before the two agree.
 */
#include "platform/core/View.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/resources/TextureCache.h"

namespace pf {

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    designSize_ = Size(width, height);
    policy_ = policy;
    // A side of zero or less counts as no design resolution, which keeps the divisions by
    // designSize_ behind this flag.
    hasDesign_ = width > 0 && height > 0;
    updateDesignResolution();
}

void View::setFrameShapeLimits(float narrowest, float widest) {
    // A bad pair clears both limits together, because hasFrameShapeLimits looks at the widest
    // alone.
    if (narrowest > 0 && widest >= narrowest) {
        narrowestShape_ = narrowest;
        widestShape_ = widest;
    } else {
        narrowestShape_ = widestShape_ = 0;
    }
    updateDesignResolution();
}

Rect View::getViewportRect() const {
    const Size frame = getFrameSize();
    if (!hasFrameShapeLimits() || frame.width <= 0 || frame.height <= 0)
        return Rect(0, 0, frame.width, frame.height);
    const double fw = frame.width, fh = frame.height;
    double w = fw, h = fh;
    if (hasDesign_) {
        // The design's shape, to the nearest pixel: a frame of that shape is used whole.
        const double shape = double(designSize_.width) / double(designSize_.height);
        // A 720 x 1280 design in a 1920 x 1080 frame: 1.78 > 0.5625, so the width becomes
        // round(607.5) = 608 and the height stays 1080.
        if (fw / fh > shape)
            w = std::min(fw, std::round(fh * shape));
        else
            h = std::min(fh, std::round(fw / shape));
    } else {
        // Rounded towards the limits, so the viewport's shape never leaves them.
        // (Within a millionth of a limit counts as on it: the limits are floats.)
        const double shape = fw / fh;
        // With a widest shape of 0.75, a 1000 x 1001 frame gives floor(750.751) = 750. The added
        // thousandth keeps a product just below a whole number from losing a pixel.
        if (shape > widestShape_ * (1 + 1e-6))
            w = std::floor(fh * widestShape_ + 1e-3);
        else if (shape < narrowestShape_ * (1 - 1e-6))
            h = std::floor(fw / narrowestShape_ + 1e-3);
    }
    // An extreme frame could round a side down to 0, and the scale made from it would then be a
    // zero divisor in frameToDesign.
    w = std::max(1.0, w);
    h = std::max(1.0, h);
    // An odd spare pixel goes to the right or bottom: 5 spare pixels put 2 before the viewport and
    // 3 after it.
    return Rect(float(std::floor((fw - w) / 2)), float(std::floor((fh - h) / 2)), float(w), float(h));
}

Rect View::getFrameDesignRect() const {
    const Rect visible = getVisibleRect();
    if (!hasFrameShapeLimits() || !hasDesign_) return visible;
    const Size frame = getFrameSize();
    const Rect port = getViewportRect();
    // Frame pixels left of and below the viewport, in design units.
    const float left = port.origin.x / scaleX_;
    const float below = (frame.height - port.origin.y - port.size.height) / scaleY_;
    return Rect(visible.origin.x - left, visible.origin.y - below, frame.width / scaleX_,
                frame.height / scaleY_);
}

void View::updateDesignResolution() {
    applyDesignResolution();
    // ExactFit can give two different scales; the larger one keeps enough pixels for the more
    // stretched axis.
    if (sharpPictures_ && hasDesign_)
        TextureCache::getInstance()->setTextureScale(std::max(scaleX_, scaleY_));
}

void View::applyDesignResolution() {
    Size frame = getViewportSize();
    // Without a usable design or frame, one unit is one pixel, so the scales stay non-zero for the
    // code that divides by them.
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
    // A 960 x 640 design in a 1280 x 720 viewport: the factors are 1.333 and 1.125, so s = 1.333,
    // 960 x 540 units are visible and the origin is (0, 50).
    Size visible(frame.width / s, frame.height / s);
    visibleRect_ = Rect((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2,
                        visible.width, visible.height);
}

float View::getTextScale() const {
    if (!sharpText_ || scaleX_ <= 1) return 1;
    // A scale of 1.3 gives ceil(5.199) / 4 = 1.5. The small subtraction keeps float noise from
    // lifting an exact 1.25 to 1.5.
    return std::min(4.0f, std::ceil(scaleX_ * 4 - 1e-3f) / 4);
}

Rect View::getVisibleRect() const {
    if (!hasDesign_) return Rect(Vec2::ZERO, getViewportSize());
    return visibleRect_;
}

Vec2 View::frameToDesign(const Vec2& pixel) const {
    Rect visible = getVisibleRect();
    Rect port = getViewportRect();
    float px = pixel.x - port.origin.x, py = pixel.y - port.origin.y;
    // The y axis flips here: the viewport's top row maps to the top of the visible rectangle, its
    // bottom edge to visible.origin.y. Pixels outside the viewport are not clamped and give points
    // outside the visible rectangle.
    return Vec2(visible.origin.x + px / scaleX_, visible.origin.y + (port.size.height - py) / scaleY_);
}

Vec2 View::designToFrame(const Vec2& design) const {
    Rect visible = getVisibleRect();
    Rect port = getViewportRect();
    return Vec2(port.origin.x + (design.x - visible.origin.x) * scaleX_,
                port.origin.y + port.size.height - (design.y - visible.origin.y) * scaleY_);
}

namespace {
EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}
}  // namespace

void View::handleTouchBegan(int id, float px, float py) {
    if (hasFrameShapeLimits()) {
        const Rect port = getViewportRect();
        // The far edges are exclusive: a viewport at x = 656 with width 608 takes 656 up to, but
        // not including, 1264.
        if (px < port.getMinX() || px >= port.getMaxX() || py < port.getMinY() || py >= port.getMaxY())
            return;
    }
    dispatcher()->dispatchTouchBegan(id, frameToDesign(Vec2(px, py)));
}
// Not filtered by the viewport, so a touch that slides onto the backdrop keeps reporting. Moves of
// a touch refused at its start arrive here too, with no began before them.
void View::handleTouchMoved(int id, float px, float py) {
    dispatcher()->dispatchTouchMoved(id, frameToDesign(Vec2(px, py)));
}
void View::handleTouchEnded(int id, float px, float py) {
    dispatcher()->dispatchTouchEnded(id, frameToDesign(Vec2(px, py)));
}
void View::handleTouchCancelled(int id, float px, float py) {
    dispatcher()->dispatchTouchCancelled(id, frameToDesign(Vec2(px, py)));
}
void View::handleMouseScroll(float dx, float dy, float px, float py) {
    dispatcher()->dispatchMouseScroll(dx, dy, frameToDesign(Vec2(px, py)));
}
void View::handleKey(KeyCode key, bool pressed) {
    dispatcher()->dispatchKeyEvent(key, pressed);
}

}  // namespace pf
