/*
 * Ties the renderer to one GL context: attaching adopts the current context, starts the renderer
 * on it and takes over the surface size. rendererReady_ and rendererContext_ record that tie, and
 * later attaches are checked against them.
 */
#include "platform/backend/egl/EglBackend.h"

#include <EGL/egl.h>

#include "platform/base/Log.h"

namespace pf {

EglBackend::~EglBackend() {
    close();
}

bool EglBackend::createPbufferSurface(int width, int height, const GLContextAttrs& attrs) {
    close();
    return surface_.createPbuffer(width, height, attrs);
}

bool EglBackend::attachCurrentContext() {
    if (!surface_.adoptCurrent()) return false;
    void* context = eglGetCurrentContext();
    if (rendererReady_ && context == rendererContext_) return true;
    if (rendererReady_) {
        // The textures' pictures were dropped after their upload into the old context, so
        // they cannot be made again in a new one.
        log("EGL: the GL context changed; the textures of the old one cannot be restored");
        return false;
    }
    if (!renderer_.init(true, EglSurface::loader())) {
        log("EGL: the context (%s) cannot run the renderer", surface_.describe().c_str());
        return false;
    }
    rendererContext_ = context;
    rendererReady_ = true;
    int w = 0, h = 0;
    surface_.size(w, h);
    // A surface that cannot tell its size reports 0 x 0; the size then has to come from the host
    // through setSurfaceSize.
    if (w > 0 && h > 0) setSurfaceSize(w, h);
    return true;
}

void EglBackend::setSurfaceSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    renderer_.setDrawableSize(width, height);
    view_.setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
}

void EglBackend::close() {
    // Deleting GL objects needs a current context, and closing an owned surface destroys it, so
    // the renderer shuts down first.
    if (rendererReady_ && surface_.isCurrent()) renderer_.shutdown();
    rendererReady_ = false;
    rendererContext_ = nullptr;
    surface_.close();
}

}  // namespace pf
