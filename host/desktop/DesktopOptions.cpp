#include "host/desktop/DesktopOptions.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>

namespace {

bool isDir(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool parseLong(const std::string& s, long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !(v == v)) return false;
    out = v;
    return true;
}

}  // namespace

bool DesktopOptions::parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        size_t eq = arg.find('=');
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        auto needValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--startup-time") {
            startupTime = true;
        } else if (arg == "--no-vsync") {
            vsync = false;
        } else if (arg == "--fixed-dt") {
            fixedDt = true;
        } else if (arg == "--size") {
            if (!needValue(v)) return false;
            size_t x = v.find_first_of("xX");
            long w = 0, h = 0;
            if (x == std::string::npos || !parseLong(v.substr(0, x), w) || !parseLong(v.substr(x + 1), h) ||
                w < 1 || h < 1 || w > 16384 || h > 16384) {
                error = "--size wants WIDTHxHEIGHT, e.g. 450x800 (got \"" + v + "\")";
                return false;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else if (arg == "--frames") {
            if (!needValue(v)) return false;
            if (!parseLong(v, frames) || frames < 0) {
                error = "--frames wants a count of frames (got \"" + v + "\")";
                return false;
            }
        } else if (arg == "--seconds") {
            if (!needValue(v)) return false;
            if (!parseDouble(v, seconds) || seconds < 0) {
                error = "--seconds wants a number of seconds (got \"" + v + "\")";
                return false;
            }
        } else if (arg == "--writable") {
            if (!needValue(writable)) return false;
        } else if (arg == "--assets") {
            if (!needValue(assets)) return false;
        } else if (arg == "--lang") {
            if (!needValue(v)) return false;
            if (v != "en" && v != "zh-Hans" && v != "zh-Hant") {
                error = "--lang wants en, zh-Hans or zh-Hant (got \"" + v + "\")";
                return false;
            }
            language = v;
        } else if (arg == "--channel") {
            if (!needValue(channel)) return false;
        } else if (arg == "--seed") {
            if (!needValue(v)) return false;
            long s = 0;
            if (!parseLong(v, s) || s < 0) {
                error = "--seed wants a non-negative integer (got \"" + v + "\")";
                return false;
            }
            hasSeed = true;
            seed = static_cast<unsigned long>(s);
        } else if (arg == "--script") {
            if (!needValue(script)) return false;
        } else if (arg == "--demo") {
            if (!needValue(demo)) return false;
        } else if (arg == "--autoplay") {
            if (!needValue(autoplay)) return false;
        } else if (arg == "--hint") {
            autoplayHint = true;
        } else {
            hostArgs.push_back(args[i]);
        }
    }
    return true;
}

std::string DesktopOptions::usage() {
    return "usage: lumo [flags]\n"
           "  --size WxH          window size (default 450x800; the headless frame size too)\n"
           "  --headless          no window: frames stepped as fast as possible with dt 1/60\n"
           "  --frames N          quit after N frames\n"
           "  --seconds T         quit after T seconds of game time\n"
           "  --writable DIR      the game's writable folder (default $XDG_DATA_HOME/lumo)\n"
           "  --assets DIR        the packaged assets (default: assets/ next to the program,\n"
           "                      else the build's asset folder)\n"
           "  --lang L            device language: en, zh-Hans or zh-Hant\n"
           "  --channel NAME      the host's channel (e.g. Google, VIVO)\n"
           "  --seed N            seed of the random numbers\n"
           "  --script FILE       input script; the program quits when it ends. Lines:\n"
           "                        wait SECONDS | tap X Y | drag X1 Y1 X2 Y2 SECONDS |\n"
           "                        key back | dump FILE | screenshot FILE | solve\n"
           "                      (design units; screenshot needs a window; solve plays\n"
           "                      the running level's stored solution)\n"
           "  --demo NAME         run a built-in scene: shapes, render-check, bench\n"
           "  --autoplay PACK:A-B QA: solve levels A..B (numbers from 1) of the classic or\n"
           "                      senior pack with drags built from the stored solutions;\n"
           "                      one JSON line per level on stdout, exit 1 if one stays\n"
           "                      unsolved (a fresh scratch --writable unless one is given)\n"
           "  --hint              with --autoplay: solve through the paid hint's replay\n"
           "  --startup-time      print the time from start to the first presented frame\n"
           "  --no-vsync          do not wait for the display between frames\n"
           "  --fixed-dt          in the window too, every frame advances 1/60 s of game\n"
           "                      time (repeatable runs, e.g. screenshots)\n"
           "  --help              this text\n"
           "Desktop host flags (--ads=on|off, --share=1,2, --login=on|off, --host-config=FILE, ...)\n"
           "are passed on to the host.\n";
}

std::string DesktopOptions::defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/lumo";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/lumo";
    return "lumo-data";
}

std::string DesktopOptions::defaultAssetDir(const std::string& executablePath, const std::string& buildAssetDir) {
    size_t slash = executablePath.rfind('/');
    std::string dir = slash == std::string::npos ? "." : executablePath.substr(0, slash);
    std::string beside = dir + "/assets";
    if (isDir(beside)) return beside;
    return buildAssetDir;
}
