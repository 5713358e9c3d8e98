/*
 * Opens one SDL window with an OpenGL context and keeps both handles until close() or the
 * destructor frees them. open() drops any earlier pair, then calls tryCreate() for ES and, failing
 * that, for desktop GL; the first success fills window_, context_ and es_. The other methods test
 * the handle they need, so without a window they do nothing or report zeros or false.
 */
#include "platform/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/backend/gl/GlApi.h"
#include "platform/base/Log.h"

namespace pf {

SdlWindow::~SdlWindow() {
    close();
}

bool SdlWindow::tryCreate(const Config& config, bool es) {
    // Attributes are global to SDL and must be set before the window is created. The reset clears
    // what a failed ES attempt left behind.
    SDL_GL_ResetAttributes();
    // Desktop GL 2.1 predates profiles, so the mask is 0 there.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, config.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, config.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, config.samples);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (!window_) return false;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The window goes too, so a second attempt starts from null and overwrites no live handle.
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // Set only on success and untouched by close(), so isEs() describes a context only while one
    // exists.
    es_ = es;
    return true;
}

bool SdlWindow::open(const Config& config) {
    close();
    const char* force = std::getenv("LUMO_GL");
    bool forceDesktop = force && std::strcmp(force, "gl21") == 0;
    // A forced desktop context short-circuits past the ES attempt.
    if (!forceDesktop && tryCreate(config, true)) {
        // ok
    } else if (!tryCreate(config, false)) {
        log("SDL: no OpenGL ES 2 or OpenGL 2.1 window: %s", SDL_GetError());
        return false;
    }
    // Acts on the current context, so it must follow tryCreate(). A refused interval does not fail
    // open().
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    return true;
}

void SdlWindow::close() {
    // The context goes before its window; nulling both handles makes repeated calls harmless.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

void SdlWindow::drawableSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
}

void SdlWindow::windowSize(int& w, int& h) const {
    w = h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
}

bool SdlWindow::setFullscreen(bool on) {
    if (!window_) return false;
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

bool SdlWindow::isFullscreen() const {
    // The desktop flag has several bits, including the plain fullscreen one, so all of them are
    // compared.
    return window_ &&
           (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

std::string SdlWindow::describe() const {
    if (!context_) return "no context";
    auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return "unknown context";
    auto str = [&](GLenum e) {
        const GLubyte* s = getString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

}  // namespace pf
