#pragma once
// GlApi: the OpenGL entry points the GL renderer uses, loaded at run time.
//
// The renderer runs on an OpenGL ES 2 context or, where none can be had, a desktop OpenGL 2.1
// context. Both expose the same subset of functions used here, so every call goes through
// this table, filled once a context is current by the loader function of the backend that
// made the context (SDL_GL_GetProcAddress in the SDL backend, eglGetProcAddress in the EGL
// one). Nothing links against a GL library directly, which keeps the ES/desktop choice a
// run-time decision and the renderer free of any window system.
//
// One instance per context, owned by the renderer; game thread only.

#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace pf {

// Constants that the ES 2 header lacks but the code needs on either kind of context.
constexpr GLenum kGlDepth24Stencil8 = 0x88F0;          // packed depth/stencil renderbuffer format
constexpr GLenum kGlProgramBinaryLength = 0x8741;      // GL_PROGRAM_BINARY_LENGTH(_OES)
constexpr GLenum kGlNumProgramBinaryFormats = 0x87FE;  // GL_NUM_PROGRAM_BINARY_FORMATS(_OES)

// Looks up a GL function of the current context by name; null when there is none.
using GlProcLoader = void* (*)(const char* name);

struct GlApi {
#define PF_GL_FUNCTIONS(X)                                         \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                       \
    X(PFNGLATTACHSHADERPROC, AttachShader)                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)             \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                             \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                   \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                 \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)               \
    X(PFNGLBUFFERDATAPROC, BufferData)                             \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                       \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)     \
    X(PFNGLCLEARPROC, Clear)                                       \
    X(PFNGLCLEARCOLORPROC, ClearColor)                             \
    X(PFNGLCLEARSTENCILPROC, ClearStencil)                         \
    X(PFNGLCOLORMASKPROC, ColorMask)                               \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                       \
    X(PFNGLCREATESHADERPROC, CreateShader)                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                       \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                       \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)           \
    X(PFNGLDELETESHADERPROC, DeleteShader)                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                     \
    X(PFNGLDISABLEPROC, Disable)                                   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray) \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                             \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                         \
    X(PFNGLENABLEPROC, Enable)                                     \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)   \
    X(PFNGLFINISHPROC, Finish)                                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)         \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                             \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                 \
    X(PFNGLGENTEXTURESPROC, GenTextures)                           \
    X(PFNGLGETERRORPROC, GetError)                                 \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)               \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                 \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                           \
    X(PFNGLGETSTRINGPROC, GetString)                               \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)             \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                           \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                           \
    X(PFNGLREADPIXELSPROC, ReadPixels)                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)           \
    X(PFNGLSCISSORPROC, Scissor)                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                         \
    X(PFNGLSTENCILFUNCPROC, StencilFunc)                           \
    X(PFNGLSTENCILMASKPROC, StencilMask)                           \
    X(PFNGLSTENCILOPPROC, StencilOp)                               \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                             \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                       \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                       \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                               \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                 \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)           \
    X(PFNGLVIEWPORTPROC, Viewport)

#define PF_GL_DECLARE(type, name) type name = nullptr;
    PF_GL_FUNCTIONS(PF_GL_DECLARE)
#undef PF_GL_DECLARE

    // Program binaries (OES_get_program_binary on ES, ARB_get_program_binary on desktop GL):
    // null unless the context has the extension and at least one binary format.
    PFNGLGETPROGRAMBINARYOESPROC GetProgramBinary = nullptr;
    PFNGLPROGRAMBINARYOESPROC ProgramBinary = nullptr;

    // True on an OpenGL ES context (shaders use "#version 100" and precision qualifiers),
    // false on desktop OpenGL 2.1 ("#version 120").
    bool es = true;

    // Loads every entry point from the current context through the loader. Framebuffer
    // functions fall back to their EXT names on old desktop drivers. False (and one log line
    // naming the first missing function) when any is absent or there is no loader. The
    // optional program-binary functions are looked up only where the context offers them.
    bool load(bool esContext, GlProcLoader loader);
};

}  // namespace pf
