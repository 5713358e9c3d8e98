/*
 * Loads a system library at run time and looks up its symbols, logging failures under the caller's
 * topic.
 */
#include "platform/base/SharedLibrary.h"

#include <dlfcn.h>

#include "platform/base/Log.h"

namespace pf {

SharedLibrary SharedLibrary::open(const char* file, const char* topic) {
    // RTLD_NOW resolves undefined functions here, so an unmet dependency fails the open, not a
    // later call.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        log("%s: cannot load %s (%s)", topic, file, why ? why : "unknown error");
    }
    // Only the pointers are kept, so both strings must outlive this value.
    return SharedLibrary(handle, file, topic);
}

void* SharedLibrary::symbol(const char* name) const {
    void* found = dlsym(handle_, name);
    if (!found) log("%s: %s has no %s", topic_, file_, name);
    return found;
}

}  // namespace pf
