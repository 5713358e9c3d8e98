#pragma once
// EglSurface: the EGL display, context and drawing surface the EGL backend draws on.
//
// Two ways to get one:
//   createPbuffer   makes its own: a pbuffer surface of the given size on Mesa's surfaceless
//                   platform (no display server at all) with an OpenGL ES 2 context, made
//                   current on the calling thread; owned, and destroyed by close();
//   adoptCurrent    takes the context that is current on the calling thread, made by the host
//                   (on a phone the Java side's GLSurfaceView does it); not owned: close()
//                   only forgets it, and swap() presents the host's window surface.
// The surface asks for 8-bit RGBA, the depth bits and at least 8 stencil bits (clipping
// needs them) of the application's GLContextAttrs.
//
// A pbuffer is single-buffered: swap() does nothing visible there, so read pixels before it
// all the same, as on a window surface. Owns nothing GL beyond the context (the renderer
// owns its objects). One instance per backend; the thread that made it current only.

#include <string>

#include "platform/backend/gl/GlApi.h"
#include "platform/core/GLContextAttrs.h"

namespace pf {

class EglSurface {
public:
    EglSurface() = default;
    EglSurface(const EglSurface&) = delete;
    EglSurface& operator=(const EglSurface&) = delete;
    ~EglSurface();

    // False (one log line saying which step failed) when no surfaceless display, config,
    // surface or ES 2 context can be had.
    bool createPbuffer(int width, int height, const GLContextAttrs& attrs);
    // False when no context is current on this thread.
    bool adoptCurrent();
    void close();

    bool isOpen() const { return context_ != nullptr; }
    bool ownsContext() const { return owned_; }
    // Whether the context is the one current on this thread now.
    bool isCurrent() const;
    // The surface's size in pixels (0 x 0 when closed).
    void size(int& width, int& height) const;
    void swap();
    // "OpenGL ES 3.2 Mesa …, llvmpipe …" of the current context.
    std::string describe() const;

    // The loader the GL renderer takes: eglGetProcAddress.
    static GlProcLoader loader();

private:
    void* display_ = nullptr;  // EGLDisplay, EGLContext, EGLSurface (kept opaque here)
    void* context_ = nullptr;
    void* surface_ = nullptr;
    bool owned_ = false;
};

}  // namespace pf
