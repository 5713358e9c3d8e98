#include "platform/backend/gl/GlApi.h"

#include <cstring>
#include <string>

#include "platform/base/Log.h"

namespace pf {

namespace {

// Looks a function up by its core name, then by its EXT name (framebuffer objects on desktop
// drivers that only expose the extension).
void* lookUp(GlProcLoader loader, const char* name) {
    void* p = loader(name);
    if (!p) p = loader((std::string(name) + "EXT").c_str());
    return p;
}

}  // namespace

bool GlApi::load(bool esContext, GlProcLoader loader) {
    es = esContext;
    if (!loader) {
        log("GL: no function loader");
        return false;
    }
#define PF_GL_LOAD(type, name)                                 \
    name = reinterpret_cast<type>(lookUp(loader, "gl" #name)); \
    if (!name) {                                               \
        log("GL: the context has no gl%s", #name);             \
        return false;                                          \
    }
    PF_GL_FUNCTIONS(PF_GL_LOAD)
#undef PF_GL_LOAD
    // A window system's loader may answer any name (GLX does), so the extension string and
    // the count of binary formats decide whether the functions are there.
    const char* extensions = reinterpret_cast<const char*>(GetString(GL_EXTENSIONS));
    const char* wanted = es ? "GL_OES_get_program_binary" : "GL_ARB_get_program_binary";
    GLint formats = 0;
    if (extensions && std::strstr(extensions, wanted)) GetIntegerv(kGlNumProgramBinaryFormats, &formats);
    if (formats > 0) {
        const char* suffix = es ? "OES" : "";
        GetProgramBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYOESPROC>(
            loader((std::string("glGetProgramBinary") + suffix).c_str()));
        ProgramBinary = reinterpret_cast<PFNGLPROGRAMBINARYOESPROC>(
            loader((std::string("glProgramBinary") + suffix).c_str()));
        if (!GetProgramBinary || !ProgramBinary) {
            GetProgramBinary = nullptr;
            ProgramBinary = nullptr;
        }
    }
    return true;
}

}  // namespace pf
