#pragma once
// View: the backend's window (or its stand-in), as the Director sees it. A backend derives
// from it and supplies the frame size in pixels, input polling and presenting a frame.
//
// The view also maps frame pixels to design units. The design resolution is applied with a
// policy: Cover scales the design space uniformly so that it covers the whole frame and crops
// what overflows (the visible rectangle is the part of design space on screen, centred);
// ExactFit stretches the design space to the frame. Either way the visible design rectangle
// fills the whole frame, which is what the renderer is told each frame.
//
// Frame shape limits (desktop windows): a host may limit the shape of the part of the frame
// the game is drawn in, its viewport. Before a design resolution is set, the viewport is the
// largest centred rectangle of the frame whose width : height lies within the limits (so the
// host's design-resolution rule sees a phone-shaped viewport, getViewportSize); once one is
// set, it is the largest centred rectangle with the design's own shape, so resizing the
// window scales the game without changing its layout. The rest of the frame shows the
// Director's backdrop. Without limits the viewport is the whole frame. Viewport rectangles are
// in whole frame pixels, origin top-left.
//
// Input: backends report touches and keys in frame pixels (origin top-left, y down, as
// windows give them) through the `handle…` functions, which convert to design units and
// dispatch at once; backends call them from `pollEvents`. A touch that begins outside the
// viewport is not dispatched (it landed on the backdrop). Game thread only.

#include "platform/base/Rect.h"
#include "platform/base/Size.h"
#include "platform/base/Vec2.h"
#include "platform/core/KeyCode.h"

namespace pf {

enum class ResolutionPolicy { Cover, ExactFit };

class View {
public:
    virtual ~View() = default;

    // Frame size in pixels.
    virtual Size getFrameSize() const = 0;
    // Delivers pending input through the handle… functions.
    virtual void pollEvents() = 0;
    // Shows the frame that was just drawn.
    virtual void present() = 0;
    // The user asked to close the window (desktop backends).
    virtual bool windowShouldClose() const { return false; }

    // Limits the viewport's width : height to narrowest … widest (both > 0); (0, 0) lifts
    // the limits. Recomputes the mapping.
    void setFrameShapeLimits(float narrowest, float widest);
    bool hasFrameShapeLimits() const { return widestShape_ > 0; }
    // The part of the frame the design space is drawn in (pixels, top-left origin).
    Rect getViewportRect() const;
    Size getViewportSize() const { return getViewportRect().size; }
    // The design-space rectangle the whole frame shows at the current scale (the visible
    // rectangle plus the backdrop around it; the visible rectangle without limits).
    Rect getFrameDesignRect() const;

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // Recomputes the mapping after the frame size changed.
    void updateDesignResolution();
    bool hasDesignResolution() const { return hasDesign_; }
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The part of the design space on screen (the frame itself before a design resolution
    // is set).
    Size getVisibleSize() const { return getVisibleRect().size; }
    Vec2 getVisibleOrigin() const { return getVisibleRect().origin; }
    Rect getVisibleRect() const;
    // Sharp text: with it on, system-font text is rasterised at the frame's pixel density
    // (getTextScale), not at one pixel per design unit. Off by default (tests, tools).
    void setSharpText(bool on) { sharpText_ = on; }
    // How many pixels a design unit of text is rasterised with: 1, or with sharp text on and
    // a scale above 1, the scale rounded up to a quarter (at most 4), so a small resize
    // does not make every label again.
    float getTextScale() const;
    // Sharp pictures: with it on, the view keeps the texture cache's scale at its own scale
    // (TextureCache::setTextureScale, at most 1), so a small window stores its pictures at the
    // pixels it shows and a window made larger decodes them again. Off by default (tests,
    // tools: pictures whole).
    void setSharpPictures(bool on) {
        sharpPictures_ = on;
        updateDesignResolution();
    }
    // Frame pixels per design unit.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Frame pixel (top-left origin, y down) → design point (y up), and back.
    Vec2 frameToDesign(const Vec2& pixel) const;
    Vec2 designToFrame(const Vec2& design) const;

    // Input from the backend, in frame pixels.
    void handleTouchBegan(int id, float px, float py);
    void handleTouchMoved(int id, float px, float py);
    void handleTouchEnded(int id, float px, float py);
    void handleTouchCancelled(int id, float px, float py);
    void handleKey(KeyCode key, bool pressed);
    // A mouse-wheel turn (dy > 0 away from the user) with the pointer at (px, py).
    void handleMouseScroll(float dx, float dy, float px, float py);

private:
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::Cover;
    float scaleX_ = 1, scaleY_ = 1;
    Rect visibleRect_;
    bool hasDesign_ = false;
    float narrowestShape_ = 0, widestShape_ = 0;
    bool sharpText_ = false;
    bool sharpPictures_ = false;
    void applyDesignResolution();
};

}  // namespace pf
