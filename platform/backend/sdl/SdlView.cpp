/*
 * Turns SDL events into the View's touches, scrolls and keys and the Application's background
 * changes. pollEvents() passes the pending events to handleEvent(), which converts positions to
 * frame pixels using the size last saved by refreshFrameSize(). Three pieces of state pair events
 * up: mouseDown_ a press with its release, fingers_ a finger with its touch number, background_ a
 * departure with its return. A close request only sets a flag for windowShouldClose().
 */
#include "platform/backend/sdl/SdlView.h"

#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/base/Log.h"
#include "platform/core/Application.h"

namespace pf {

SdlView::SdlView(SdlWindow& window, GlRenderer& renderer) : window_(window), renderer_(renderer) {
    // Touches and mouse stay apart: each is translated once, by its own events.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Gives the view and the renderer a size before any resize event arrives.
    refreshFrameSize();
}

Size SdlView::getFrameSize() const {
    return Size(static_cast<float>(frameW_), static_cast<float>(frameH_));
}

// When the window reports no area, both the view and the renderer keep the last good size, so
// minimising is not taken for a resize.
void SdlView::refreshFrameSize() {
    int w = 0, h = 0;
    window_.drawableSize(w, h);
    if (w <= 0 || h <= 0) return;  // minimised windows report 0
    frameW_ = w;
    frameH_ = h;
    renderer_.setDrawableSize(w, h);
}

// Scales each axis by framebuffer size over window size: with a 450 wide window and a 900 pixel
// framebuffer, x 100 becomes 200. An axis whose window size is 0 passes through unscaled, which
// avoids a division by zero.
void SdlView::windowToFrame(float wx, float wy, float& px, float& py) const {
    int ww = 0, wh = 0;
    window_.windowSize(ww, wh);
    px = ww > 0 ? wx * static_cast<float>(frameW_) / static_cast<float>(ww) : wx;
    py = wh > 0 ? wy * static_cast<float>(frameH_) / static_cast<float>(wh) : wy;
}

// Looks up the touch number of a finger, adding one only when create is set; otherwise an unknown
// finger gives -1.
int SdlView::touchIdFor(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Numbering restarts only when no finger is down. If touch 1 lifts while touch 2 is held, the
    // next finger becomes 3, so two held fingers never share a number.
    if (fingers_.empty()) nextFingerTouch_ = 1;
    int id = nextFingerTouch_++;
    fingers_[finger] = id;
    return id;
}

KeyCode SdlView::translateKey(SDL_Keycode key) {
    // These ranges need both SDL's codes and KeyCode's values to run in the same unbroken order:
    // SDLK_c is SDLK_a plus 2, so it becomes KeyCode::A plus 2. Reordering KeyCode would break
    // this silently.
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::DIGIT_0) + (key - SDLK_0));
    // F11 is in this range too, but handleEvent() takes it before asking for a translation.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyCode::BACK;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            return KeyCode::MENU;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::ENTER;
        case SDLK_SPACE:
            return KeyCode::SPACE;
        case SDLK_TAB:
            return KeyCode::TAB;
        case SDLK_LEFT:
            return KeyCode::LEFT_ARROW;
        case SDLK_RIGHT:
            return KeyCode::RIGHT_ARROW;
        case SDLK_UP:
            return KeyCode::UP_ARROW;
        case SDLK_DOWN:
            return KeyCode::DOWN_ARROW;
        case SDLK_PAGEUP:
            return KeyCode::PAGE_UP;
        case SDLK_PAGEDOWN:
            return KeyCode::PAGE_DOWN;
        case SDLK_HOME:
            return KeyCode::HOME;
        case SDLK_END:
            return KeyCode::END;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return KeyCode::SHIFT;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LGUI:
        case SDLK_RGUI:
            return KeyCode::CTRL;
        default:
            // handleEvent() drops keys that translate to NONE.
            return KeyCode::NONE;
    }
}

// Several SDL events can report one change, such as minimised and then hidden; the flag lets only
// the first through. It is updated even when there is no Application to tell.
void SdlView::enterBackground() {
    if (background_) return;
    background_ = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void SdlView::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void SdlView::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            enterForeground();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: {
                    // SDL can send both of these events for a single resize. Comparing with the
                    // old size means the second one finds nothing changed and the handler does not
                    // run twice.
                    int oldW = frameW_, oldH = frameH_;
                    refreshFrameSize();
                    if (frameW_ != oldW || frameH_ != oldH) {
                        if (onResize_)
                            onResize_(getFrameSize());
                        else
                            updateDesignResolution();
                    }
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    enterBackground();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    enterForeground();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Checked in addition to the hint set in the constructor, so a synthesised click
            // cannot double a finger's touch.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (!mouseDown_) {
                float px, py;
                windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
                mouseDown_ = true;
                handleTouchBegan(0, px, py);
            }
            break;
        case SDL_MOUSEMOTION:
            // Moving the pointer without the button held is not a touch, so hovering is dropped.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            {
                float px, py;
                windowToFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), px, py);
                handleTouchMoved(0, px, py);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // A release whose press was not seen here is dropped, so touch 0 never ends without
            // having begun.
            if (mouseDown_) {
                float px, py;
                windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y), px, py);
                mouseDown_ = false;
                handleTouchEnded(0, px, py);
            }
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            float dx = static_cast<float>(e.wheel.x), dy = static_cast<float>(e.wheel.y);
            // Flipped means the system has reversed the amounts, so negating them restores the
            // wheel's own direction: a flipped dy of -1 becomes 1.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                dx = -dx;
                dy = -dy;
            }
            int mx = 0, my = 0;
            // This position is in window coordinates, so it needs the same scaling as a click.
            SDL_GetMouseState(&mx, &my);
            float px, py;
            windowToFrame(static_cast<float>(mx), static_cast<float>(my), px, py);
            handleMouseScroll(dx, dy, px, py);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fractions of the window scale straight to the frame without windowToFrame(): 0.5 on
            // a 900 pixel wide frame is 450.
            float px = e.tfinger.x * static_cast<float>(frameW_);
            float py = e.tfinger.y * static_cast<float>(frameH_);
            int id = touchIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;  // motion or release of a finger we never saw go down
            if (e.type == SDL_FINGERDOWN) {
                handleTouchBegan(id, px, py);
            } else if (e.type == SDL_FINGERMOTION) {
                handleTouchMoved(id, px, py);
            } else {
                // The number is already in id, so the finger can be forgotten before its release
                // is reported. If it was the last one down, the next press starts again at 1.
                fingers_.erase(e.tfinger.fingerId);
                handleTouchEnded(id, px, py);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Tested before F11 as well, so holding that key toggles fullscreen once rather than
            // over and over.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                // The window's own key: fullscreen and back (the size change follows).
                if (e.type == SDL_KEYDOWN && !window_.setFullscreen(!window_.isFullscreen()))
                    log("SDL: no fullscreen: %s", SDL_GetError());
                break;
            }
            KeyCode code = translateKey(e.key.keysym.sym);
            if (code != KeyCode::NONE) handleKey(code, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

// Empties the queue on each call, in SDL's order, so events do not pile up from frame to frame.
void SdlView::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
}

void SdlView::present() {
    if (beforePresent_) beforePresent_();
    window_.swap();
    // Counted after the swap, so the hook still sees the number of earlier frames.
    ++presented_;
}

}  // namespace pf
