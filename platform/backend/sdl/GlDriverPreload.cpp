/*
 * Chooses an OpenGL driver file from environment variables, a /proc entry and a folder list, then
 * opens it on a worker thread. start() passes thisMachine() to driverFile(), which sees the
 * machine only through System; an empty file name means no worker is started.
 */
#include "platform/backend/sdl/GlDriverPreload.h"
#include "platform/backend/sdl/MachineFacts.h"

#include <dlfcn.h>

#include <cstdlib>
#include <future>
#include <mutex>

#ifndef PF_GL_DRIVER_DIR
#define PF_GL_DRIVER_DIR "/usr/lib/dri"
#endif

namespace pf {

namespace {

constexpr const char* kDriverName = "swrast_dri.so";

// The comparison is exact: "0" and "false" are off, but "FALSE" or "no" counts as on.
bool truthy(const std::string& value) {
    return !value.empty() && value != "0" && value != "false";
}

}  // namespace

GlDriverPreload::System GlDriverPreload::thisMachine() {
    System system;
    system.env = environmentValue;
    system.exists = pathExists;
    system.driverFolders = {PF_GL_DRIVER_DIR, "/usr/lib64/dri", "/usr/lib/dri"};
    return system;
}

std::string GlDriverPreload::driverFile(const System& system) {
    if (!truthy(system.env("LIBGL_ALWAYS_SOFTWARE"))) {
        const std::string vendor = system.env("__GLX_VENDOR_LIBRARY_NAME");
        // Naming "mesa" outright also skips the /proc check below, so Mesa is still chosen with
        // NVIDIA's kernel driver present.
        if (!vendor.empty() && vendor != "mesa") return "";
        if (vendor.empty() && system.exists("/proc/driver/nvidia")) return "";
    }
    std::vector<std::string> folders;
    const std::string path = system.env("LIBGL_DRIVERS_PATH");
    if (!path.empty()) {
        // Without a colon, find() gives npos and substr() keeps the whole value. "/a:/b" gives
        // "/a"; ":/b" gives an empty folder, which the loop skips, so the result is "".
        folders.push_back(path.substr(0, path.find(':')));
    } else {
        folders = system.driverFolders;
    }
    for (const std::string& folder : folders) {
        const std::string file = folder + "/" + kDriverName;
        if (!folder.empty() && system.exists(file)) return file;
    }
    return "";
}

void GlDriverPreload::start() {
    static std::once_flag started;
    std::call_once(started, [] {
        const std::string file = driverFile(thisMachine());
        // This return uses up the once flag too, so later calls do not look again.
        if (file.empty()) return;
        // Kept until the process ends, whose exit then waits for the worker. The flags are
        // those Mesa's loader opens its driver with, so that its open finds this one as is.
        static std::future<void> worker =
            std::async(std::launch::async, [file] { dlopen(file.c_str(), RTLD_NOW | RTLD_GLOBAL); });
    });
}

}  // namespace pf
