#pragma once
// DesktopOptions: the command line of the desktop program `lumo`, parsed into values.
//
// One table of flags (DesktopOptions.cpp) drives both parse() and usage(). Flags take their
// value as the next argument or after '=' (--size 540x960, --size=540x960); given twice, the
// last one counts. Arguments the table does not know are kept, in order, in `hostArgs` for
// the desktop host (its --ads=, --share=, … flags). parse() never exits: it answers false
// with a message for a malformed or missing value, and sets `help` for --help. Plain value;
// no I/O except in the default folder helpers.

#include <string>
#include <vector>

struct DesktopOptions {
    int width = 450;  // window size in screen coordinates (also the headless frame size)
    int height = 800;
    bool headless = false;
    long frames = -1;             // quit after this many frames (-1: no limit)
    double seconds = -1;          // quit after this much game time (-1: no limit)
    std::string writable;         // "" = defaultWritableDir()
    std::string assets;           // "" = defaultAssetDir(executable)
    std::string language = "en";  // en, zh-Hans, zh-Hant
    std::string channel;          // "" = the desktop host's default
    bool hasSeed = false;
    unsigned long seed = 0;
    std::string script;  // input script file
    std::string demo;    // "" = the game (or the demo scene when the game has no start-up)
    // QA autoplay: "classic:A-B" or "senior:A-B" (level numbers from 1); "" = play normally.
    std::string autoplay;
    bool autoplayHint = false;  // --hint: solve through the paid hint's replay
    bool startupTime = false;
    bool vsync = true;
    bool fixedDt = false;  // window too: every frame advances 1/60 s, whatever the clock says
    bool help = false;
    // The maker's servers ("" = the build's values). --api-url points every server at one
    // lumo-server by its layout; the other three override one server each.
    std::string apiUrl;
    std::string kovUrl;
    std::string webUrl;
    std::string wallpaperUrl;
    // The simulated QQ sign-in: sign in as this name at once ("" = the sign-in overlay), and
    // the key its tokens are signed with (the server's; default $LUMO_QQ_KEY, else the
    // server's default).
    std::string qqUser;
    std::string qqKey = "lumo-qq-sign-01";
    std::vector<std::string> hostArgs;

    // argv[0] is skipped.
    bool parse(const std::vector<std::string>& args, std::string& error);

    // The --help text: every flag of the table with its help.
    static std::string usage();
    // $XDG_DATA_HOME/lumo, else $HOME/.local/share/lumo, else ./lumo-data.
    static std::string defaultWritableDir();
    // The folder of the window's cached GL programs: $XDG_CACHE_HOME/lumo/gl-programs (else
    // ~/.cache/...; empty without either). A cache, not the player's data: safe to delete.
    static std::string defaultProgramCacheDir();
    // "assets" next to the executable when that folder exists, else the build's asset folder.
    static std::string defaultAssetDir(const std::string& executablePath, const std::string& buildAssetDir);
};
