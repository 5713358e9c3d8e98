/*
 * Looks for signs of a sound output by reading the environment and file system, without opening a
 * device. findOutput() tries variables, server sockets, ALSA playback devices and finally other
 * paths, returning the first hit or "" when there is none. It asks its questions through System,
 * which thisMachine() fills with the real functions.
 */
#include "platform/backend/sdl/SoundOutputProbe.h"
#include "platform/backend/sdl/MachineFacts.h"

#include <dirent.h>

#include <cstdlib>

namespace pf {

SoundOutputProbe::System SoundOutputProbe::thisMachine() {
    System system;
    system.env = environmentValue;
    system.exists = pathExists;
    system.entries = [](const std::string& folder) {
        std::vector<std::string> names;
        // A folder that cannot be opened gives an empty list, the same as an empty folder.
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(dir);
        }
        return names;
    };
    return system;
}

namespace {

bool endsWith(const std::string& s, const std::string& end) {
    // The size test comes first because the unsigned subtraction would wrap for a string shorter
    // than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// ALSA's playback devices: pcmC<card>D<device>p (capture ones end in c).
bool isPlaybackDevice(const std::string& name) {
    // "pcmC0D0p" passes; "pcmC0D0c" fails on its last letter and "controlC0" on its prefix.
    return name.size() > 5 && name.compare(0, 4, "pcmC") == 0 && name.back() == 'p';
}

}  // namespace

std::string SoundOutputProbe::findOutput(const System& system) {
    // A variable that is set settles the search whatever its value, and the answer is the
    // variable's name, not its value.
    for (const char* name :
         {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE", "AUDIODEVICE", "ALSA_CONFIG_PATH"})
        if (!system.env(name).empty()) return name;

    std::vector<std::string> sockets = {"/run/pulse/native", "/var/run/pulse/native"};
    // With XDG_RUNTIME_DIR=/run/user/1000 this adds /run/user/1000/pulse/native and
    // /run/user/1000/pipewire-0, tried after the two fixed sockets.
    for (const char* dirName : {"XDG_RUNTIME_DIR", "PIPEWIRE_RUNTIME_DIR"}) {
        const std::string dir = system.env(dirName);
        if (dir.empty()) continue;
        sockets.push_back(dir + "/pulse/native");
        sockets.push_back(dir + "/pipewire-0");
    }
    for (const std::string& socket : sockets)
        if (system.exists(socket)) return socket;

    for (const std::string& name : system.entries("/dev/snd"))
        if (isPlaybackDevice(name)) return "/dev/snd/" + name;

    std::vector<std::string> paths = {"/etc/asound.conf", "/dev/dsp", "/tmp/sndio"};
    const std::string home = system.env("HOME");
    if (!home.empty()) {
        paths.push_back(home + "/.asoundrc");
        // Without XDG_RUNTIME_DIR the server's socket is in <machine>-runtime (a link to a
        // folder in /tmp that outlives the server; the socket does not).
        for (const std::string& name : system.entries(home + "/.config/pulse"))
            if (endsWith(name, "-runtime")) paths.push_back(home + "/.config/pulse/" + name + "/native");
    }
    // The order of insertion decides: system-wide paths win over those in the home folder, which
    // are absent when HOME is unset.
    for (const std::string& path : paths)
        if (system.exists(path)) return path;
    return "";
}

}  // namespace pf
