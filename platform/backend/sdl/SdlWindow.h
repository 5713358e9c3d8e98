#pragma once
// SdlWindow: the desktop window and its OpenGL context.
//
// open() creates a resizable, high-DPI aware window and a context: OpenGL ES 2.0 first, and
// desktop OpenGL 2.1 where ES cannot be had (the environment variable LUMO_GL=gl21 forces the
// desktop context, for testing that path). The framebuffer asks for 8-bit RGBA, 24-bit depth
// and an 8-bit stencil (clipping needs it). The drawable size (pixels of the framebuffer) may
// differ from the window size (screen coordinates of mouse events) on high-DPI screens.
//
// Owns the SDL window and the context; destroyed in reverse order. Expects the SDL video
// subsystem to be initialised by the caller. Game thread only.

#include <string>

struct SDL_Window;

namespace pf {

class SdlWindow {
public:
    struct Config {
        std::string title = "Lumo";
        int width = 450;
        int height = 800;
        bool hidden = false;  // create the window without showing it
        bool vsync = true;    // swap on vertical retrace when the driver allows
        int depthBits = 24;
        int stencilBits = 8;
        int samples = 0;
    };

    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow();

    // False (with one log line) when neither kind of context can be created.
    bool open(const Config& config);
    void close();

    bool isOpen() const { return window_ != nullptr; }
    bool isEs() const { return es_; }
    SDL_Window* handle() const { return window_; }

    // Framebuffer size in pixels and window size in screen coordinates.
    void drawableSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;
    // Fullscreen on the window's display (at the desktop's resolution) or back to the window
    // it was; the window system then reports the new size as a size change. False when the
    // window system refused.
    bool setFullscreen(bool on);
    bool isFullscreen() const;
    // Presents the back buffer. Read pixels before this: the back buffer is undefined after.
    void swap();
    // A short description of the context ("OpenGL ES 3.2 Mesa …, llvmpipe …").
    std::string describe() const;

private:
    bool tryCreate(const Config& config, bool es);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = true;
};

}  // namespace pf
