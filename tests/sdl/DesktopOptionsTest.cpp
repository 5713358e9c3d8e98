// The desktop program's command line.
#include "host/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool parse(std::vector<std::string> args, DesktopOptions& o, std::string& error) {
    args.insert(args.begin(), "lumo");
    return o.parse(args, error);
}

}  // namespace

TEST(DesktopOptions, ReadsEveryFlagInBothForms) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(parse({"--size", "540x960", "--headless", "--frames=12", "--seconds", "2.5", "--writable", "/tmp/w",
                       "--assets=/tmp/a", "--lang", "zh-Hant", "--channel=VIVO", "--seed", "7", "--script", "s.txt",
                       "--demo", "render-check", "--startup-time", "--no-vsync", "--fixed-dt", "--ads=off"},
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

TEST(DesktopOptions, DefaultsToAPortraitWindow) {
    DesktopOptions o;
    std::string error;
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.width * 16, o.height * 9);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.language, "en");
}

TEST(DesktopOptions, RefusesMalformedValues) {
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "540"},     {"--size", "0x10"},       {"--size", "axb"},   {"--size"},
        {"--frames", "-1"},    {"--frames", "many"},     {"--seconds", "x"},  {"--lang", "fr"},
        {"--seed", "-3"},      {"--script"},             {"--size=10x"},
    };
    for (const auto& args : cases) {
        DesktopOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(DesktopOptions, WritableFolderFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(DesktopOptions::defaultWritableDir(), "/tmp/xdg-test/lumo");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(DesktopOptions::defaultWritableDir(), "/home/someone/.local/share/lumo");
    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}

TEST(DesktopOptions, AssetsBesideTheProgramWinOverTheBuildFolder) {
    char dir[] = "/tmp/lumo-options-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string root = dir;
    EXPECT_EQ(DesktopOptions::defaultAssetDir(root + "/lumo", "/build/assets"), "/build/assets");
    ASSERT_EQ(mkdir((root + "/assets").c_str(), 0755), 0);
    EXPECT_EQ(DesktopOptions::defaultAssetDir(root + "/lumo", "/build/assets"), root + "/assets");
    rmdir((root + "/assets").c_str());
    rmdir(root.c_str());
}
