/*
 * Holds one display, context and surface, either built here as a pbuffer or taken from what the
 * host made current. The owned_ flag decides whether close() destroys the EGL objects or just
 * forgets them. createPbuffer stores each handle as soon as it exists, so close() can undo a setup
 * that failed halfway. Size queries and swaps then work the same way on either kind.
 */
#include "platform/backend/egl/EglSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>

#include "platform/base/Log.h"

namespace pf {

namespace {

void* procAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

const char* eglErrorName() {
    // eglGetError reports the latest EGL call on this thread and resets the error as it is read. A
    // failing step therefore has to log before it calls close(), whose own EGL calls would replace
    // the error.
    switch (eglGetError()) {
        case EGL_SUCCESS:
            return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED:
            return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ALLOC:
            return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE:
            return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG:
            return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT:
            return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY:
            return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:
            return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER:
            return "EGL_BAD_PARAMETER";
        case EGL_BAD_SURFACE:
            return "EGL_BAD_SURFACE";
        default:
            return "another EGL error";
    }
}

}  // namespace

EglSurface::~EglSurface() {
    close();
}

GlProcLoader EglSurface::loader() {
    return procAddress;
}

bool EglSurface::createPbuffer(int width, int height, const GLContextAttrs& attrs) {
    // Whatever was held before is given up first, even when the new size is then refused.
    close();
    if (width <= 0 || height <= 0) {
        log("EGL: no pbuffer of %d x %d pixels", width, height);
        return false;
    }
    // This is an extension function, so it is looked up at run time and may be absent.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        log("EGL: no eglGetPlatformDisplayEXT");
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        log("EGL: no surfaceless display (%s)", eglErrorName());
        return false;
    }
    // From here the display is initialised and must be terminated, so it is marked as owned before
    // any later step can fail.
    display_ = display;
    owned_ = true;
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
    // so it is set before that call.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("EGL: no OpenGL ES API (%s)", eglErrorName());
        close();
        return false;
    }
    // Colour, depth and stencil sizes are minimums, so the chosen config may have more bits. A
    // request for 0 stencil bits becomes 8, while 16 stays 16.
    const EGLint configAttrs[] = {EGL_SURFACE_TYPE,
                                  EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES2_BIT,
                                  EGL_RED_SIZE,
                                  attrs.redBits,
                                  EGL_GREEN_SIZE,
                                  attrs.greenBits,
                                  EGL_BLUE_SIZE,
                                  attrs.blueBits,
                                  EGL_ALPHA_SIZE,
                                  attrs.alphaBits,
                                  EGL_DEPTH_SIZE,
                                  attrs.depthBits,
                                  EGL_STENCIL_SIZE,
                                  std::max(attrs.stencilBits, 8),
                                  EGL_SAMPLES,
                                  attrs.multisamplingCount,
                                  EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed with no match at all, so the count is checked as well. The log
    // line then names EGL_SUCCESS.
    if (!eglChooseConfig(display, configAttrs, &config, 1, &count) || count < 1) {
        log("EGL: no pbuffer config with ES 2, RGBA and a stencil (%s)", eglErrorName());
        close();
        return false;
    }
    const EGLint surfaceAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttrs);
    if (surface == EGL_NO_SURFACE) {
        log("EGL: no pbuffer of %d x %d (%s)", width, height, eglErrorName());
        close();
        return false;
    }
    surface_ = surface;
    // Without this attribute EGL would make an ES 1 context.
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) {
        log("EGL: no OpenGL ES 2 context (%s)", eglErrorName());
        close();
        return false;
    }
    context_ = context;
    // The one pbuffer serves for both drawing and reading, so pixels can be read back from what
    // was drawn.
    if (!eglMakeCurrent(display, surface, surface, context)) {
        log("EGL: the context cannot be made current (%s)", eglErrorName());
        close();
        return false;
    }
    return true;
}

bool EglSurface::adoptCurrent() {
    EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT) {
        log("EGL: no context is current on this thread");
        return false;
    }
    if (context == context_) {
        // Ours already (a pbuffer made here, or the host's context seen before): only the
        // drawing surface may have changed.
        surface_ = eglGetCurrentSurface(EGL_DRAW);
        return true;
    }
    close();
    display_ = eglGetCurrentDisplay();
    context_ = context;
    surface_ = eglGetCurrentSurface(EGL_DRAW);
    // The handles belong to the host, so close() must not destroy them.
    owned_ = false;
    return true;
}

void EglSurface::close() {
    if (owned_ && display_) {
        EGLDisplay display = display_;
        // The context is released first because EGL puts off destroying a context or surface that
        // is still current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display, context_);
        if (surface_) eglDestroySurface(display, surface_);
        eglTerminate(display);
    }
    // Cleared handles make a second close() do nothing, which the destructor and createPbuffer
    // rely on.
    display_ = context_ = surface_ = nullptr;
    owned_ = false;
}

bool EglSurface::isCurrent() const {
    // The null check matters: with no context current, EGL returns a null one, which would
    // otherwise equal the context_ of a closed surface.
    return context_ && eglGetCurrentContext() == context_;
}

void EglSurface::size(int& width, int& height) const {
    // Both results start at 0 and are written only if both queries succeed, so a caller never sees
    // just one of them filled in.
    width = height = 0;
    if (!display_ || !surface_) return;
    EGLint w = 0, h = 0;
    if (eglQuerySurface(display_, surface_, EGL_WIDTH, &w) &&
        eglQuerySurface(display_, surface_, EGL_HEIGHT, &h)) {
        width = w;
        height = h;
    }
}

void EglSurface::swap() {
    if (display_ && surface_) eglSwapBuffers(display_, surface_);
}

std::string EglSurface::describe() const {
    // glGetString needs a current context, so this is checked before the function is looked up.
    if (!isCurrent()) return "no current context";
    auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(procAddress("glGetString"));
    if (!getString) return "unknown context";
    auto str = [&](GLenum e) {
        const GLubyte* s = getString(e);
        // glGetString returns null on an error, and a std::string must not be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

}  // namespace pf
