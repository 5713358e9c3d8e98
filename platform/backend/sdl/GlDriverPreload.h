#pragma once
// GlDriverPreload: loads Mesa's OpenGL driver on a worker thread while the program starts, so
// that making the window's GL context finds it loaded.
//
// The first GL context loads the driver: with Mesa one shared object that holds all its
// drivers (swrast_dri.so and the hardware drivers' names are links to the same file), which
// brings LLVM with it: tens of milliseconds of the dynamic loader's mapping and relocating,
// on the thread that makes the context. Started first thing, a worker does that work while
// the program starts SDL and its own pieces, and the context's creation then only finds the
// object loaded. Loads take the dynamic loader's lock, so other loads wait for the worker
// meanwhile (for work they would otherwise have waited for on their own thread).
//
// The driver file is swrast_dri.so in the first folder of LIBGL_DRIVERS_PATH, else in the
// first of the folders Mesa installs its drivers in that holds one. Nothing is loaded where
// there is none, nor where NVIDIA's driver serves GL (its kernel driver is present, or
// __GLX_VENDOR_LIBRARY_NAME names another vendor than Mesa) unless LIBGL_ALWAYS_SOFTWARE asks
// for Mesa's software rasteriser.
//
// start() is idempotent and returns at once; the worker is joined when the process exits.

#include <functional>
#include <string>
#include <vector>

namespace pf {

class GlDriverPreload {
public:
    // What the choice of the driver file looks at.
    struct System {
        std::function<std::string(const char* name)> env;     // "" when unset
        std::function<bool(const std::string& path)> exists;  // a file or folder
        std::vector<std::string> driverFolders;               // where Mesa installs drivers
    };
    static System thisMachine();

    // The file start() loads, or "" when nothing is to be loaded.
    static std::string driverFile(const System& system);

    // Starts loading driverFile(thisMachine()) on a worker thread (once).
    static void start();
};

}  // namespace pf
