// Whether a machine has a sound output, told from a made-up environment and file system: each
// case is one machine and what the probe must find on it.
#include "platform/backend/sdl/SoundOutputProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

using pf::SoundOutputProbe;

namespace {

// One row of the table: the variables and paths a made-up machine has, and the exact text the
// probe must return for it. systemOf turns a row into the three lookups the probe takes, so the
// table test touches neither the real environment nor the real disk; only the last test does.
struct Machine {
    const char* what;
    std::map<std::string, std::string> env;
    std::set<std::string> paths;  // files and folders; a folder lists the paths right under it
    const char* found;            // "" for no output
};

// The lookups hold a reference to the machine, not a copy, so it must outlive the returned system;
// the rows of kMachines do.
SoundOutputProbe::System systemOf(const Machine& machine) {
    SoundOutputProbe::System system;
    system.env = [&machine](const char* name) {
        // An unset variable reads as an empty string, so the probe cannot tell it from one set to
        // nothing.
        auto it = machine.env.find(name);
        return it == machine.env.end() ? std::string() : it->second;
    };
    // Only listed paths exist: a file's parent folders do not, unless they have entries of their
    // own.
    system.exists = [&machine](const std::string& path) { return machine.paths.count(path) != 0; };
    system.entries = [&machine](const std::string& folder) {
        std::vector<std::string> names;
        // Keeps direct children only, without their folder: for /home/ann/.config/pulse, the path
        // ending in abc-runtime/native is passed over, and abc-runtime is found because it is
        // listed itself.
        for (const std::string& path : machine.paths)
            if (path.size() > folder.size() + 1 && path.compare(0, folder.size() + 1, folder + "/") == 0 &&
                path.find('/', folder.size() + 1) == std::string::npos)
                names.push_back(path.substr(folder.size() + 1));
        return names;
    };
    return system;
}

// Must stay above kMachines, whose rows copy it during static initialisation.
const std::map<std::string, std::string> kHome = {{"HOME", "/home/ann"}};

// The expected text is the name of the deciding variable or the full path found.
const Machine kMachines[] = {
    {"a container: nothing", kHome, {"/dev/null", "/home/ann"}, ""},
    {"a driver asked for by name", {{"SDL_AUDIODRIVER", "dummy"}}, {}, "SDL_AUDIODRIVER"},
    {"an empty driver setting counts as none", {{"SDL_AUDIODRIVER", ""}}, {}, ""},
    {"a sound server given by address", {{"PULSE_SERVER", "tcp:host"}}, {}, "PULSE_SERVER"},
    {"a session's sound server",
     {{"XDG_RUNTIME_DIR", "/run/user/1000"}},
     {"/run/user/1000/pulse/native"},
     "/run/user/1000/pulse/native"},
    {"a session's PipeWire",
     {{"XDG_RUNTIME_DIR", "/run/user/1000"}},
     {"/run/user/1000/pipewire-0"},
     "/run/user/1000/pipewire-0"},
    {"a session without a sound server", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {"/run/user/1000/bus"}, ""},
    {"the system-wide sound server", {}, {"/run/pulse/native"}, "/run/pulse/native"},
    {"a sound card's playback device",
     {},
     {"/dev/snd/controlC0", "/dev/snd/pcmC0D0c", "/dev/snd/pcmC0D3p"},
     "/dev/snd/pcmC0D3p"},
    {"a card that only records", {}, {"/dev/snd/controlC0", "/dev/snd/pcmC0D0c", "/dev/snd/timer"}, ""},
    {"an ALSA configuration of the machine", {}, {"/etc/asound.conf"}, "/etc/asound.conf"},
    {"an ALSA configuration of the user", kHome, {"/home/ann/.asoundrc"}, "/home/ann/.asoundrc"},
    {"an OSS device", {}, {"/dev/dsp"}, "/dev/dsp"},
    {"a sound server without XDG_RUNTIME_DIR",
     kHome,
     {"/home/ann/.config/pulse/abc-runtime", "/home/ann/.config/pulse/abc-runtime/native"},
     "/home/ann/.config/pulse/abc-runtime/native"},
    {"the link a stopped sound server left behind",
     kHome,
     {"/home/ann/.config/pulse/abc-runtime", "/home/ann/.config/pulse/cookie"},
     ""},
};

}  // namespace

TEST(SoundOutputProbe, FindsWhatAMachineCanPlayThroughAndNothingWhereThereIsNone) {
    for (const Machine& machine : kMachines) {
        SCOPED_TRACE(machine.what);
        EXPECT_EQ(SoundOutputProbe::findOutput(systemOf(machine)), machine.found);
    }
}

TEST(SoundOutputProbe, ReadsThisMachine) {
    // Whatever this machine has, a driver named in the environment is always something.
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(SoundOutputProbe::findOutput(), "SDL_AUDIODRIVER");
    SoundOutputProbe::System system = SoundOutputProbe::thisMachine();
    EXPECT_TRUE(system.exists("/"));
    EXPECT_FALSE(system.exists("/no/such/path"));
    EXPECT_TRUE(system.entries("/no/such/folder").empty());
    // The pointer now serves only as a null test, so a variable that was unset is removed again,
    // not left empty. The checks above are EXPECT, not ASSERT, so a failure still reaches this
    // restore.
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
