#pragma once
// SdlBackend: the desktop backend — an SDL window with an OpenGL ES 2 (or GL 2.1) context,
// its GlRenderer, SdlView and an SDL_mixer SdlAudioDevice.
//
// open() initialises SDL's video and events, calls the host's videoStarted, creates the window
// (size, title, surface attributes from the Application's GLContextAttrs), the renderer and
// the view, and opens audio (silent when there is no sound device). Install it with installBackend
// afterwards; uninstall before destroying it. The host paces frames and calls Director::mainLoop. Owns every
// piece; close() (or the destructor) releases them and quits SDL's subsystems it started. Game thread only.

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlView.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/core/GLContextAttrs.h"

namespace pf {

class SdlBackend : public Backend {
public:
    struct Config {
        std::string title = "Lumo";
        int width = 450;  // window size in screen coordinates
        int height = 800;
        bool hidden = false;
        bool vsync = true;
        bool audio = true;  // false: no sound device is opened at all
        GLContextAttrs attrs;
        // Where the renderer keeps its linked GL programs between runs (an absolute folder of
        // its own; empty: compiled at every start). See GlProgramCache.
        std::string programCacheFolder;
        // Called once SDL's video is started, before the window and its GL context are made
        // (most of open's time): where a host starts work of its own threads to overlap them.
        // Threads started before SDL's video slow its start: X's input-method set-up reads
        // its compose table character by character, and each read takes a lock once the
        // process has more than one thread.
        std::function<void()> videoStarted;
    };

    // Hands a web or mail address to the desktop's browser or mail program (SDL_OpenURL);
    // false when the desktop has none that takes it. Needs no open window.
    static bool openUrl(const std::string& url);

    SdlBackend() = default;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;
    ~SdlBackend() override;

    // False (with a log line) when SDL or the GL context cannot start.
    bool open(const Config& config);
    void close();

    View* getView() override { return view_.get(); }
    Renderer* getRenderer() override { return &renderer_; }
    AudioDevice* getAudioDevice() override { return &audio_; }

    SdlWindow& window() { return window_; }
    GlRenderer& renderer() { return renderer_; }
    SdlView& view() { return *view_; }
    SdlAudioDevice& audio() { return audio_; }

private:
    SdlWindow window_;
    GlRenderer renderer_;
    std::unique_ptr<SdlView> view_;
    SdlAudioDevice audio_;
    bool sdlStarted_ = false;
};

}  // namespace pf
