#include "platform/backend/gl/GlApi.h"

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
    return true;
}

}  // namespace pf
