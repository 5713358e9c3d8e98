/*
 * Turns the desktop program's command line into DesktopOptions fields and works out the default
 * folders. One table of flags, bound to an options object, serves both parsing and the help text.
 * Values that need checking pass through small readers, some of which also store the result, so a
 * refused value ends the parse with a message. Arguments the table does not know are collected for
 * the desktop host. The folder functions stand apart from parsing and look only at the
 * environment, the file system and their arguments.
 */
#include "host/desktop/DesktopOptions.h"

#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <functional>

#include "net/ServerUrls.h"

namespace {

// stat follows symbolic links, so a link to a folder counts as one. A missing or unreadable path
// gives false like a plain file does.
bool isDir(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Decimal only: "010" is ten, not eight.
bool parseLong(const std::string& s, long& out) {
    // strtol would read an empty string as 0 with end on the terminator, which the test below
    // would accept, so it is refused here.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise make a
    // good number look out of range.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // end must have reached the terminator: "12x" stops at the x and is refused. out is written
    // only on success.
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // NaN is the one value unequal to itself. It is refused here because the s < 0 test in
    // readSeconds is false for it and would let it through.
    if (errno != 0 || *end != '\0' || !(v == v)) return false;
    out = v;
    return true;
}

// "540x960" (or "540X960"), each side 1 to 16384.
bool readSize(const std::string& v, int& width, int& height) {
    // Splits at the first x: "540x960" gives 540 and 960, while "5x4x3" leaves "4x3", which
    // parseLong refuses. A missing side is an empty string and is refused as well.
    size_t x = v.find_first_of("xX");
    long w = 0, h = 0;
    if (x == std::string::npos || !parseLong(v.substr(0, x), w) || !parseLong(v.substr(x + 1), h) || w < 1 ||
        h < 1 || w > 16384 || h > 16384)
        return false;
    // The range was checked on the long values, so narrowing to int loses nothing. Both sides are
    // written together, never just one.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// On false out keeps its value, so a refused flag leaves the field's default in place.
bool readNonNegative(const std::string& v, long& out) {
    long n = 0;
    if (!parseLong(v, n) || n < 0) return false;
    out = n;
    return true;
}

bool readSeconds(const std::string& v, double& out) {
    double s = 0;
    if (!parseDouble(v, s) || s < 0) return false;
    out = s;
    return true;
}

// A validator that reads each value of its flag with `read` (in command-line order, so the
// last one stays); a value `read` refuses is an error saying what the flag wants.
CLI::Validator reads(std::function<bool(const std::string&)> read, const std::string& wants) {
    // CLI11 takes an empty string from a validator as accepted and any other text as the error
    // message. The lambda holds copies of read and wants because it runs later, during the parse.
    return CLI::Validator(
        [read, wants](std::string& value) {
            return read(value) ? std::string() : "wants " + wants + " (got \"" + value + "\")";
        },
        "");
}

// The table of the program's flags, bound to `o`.
void describe(CLI::App& app, DesktopOptions& o) {
    // The options and lambdas keep references to o, so o must outlive every parse made with app.
    app.name("lumo");
    // Called without a name, this removes CLI11's own help flag, which would throw during the
    // parse. The plain --help flag at the end of the table sets a field instead.
    app.set_help_flag();
    app.allow_extras();  // the desktop host's flags
    // Options copy these defaults when they are created, so this has to come before the first
    // add_option. With it, "--lang=en --lang=zh-Hans" leaves zh-Hans instead of failing as a
    // repeated option.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.footer(
        "Design size: every position in the game and in --script is in design units, x to\n"
        "the right and y UP from the bottom-left corner of the game. The design space has the\n"
        "game's shape, at least 750 wide and 1330 tall: 750 x 1333.3 in the default 450x800\n"
        "window (and in 720x1280, 1080x1920), 1000 x 1333.3 in a 3:4 one (600x800). A window\n"
        "wider than 3:4 (1280x720) or narrower than 9:19.5 shows the game in a centred frame of\n"
        "the nearest of those shapes (1280x720: a 540x720 frame, 1000 x 1333.3) over the skin's\n"
        "water; resizing scales that frame and keeps its design size.\n"
        "\n"
        "Keys: Escape (or Backspace) is the back key; in the level chooser the mouse wheel,\n"
        "the arrow keys, Page Up/Down, Home and End turn the pages. In play the arrow key\n"
        "along the selected block slides it one cell, one across it selects the nearest block\n"
        "that way, Tab / Shift+Tab select the next / previous block; Z or Ctrl+Z undo (senior\n"
        "pack), R starts again, H opens the hint. In menus and dialogs the arrows and Tab move\n"
        "the focus, Enter and Space press. --keys=off plays as a phone does (back key only).\n"
        "\n"
        "Desktop host flags (--ads=on|off, --share=1,2, --login=on|off, --pictures=DIR (where shared\n"
        "pictures go), --host-config=FILE, ...) are passed on to the host.");

    // No variable is bound here: one value fills two fields, so the check itself stores them.
    app.add_option("--size", "window size (default 450x800; the headless frame size too)")
        ->type_name("WxH")
        ->check(reads([&o](const std::string& v) { return readSize(v, o.width, o.height); },
                      "WIDTHxHEIGHT, e.g. 450x800"));
    app.add_flag("--headless", o.headless, "no window: frames stepped as fast as possible with dt 1/60");
    app.add_option("--frames", "quit after N frames")
        ->type_name("N")
        ->check(
            reads([&o](const std::string& v) { return readNonNegative(v, o.frames); }, "a count of frames"));
    app.add_option("--seconds", "quit after T seconds of game time")
        ->type_name("T")
        ->check(
            reads([&o](const std::string& v) { return readSeconds(v, o.seconds); }, "a number of seconds"));
    app.add_option("--writable", o.writable, "the game's writable folder (default $XDG_DATA_HOME/lumo)")
        ->type_name("DIR");
    app.add_option("--assets", o.assets,
                   "the packaged assets (default: assets/ next to the program,\n"
                   "else the build's asset folder)")
        ->type_name("DIR");
    app.add_option("--lang", o.language, "device language: en, zh-Hans or zh-Hant")
        ->type_name("L")
        ->check(reads([](const std::string& v) { return v == "en" || v == "zh-Hans" || v == "zh-Hant"; },
                      "en, zh-Hans or zh-Hant"));
    app.add_option("--channel", o.channel, "the host's channel (e.g. Google, VIVO)")->type_name("NAME");
    app.add_option("--seed", "seed of the random numbers")
        ->type_name("N")
        ->check(reads(
            [&o](const std::string& v) {
                // 0 is a valid seed, so hasSeed is what tells a given seed from none.
                long s = 0;
                if (!readNonNegative(v, s)) return false;
                o.hasSeed = true;
                o.seed = static_cast<unsigned long>(s);
                return true;
            },
            "a non-negative integer"));
    app.add_option("--script", o.script,
                   "input script (a regular file of at most 1 MiB); the\n"
                   "program quits when it ends. Lines:\n"
                   "  wait SECONDS | tap X Y | drag X1 Y1 X2 Y2 SECONDS |\n"
                   "  key back | dump FILE | screenshot FILE | solve\n"
                   "(design units, y up from the bottom; screenshot needs a\n"
                   "window; solve plays the running level's stored solution)")
        ->type_name("FILE");
    app.add_option("--demo", o.demo, "run a built-in scene: shapes, render-check, fade, bench")
        ->type_name("NAME");
    app.add_option("--autoplay", o.autoplay,
                   "QA: solve levels A..B (numbers from 1) of the classic or\n"
                   "senior pack with drags built from the stored solutions;\n"
                   "one JSON line per level on stdout, exit 1 if one stays\n"
                   "unsolved or the pack does not have every level of the\n"
                   "range (a fresh scratch --writable unless one is given)")
        ->type_name("PACK:A-B");
    app.add_flag("--hint", o.autoplayHint, "with --autoplay: solve through the paid hint's replay");
    app.add_flag("--startup-time", o.startupTime, "print the time from start to the first presented frame");
    // A bound flag would set its field to true; this one has to turn vsync off, hence the
    // callback.
    app.add_flag_callback(
        "--no-vsync", [&o] { o.vsync = false; }, "do not wait for the display between frames");
    app.add_flag("--fixed-dt", o.fixedDt,
                 "in the window too, every frame advances 1/60 s of game\n"
                 "time (repeatable runs, e.g. screenshots)");
    // Only tests the address. The normalized form is dropped and the field receives the text as
    // typed, so whoever uses it must normalize it again.
    const auto url = [](const std::string& v) { return !ServerUrls::normalize(v).empty(); };
    // CLI11 reads the environment variable only when the flag is absent from the command line.
    app.add_option("--api-url", o.apiUrl,
                   "the maker's servers: a lumo-server's address (the API,\n"
                   "web host and wallpapers; house ads under kov/);\n"
                   "default $LUMO_API_URL, else the build's servers")
        ->type_name("URL")
        ->envname("LUMO_API_URL")
        ->check(reads(url, "an http:// or https:// address"));
    app.add_option("--kov-url", o.kovUrl, "the house-ad server (overrides --api-url's)")
        ->type_name("URL")
        ->check(reads(url, "an http:// or https:// address"));
    app.add_option("--web-url", o.webUrl, "the game's web host, level-time upload (overrides --api-url's)")
        ->type_name("URL")
        ->check(reads(url, "an http:// or https:// address"));
    app.add_option("--wallpaper-url", o.wallpaperUrl, "the wallpaper server (overrides --api-url's)")
        ->type_name("URL")
        ->check(reads(url, "an http:// or https:// address"));
    // The limit counts bytes, not characters: 64 bytes hold at most 21 characters of three bytes
    // each in UTF-8.
    app.add_option("--qq-user", o.qqUser,
                   "a QQ sign-in signs in at once as NAME (scripts; the same\n"
                   "name is the same player everywhere); default: the\n"
                   "sign-in overlay asks")
        ->type_name("NAME")
        ->check(reads([](const std::string& v) { return !v.empty() && v.size() <= 64; }, "1 to 64 bytes"));
    app.add_option("--qq-key", o.qqKey,
                   "key of the simulated QQ tokens, the server's --qq-key;\n"
                   "default $LUMO_QQ_KEY, else the server's default")
        ->type_name("KEY")
        ->envname("LUMO_QQ_KEY")
        ->check(reads([](const std::string& v) { return !v.empty(); }, "a non-empty key"));
    app.add_flag("-h,--help", o.help, "this text");
}

}  // namespace

// Fields are filled while CLI11 works through the options, so after a false return some may
// already be changed. hostArgs is extended only on success. Asking for help is no error: it
// returns true with help set.
bool DesktopOptions::parse(const std::vector<std::string>& args, std::string& error) {
    CLI::App app;
    describe(app, *this);
    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    // The program's name is args[0] and so comes last once reversed: {"lumo", "--size", "450x800"}
    // becomes {"450x800", "--size"}. The test guards pop_back, which is undefined on an empty
    // vector.
    if (!reversed.empty()) reversed.pop_back();
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        error = e.what();
        return false;
    }
    const std::vector<std::string> rest = app.remaining();
    // Appended, so entries already in hostArgs stay in front.
    hostArgs.insert(hostArgs.end(), rest.begin(), rest.end());
    return true;
}

// Builds the same table over a throwaway object, so the help cannot drift from what parse accepts.
std::string DesktopOptions::usage() {
    DesktopOptions unused;
    CLI::App app;
    describe(app, unused);
    return app.help();
}

// An empty variable counts as unset. With neither variable the result is relative, so it depends
// on the folder the program was started in. Nothing is created here.
std::string DesktopOptions::defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/lumo";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/lumo";
    return "lumo-data";
}

// Unlike the writable folder, only absolute paths are taken: a relative XDG_CACHE_HOME is passed
// over for HOME. An empty result means there is no place for the cache, and callers must allow for
// it.
std::string DesktopOptions::defaultProgramCacheDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/lumo/gl-programs";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/lumo/gl-programs";
    return std::string();
}

std::string DesktopOptions::defaultAssetDir(const std::string& executablePath,
                                            const std::string& buildAssetDir) {
    // "/opt/lumo/bin" gives "/opt/lumo/assets". A path without a slash looks in the current
    // folder, and "/lumo" leaves dir empty, which correctly yields "/assets".
    size_t slash = executablePath.rfind('/');
    std::string dir = slash == std::string::npos ? "." : executablePath.substr(0, slash);
    std::string beside = dir + "/assets";
    if (isDir(beside)) return beside;
    // Returned without a check that it exists.
    return buildAssetDir;
}
