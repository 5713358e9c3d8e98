#pragma once
// SdlView: the View of the desktop window — frame size, input and presenting.
//
// The frame is the window's framebuffer in pixels (its drawable size), so on a high-DPI
// screen the frame is larger than the window; mouse positions (window coordinates) are scaled
// onto the frame before they reach View::handle…, finger positions (fractions of the window)
// likewise.
//
// Input: the left mouse button is touch 0 (press, drag, release); real fingers
// (SDL_FINGER…) are touches 1, 2, … for as long as they are down, and the mouse events SDL
// synthesises from them are ignored (and the reverse). Escape, Backspace and the Android
// back key are KeyCode::BACK; either Shift is SHIFT, either Ctrl (or Command) CTRL; other
// keys map to their KeyCode where one exists. Key repeats
// are dropped. The mouse wheel (and a touchpad's scroll) is a mouse scroll at the pointer,
// dy > 0 away from the user whatever the system's "natural scrolling" setting. F11 is the
// window's own: it switches fullscreen on the desktop's display and back, and is not passed on.
//
// Window events: a size change updates the frame and calls the resize handler (the host
// re-applies its design-resolution rule there; without one the view keeps its design size
// and recomputes the mapping). Minimising calls the Application's
// applicationDidEnterBackground, restoring its applicationWillEnterForeground, once each.
//
// present() runs the before-present hook (screenshots: the framebuffer is still readable
// then) and swaps. Does not own the window or renderer (SdlBackend does). Game thread only.

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>

#include "platform/core/View.h"

namespace pf {

class GlRenderer;
class SdlWindow;

class SdlView : public View {
public:
    SdlView(SdlWindow& window, GlRenderer& renderer);

    Size getFrameSize() const override;
    void pollEvents() override;
    void present() override;
    bool windowShouldClose() const override { return quit_; }

    // Called with the new frame size after the window's framebuffer changed size.
    void setResizeHandler(std::function<void(const Size& frame)> handler) { onResize_ = std::move(handler); }
    // Called in present() before the swap.
    void setBeforePresent(std::function<void()> hook) { beforePresent_ = std::move(hook); }
    void requestClose() { quit_ = true; }
    bool isInBackground() const { return background_; }
    unsigned long getPresentedFrames() const { return presented_; }

    // Handles one SDL event (pollEvents calls it for each pending event; tests may feed events).
    void handleEvent(const SDL_Event& event);
    // Re-reads the drawable size (after a resize) and tells the renderer.
    void refreshFrameSize();

    // The KeyCode of an SDL key, NONE when the platform has none for it.
    static KeyCode translateKey(SDL_Keycode key);

private:
    void enterBackground();
    void enterForeground();
    // Window coordinates → frame pixels.
    void windowToFrame(float wx, float wy, float& px, float& py) const;
    int touchIdFor(SDL_FingerID finger, bool create);

    SdlWindow& window_;
    GlRenderer& renderer_;
    int frameW_ = 0, frameH_ = 0;
    bool quit_ = false;
    bool background_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFingerTouch_ = 1;
    unsigned long presented_ = 0;
    std::function<void(const Size&)> onResize_;
    std::function<void()> beforePresent_;
};

}  // namespace pf
