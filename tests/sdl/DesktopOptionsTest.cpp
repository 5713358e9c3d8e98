// The desktop program's command line.
#include "host/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace {

// Runs one command line through the parser. The vector is taken by value, so the program name can
// be put in front without changing the caller's list; the test cases can therefore hold only the
// arguments a user would type.
bool parse(std::vector<std::string> args, DesktopOptions& o, std::string& error) {
    // Stands in for argv[0]. The parser must not treat it as an argument: the first test finds
    // exactly one host argument, and it is not this name.
    args.insert(args.begin(), "lumo");
    return o.parse(args, error);
}

}  // namespace

// Mixes "--flag value" and "--flag=value" in a single call, so a value taken from the wrong place
// would also upset the flags after it.
TEST(DesktopOptions, ReadsEveryFlagInBothForms) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(parse(
        {"--size",         "540x960",    "--headless",      "--frames=12", "--seconds", "2.5",
         "--writable",     "/tmp/w",     "--assets=/tmp/a", "--lang",      "zh-Hant",   "--channel=VIVO",
         "--seed",         "7",          "--script",        "s.txt",       "--demo",    "render-check",
         "--startup-time", "--no-vsync", "--fixed-dt",      "--ads=off"},
        o, error))
        << error;
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 12);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.writable, "/tmp/w");
    EXPECT_EQ(o.assets, "/tmp/a");
    EXPECT_EQ(o.language, "zh-Hant");
    EXPECT_EQ(o.channel, "VIVO");
    // A separate flag tells a given seed from none, since 0 is itself a valid seed: "--seed=0"
    // must set it too.
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.demo, "render-check");
    EXPECT_TRUE(o.startupTime);
    EXPECT_FALSE(o.vsync);
    EXPECT_TRUE(o.fixedDt);
    EXPECT_FALSE(o.help);
    // Flags of the desktop host pass through untouched.
    ASSERT_EQ(o.hostArgs.size(), 1u);
    EXPECT_EQ(o.hostArgs[0], "--ads=off");
}

// An empty argument list is valid and leaves the defaults in place.
TEST(DesktopOptions, DefaultsToAPortraitWindow) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    // Checks the 9:16 shape by cross-multiplying, which avoids integer division: for 450x800 both
    // sides are 7200.
    EXPECT_EQ(o.width * 16, o.height * 9);
    EXPECT_FALSE(o.headless);
    // Marks that no frame count was given. The command line cannot produce it, as "--frames -1" is
    // refused while 0 is accepted as a real count.
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.language, "en");
}

// Each case must make the parser return false and leave a message. The cases cover a missing
// value, an empty one, a wrong type, a number out of range and an address without an http or https
// scheme or without a host.
TEST(DesktopOptions, RefusesMalformedValues) {
    // "0x10" appears twice with different meanings: as a size it is a width of zero, as a seed it
    // is hexadecimal. "nan" is listed because the standard library's floating-point parsing
    // accepts it as a number.
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "540"},
        {"--size", "0x10"},
        {"--size", "axb"},
        {"--size"},
        {"--frames", "-1"},
        {"--frames", "many"},
        {"--seconds", "x"},
        {"--lang", "fr"},
        {"--seed", "-3"},
        {"--script"},
        {"--size=10x"},
        {"--seconds", "nan"},
        {"--size", "20000x10"},
        {"--seed", "0x10"},
        {"--frames", "2.5"},
        {"--qq-user", ""},
        {"--qq-user", std::string(65, 'a')},
        {"--qq-key="},
        {"--api-url", "127.0.0.1:8080"},
        {"--api-url", "ftp://127.0.0.1/"},
        {"--kov-url", "http://"},
        {"--web-url", "file:///tmp/"},
        {"--wallpaper-url", "http://a b/"},
        // Every value is checked, not only the one that stays.
        {"--frames", "x", "--frames", "3"},
    };
    // Options and message are made anew for each case, so the check for a non-empty message cannot
    // be met by text left from the case before. EXPECT lets the remaining cases run after a
    // failure.
    for (const auto& args : cases) {
        DesktopOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

// Pairs a command line with a check on the options it yields, so a new rule needs only a new row.
// Each row needs at least one argument, because the loop labels failures with the first.
TEST(DesktopOptions, ReadsValuesAsTheTableSays) {
    struct Case {
        std::vector<std::string> args;
        std::function<void(const DesktopOptions&)> check;
    };
    // The first row tests both dimensions in one expression: 540 * 10 + 960 = 6360. The second
    // pins 16384 as an accepted width, where the malformed cases refuse 20000.
    const std::vector<Case> cases = {
        {{"--size", "540X960"}, [](const DesktopOptions& o) { EXPECT_EQ(o.width * 10 + o.height, 6360); }},
        {{"--size=16384x1"}, [](const DesktopOptions& o) { EXPECT_EQ(o.width, 16384); }},
        // Decimal numbers only: a leading zero is no octal.
        {{"--seed", "010"}, [](const DesktopOptions& o) { EXPECT_EQ(o.seed, 10u); }},
        {{"--seed=0"}, [](const DesktopOptions& o) { EXPECT_TRUE(o.hasSeed); }},
        {{"--frames", "0"}, [](const DesktopOptions& o) { EXPECT_EQ(o.frames, 0); }},
        {{"--seconds=0.25"}, [](const DesktopOptions& o) { EXPECT_DOUBLE_EQ(o.seconds, 0.25); }},
        // Given twice, the last value counts.
        {{"--frames", "3", "--frames=5"}, [](const DesktopOptions& o) { EXPECT_EQ(o.frames, 5); }},
        {{"--lang", "zh-Hans", "--lang", "en"}, [](const DesktopOptions& o) { EXPECT_EQ(o.language, "en"); }},
        {{"--autoplay", "classic:1-560", "--hint"},
         [](const DesktopOptions& o) {
             EXPECT_EQ(o.autoplay, "classic:1-560");
             EXPECT_TRUE(o.autoplayHint);
         }},
        {{"--qq-user", "Ann Lee", "--qq-key=k2"},
         [](const DesktopOptions& o) {
             EXPECT_EQ(o.qqUser, "Ann Lee");
             EXPECT_EQ(o.qqKey, "k2");
         }},
        // The QQ key defaults to the server's own.
        {{"--seed", "1"}, [](const DesktopOptions& o) { EXPECT_EQ(o.qqKey, "lumo-qq-sign-01"); }},
        {{"-h"}, [](const DesktopOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--help", "--no-vsync"},
         [](const DesktopOptions& o) {
             EXPECT_TRUE(o.help);
             EXPECT_FALSE(o.vsync);
         }},
        // What the table does not know goes to the host in its own order and spelling, values
        // of unknown flags included.
        {{"--share=1,2", "--seed", "4", "--host-config", "h.json", "extra", "--ads=on"},
         [](const DesktopOptions& o) {
             EXPECT_EQ(o.seed, 4u);
             EXPECT_EQ(o.hostArgs, (std::vector<std::string>{"--share=1,2", "--host-config", "h.json",
                                                             "extra", "--ads=on"}));
         }},
    };
    for (const Case& c : cases) {
        DesktopOptions o;
        std::string error;
        // Adds the row's first argument to any failure inside the check function, whose own
        // message does not say which command line was parsed.
        SCOPED_TRACE(c.args[0]);
        // ASSERT stops here on a refused command line, so the check never runs on half-filled
        // options.
        ASSERT_TRUE(parse(c.args, o, error)) << error;
        c.check(o);
    }
}

TEST(DesktopOptions, ErrorsNameTheFlagAndTheValue) {
    DesktopOptions o;
    std::string error;
    ASSERT_FALSE(parse({"--lang", "fr"}, o, error));
    EXPECT_NE(error.find("--lang"), std::string::npos) << error;
    EXPECT_NE(error.find("\"fr\""), std::string::npos) << error;
    // Reuses the message string that still names --lang, so finding --size below also proves that
    // a new failure replaces the old text.
    ASSERT_FALSE(parse({"--size"}, o, error));
    EXPECT_NE(error.find("--size"), std::string::npos) << error;
}

// Looks for exact text, so changing a flag's placeholder or the wording about coordinates means
// changing this test as well. The height it expects follows from the width: 750 * 800 / 450 =
// 1333.3.
TEST(DesktopOptions, HelpListsEveryFlagWithItsText) {
    const std::string usage = DesktopOptions::usage();
    for (const char* flag : {"--size WxH",     "--headless",     "--frames N",    "--seconds T",
                             "--writable DIR", "--assets DIR",   "--lang L",      "--channel NAME",
                             "--seed N",       "--script FILE",  "--demo NAME",   "--autoplay PACK:A-B",
                             "--hint",         "--startup-time", "--no-vsync",    "--fixed-dt",
                             "--api-url URL",  "--kov-url URL",  "--web-url URL", "--wallpaper-url URL",
                             "--qq-user NAME", "--qq-key KEY",   "-h,--help"}) {
        // The two leading spaces match the flag where its own entry starts, not where another
        // entry's text mentions it after a single space.
        const size_t at = usage.find(std::string("  ") + flag);
        ASSERT_NE(at, std::string::npos) << flag << " missing from\n" << usage;
        // Its help text follows on the same line.
        const size_t end = usage.find('\n', at);
        // The distance counts the two spaces and the flag itself, so more than size + 8 leaves at
        // least seven characters for the gap and the help text.
        EXPECT_GT(end - at, std::string(flag).size() + 8) << flag;
    }
    // This flag belongs to the host and the parser only passes it on, yet the usage text has to
    // list it.
    EXPECT_NE(usage.find("--ads=on|off"), std::string::npos);
    // What script coordinates mean: the design size of the default window, and which way y goes.
    EXPECT_NE(usage.find("750 x 1333.3 in the default 450x800"), std::string::npos) << usage;
    EXPECT_NE(usage.find("y UP from the bottom-left"), std::string::npos) << usage;
    // The search is case-sensitive, so this is a second passage, apart from the one with "UP"
    // above.
    EXPECT_NE(usage.find("y up from the bottom"), std::string::npos) << usage;
}

TEST(DesktopOptions, TheServersAreHttpAddressesAndTheApiUrlDefaultsToTheEnvironment) {
    const char* old = std::getenv("LUMO_API_URL");
    // Copies the value because changing the environment may invalidate the pointer from getenv.
    // Afterwards the pointer serves only to tell a variable that was unset from one that was
    // empty.
    const std::string saved = old ? old : "";
    // Without this, a value from the developer's shell would show up in the check for an empty
    // default below.
    unsetenv("LUMO_API_URL");
    {
        DesktopOptions o;
        std::string error;
        ASSERT_TRUE(
            parse({"--api-url", "http://127.0.0.1:8080/", "--kov-url=https://kov.example.org/k", "--web-url",
                   "http://127.0.0.1:9000", "--wallpaper-url", "https://wp.example.org/"},
                  o, error))
            << error;
        EXPECT_EQ(o.apiUrl, "http://127.0.0.1:8080/");
        EXPECT_EQ(o.kovUrl, "https://kov.example.org/k");
        EXPECT_EQ(o.webUrl, "http://127.0.0.1:9000");
        EXPECT_EQ(o.wallpaperUrl, "https://wp.example.org/");
        // A fresh object is needed, as the first already holds the four addresses.
        DesktopOptions none;
        ASSERT_TRUE(parse({}, none, error));
        EXPECT_EQ(none.apiUrl, "") << "the build's servers";
    }
    setenv("LUMO_API_URL", "http://127.0.0.1:7/", 1);
    {
        DesktopOptions o;
        std::string error;
        ASSERT_TRUE(parse({}, o, error)) << error;
        EXPECT_EQ(o.apiUrl, "http://127.0.0.1:7/");
        // Parses into the object that has just taken the environment's address, so the flag has to
        // replace a value already there.
        ASSERT_TRUE(parse({"--api-url", "http://127.0.0.1:8/"}, o, error)) << error;
        EXPECT_EQ(o.apiUrl, "http://127.0.0.1:8/") << "the flag wins";
    }
    if (old)
        setenv("LUMO_API_URL", saved.c_str(), 1);
    else
        unsetenv("LUMO_API_URL");
}

TEST(DesktopOptions, WritableFolderFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DesktopOptions::defaultWritableDir(), "/tmp/xdg-test/lumo");
    // With the XDG variable gone, the folder must be built from HOME plus .local/share.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DesktopOptions::defaultWritableDir(), "/home/someone/.local/share/lumo");
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST(DesktopOptions, ProgramCacheFolderFollowsXdgAndIsNoneWithoutAnAbsoluteHome) {
    const char* oldXdg = std::getenv("XDG_CACHE_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    // A null entry means the variable is unset. The third row shows a relative XDG path being
    // passed over in favour of HOME; in the last two there is no absolute path to use, so the
    // result is empty.
    const struct {
        const char *xdg, *home, *want;
    } cases[] = {
        {"/tmp/xdg-cache", "/home/someone", "/tmp/xdg-cache/lumo/gl-programs"},
        {nullptr, "/home/someone", "/home/someone/.cache/lumo/gl-programs"},
        {"relative/cache", "/home/someone", "/home/someone/.cache/lumo/gl-programs"},
        {nullptr, nullptr, ""},
        {nullptr, "relative-home", ""},
    };
    for (const auto& c : cases) {
        c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        // The parentheses are required: << binds tighter than ?:, so the message would not parse
        // as intended without them.
        EXPECT_EQ(DesktopOptions::defaultProgramCacheDir(), c.want)
            << (c.xdg ? c.xdg : "(no XDG_CACHE_HOME)") << ", " << (c.home ? c.home : "(no HOME)");
    }
    oldXdg ? setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_CACHE_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

TEST(DesktopOptions, AssetsBesideTheProgramWinOverTheBuildFolder) {
    // mkdtemp writes the generated name over the X characters, so this must be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/lumo-options-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string root = dir;
    // The folder is still empty here, so the build folder is the answer; after the mkdir below the
    // same call must give the other one. The program file is never created, so only its path
    // matters.
    EXPECT_EQ(DesktopOptions::defaultAssetDir(root + "/lumo", "/build/assets"), "/build/assets");
    ASSERT_EQ(mkdir((root + "/assets").c_str(), 0755), 0);
    EXPECT_EQ(DesktopOptions::defaultAssetDir(root + "/lumo", "/build/assets"), root + "/assets");
    // rmdir removes only empty folders, so the inner one goes first.
    rmdir((root + "/assets").c_str());
    rmdir(root.c_str());
}
