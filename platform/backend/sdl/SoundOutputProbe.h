#pragma once
// SoundOutputProbe: whether this machine has anything SDL's audio drivers could play through,
// told from the environment and a few paths alone, before SDL's audio subsystem is started.
// Starting it to find nothing costs milliseconds (every driver is loaded and tried in turn,
// and stopping it again waits for them), so where the probe finds nothing the sound output is
// not opened at all.
//
// Something to play through is any of: a driver chosen by SDL_AUDIODRIVER (SDL then decides,
// e.g. "dummy" in tests); a sound server named by PULSE_SERVER, PIPEWIRE_REMOTE or AUDIODEVICE
// (sndio) or listening on its socket ($XDG_RUNTIME_DIR/pulse/native, .../pipewire-0, the
// system-wide /run/pulse/native, ~/.config/pulse/<machine>-runtime/native, the sndio
// folder /tmp/sndio); a playback device of a sound card (/dev/snd/pcmC<card>D<device>p); an ALSA
// configuration that may name other outputs (ALSA_CONFIG_PATH, /etc/asound.conf, ~/.asoundrc);
// an OSS device (/dev/dsp). A machine with none of them (a server, a container, CI) has no
// sound output.
//
// The probe reads through a System, so tests can give it a machine of their own. Any thread.

#include <functional>
#include <string>
#include <vector>

namespace pf {

class SoundOutputProbe {
public:
    // What the probe looks at.
    struct System {
        std::function<std::string(const char* name)> env;                            // "" when unset
        std::function<bool(const std::string& path)> exists;                         // a file or folder
        std::function<std::vector<std::string>(const std::string& folder)> entries;  // names in a folder
    };
    // This process's environment and file system.
    static System thisMachine();

    // What was found to play through (a variable, a path), or "" when there is nothing.
    static std::string findOutput(const System& system);
    static std::string findOutput() { return findOutput(thisMachine()); }
};

}  // namespace pf
