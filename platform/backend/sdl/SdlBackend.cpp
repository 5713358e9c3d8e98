/*
 * Brings up SDL video, the window, the renderer, the view and audio in that order, and releases
 * them again. Once SDL has started, a failing step in open() goes through close(), which therefore
 * has to cope with a partly built backend.
 */
#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include "platform/base/Log.h"

namespace pf {

bool SdlBackend::openUrl(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

SdlBackend::~SdlBackend() {
    close();
}

bool SdlBackend::open(const Config& config) {
    // Opening again destroys the previous view, so pointers taken from getView() before this are
    // stale.
    close();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("SDL: cannot start video: %s", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    if (config.videoStarted) config.videoStarted();
    SdlWindow::Config wc;
    wc.title = config.title;
    wc.width = config.width;
    wc.height = config.height;
    wc.hidden = config.hidden;
    wc.vsync = config.vsync;
    wc.depthBits = config.attrs.depthBits;
    // A request for 0 or 4 bits becomes 8, while 16 stays 16.
    wc.stencilBits = config.attrs.stencilBits < 8 ? 8 : config.attrs.stencilBits;  // clipping needs 8
    wc.samples = config.attrs.multisamplingCount;
    if (!window_.open(wc)) {
        close();
        return false;
    }
    if (!renderer_.init(window_.isEs(), SDL_GL_GetProcAddress, config.programCacheFolder)) {
        log("SDL: the OpenGL context (%s) cannot run the renderer", window_.describe().c_str());
        close();
        return false;
    }
    view_ = std::make_unique<SdlView>(window_, renderer_);
    // The result is ignored because a missing sound device must not fail the whole backend.
    if (config.audio) audio_.open();
    return true;
}

void SdlBackend::close() {
    audio_.close();
    // The renderer shuts down while the window is still open, and the view goes before the window
    // it was built on.
    if (window_.isOpen()) renderer_.shutdown();
    view_.reset();
    window_.close();
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlStarted_ = false;
}

}  // namespace pf
