#pragma once
// EglBackend: the backend of a host that owns the surface and the frame loop — on a phone the
// Java activity's GLSurfaceView; in the tests a pbuffer on Mesa's surfaceless EGL platform.
// An EglSurface (the context), the shared GlRenderer drawing on it, an EglView fed by the
// host, and no sound device (the audio engine stays silent).
//
// The host first gets a context current on its thread (createPbufferSurface makes one; a
// GLSurfaceView makes its own), then calls attachCurrentContext, which takes it and starts the
// renderer with eglGetProcAddress, and reports the surface size with setSurfaceSize. A second
// attach with the same context keeps everything (only the surface may be new); a different
// context is refused (logged): the renderer drops each picture once it is uploaded, so the
// textures of a lost context cannot be made again. The host keeps its context across pauses. Install with
// installBackend once attached; uninstall before destroying it. The host calls Director::mainLoop once per
// frame. Owns every piece. Game thread only (the thread the context is current on).

#include "platform/backend/Backend.h"
#include "platform/backend/egl/EglSurface.h"
#include "platform/backend/egl/EglView.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/core/GLContextAttrs.h"

namespace pf {

class EglBackend : public Backend {
public:
    EglBackend() : view_(surface_) {}
    EglBackend(const EglBackend&) = delete;
    EglBackend& operator=(const EglBackend&) = delete;
    ~EglBackend() override;

    // Makes a pbuffer of width x height pixels and an ES 2 context of its own, current on
    // this thread. False (logged) when EGL cannot.
    bool createPbufferSurface(int width, int height, const GLContextAttrs& attrs);
    // Takes the context current on this thread and starts the renderer on it. False (logged)
    // when none is current or it cannot run the renderer.
    bool attachCurrentContext();
    bool isAttached() const { return rendererReady_; }
    // The surface's size in pixels, as the host reports it.
    void setSurfaceSize(int width, int height);
    void close();

    View* getView() override { return &view_; }
    Renderer* getRenderer() override { return &renderer_; }
    AudioDevice* getAudioDevice() override { return nullptr; }

    EglSurface& surface() { return surface_; }
    EglView& view() { return view_; }
    GlRenderer& renderer() { return renderer_; }

private:
    EglSurface surface_;
    EglView view_;
    GlRenderer renderer_;
    void* rendererContext_ = nullptr;  // the context the renderer's objects live in
    bool rendererReady_ = false;
};

}  // namespace pf
