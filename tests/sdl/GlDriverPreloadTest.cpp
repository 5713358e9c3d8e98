// Which GL driver file is loaded ahead, on made-up machines: each case is the environment,
// the files present, and the file that must be chosen ("" for none).
#include "platform/backend/sdl/GlDriverPreload.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using pf::GlDriverPreload;

namespace {

// One made-up machine. A variable left out of env reads as an empty string, and paths holds exact
// names: listing a folder says nothing of the files in it. An empty chosen means that no file may
// be loaded ahead.
struct Machine {
    const char* what;
    std::map<std::string, std::string> env;
    std::set<std::string> paths;
    const char* chosen;
};

// The cases pin down which sign wins. The NVIDIA entry under /proc rules Mesa's file out, unless
// LIBGL_ALWAYS_SOFTWARE is "1" or the GLX vendor is named as mesa. LIBGL_DRIVERS_PATH replaces the
// built-in folders instead of adding to them, so a path without the driver yields nothing.
const Machine kMachines[] = {
    {"Mesa in the distribution's folder",
     {},
     {"/usr/lib/arch/dri/swrast_dri.so"},
     "/usr/lib/arch/dri/swrast_dri.so"},
    {"Mesa in a later folder of the list",
     {},
     {"/usr/lib64/dri/swrast_dri.so"},
     "/usr/lib64/dri/swrast_dri.so"},
    {"no Mesa driver installed", {}, {"/usr/lib/arch/dri"}, ""},
    {"the folder of LIBGL_DRIVERS_PATH, its first one",
     {{"LIBGL_DRIVERS_PATH", "/opt/mesa/dri:/usr/lib/arch/dri"}},
     {"/opt/mesa/dri/swrast_dri.so", "/usr/lib/arch/dri/swrast_dri.so"},
     "/opt/mesa/dri/swrast_dri.so"},
    {"LIBGL_DRIVERS_PATH without the driver: Mesa would not find the installed one either",
     {{"LIBGL_DRIVERS_PATH", "/opt/mesa/dri"}},
     {"/usr/lib/arch/dri/swrast_dri.so"},
     ""},
    {"NVIDIA's driver serves GL", {}, {"/proc/driver/nvidia", "/usr/lib/arch/dri/swrast_dri.so"}, ""},
    {"NVIDIA's driver present, Mesa's software rasteriser asked for",
     {{"LIBGL_ALWAYS_SOFTWARE", "1"}},
     {"/proc/driver/nvidia", "/usr/lib/arch/dri/swrast_dri.so"},
     "/usr/lib/arch/dri/swrast_dri.so"},
    {"another GLX vendor named",
     {{"__GLX_VENDOR_LIBRARY_NAME", "nvidia"}},
     {"/usr/lib/arch/dri/swrast_dri.so"},
     ""},
    {"Mesa named as the GLX vendor",
     {{"__GLX_VENDOR_LIBRARY_NAME", "mesa"}},
     {"/proc/driver/nvidia", "/usr/lib/arch/dri/swrast_dri.so"},
     "/usr/lib/arch/dri/swrast_dri.so"},
    {"software rendering switched off counts as not asked",
     {{"LIBGL_ALWAYS_SOFTWARE", "0"}},
     {"/proc/driver/nvidia", "/usr/lib/arch/dri/swrast_dri.so"},
     ""},
};

}  // namespace

TEST(GlDriverPreload, ChoosesMesasDriverFileWhereMesaServesGl) {
    for (const Machine& machine : kMachines) {
        SCOPED_TRACE(machine.what);
        GlDriverPreload::System system;
        // The lambdas hold machine by reference, which is enough because system lives no longer
        // than this pass of the loop.
        system.env = [&machine](const char* name) {
            auto it = machine.env.find(name);
            return it == machine.env.end() ? std::string() : it->second;
        };
        system.exists = [&machine](const std::string& path) { return machine.paths.count(path) != 0; };
        // The order matters: with the file only in /usr/lib64/dri, the search has to pass the
        // first folder and go on to the second.
        system.driverFolders = {"/usr/lib/arch/dri", "/usr/lib64/dri", "/usr/lib/dri"};
        EXPECT_EQ(GlDriverPreload::driverFile(system), machine.chosen);
    }
}

TEST(GlDriverPreload, ThisMachinesDriverIsAFileThatExists) {
    const GlDriverPreload::System system = GlDriverPreload::thisMachine();
    const std::string file = GlDriverPreload::driverFile(system);
    // A machine with no suitable driver is a valid result, so an empty name passes.
    if (!file.empty()) {
        EXPECT_TRUE(system.exists(file)) << file;
    }
    GlDriverPreload::start();
    GlDriverPreload::start();  // once only; returns at once
}
