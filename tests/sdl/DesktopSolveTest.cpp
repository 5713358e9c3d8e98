// The script command `solve` in the real desktop program, headless: ignored on the title
// screen, and on a level it plays the stored solution up to the level-complete screen.
#include <gtest/gtest.h>
#include <json/json.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void forEachNode(const Json::Value& node, const std::function<void(const Json::Value&)>& fn) {
    if (!node.isObject()) return;
    fn(node);
    for (const Json::Value& child : node["children"]) forEachNode(child, fn);
}

bool hasKind(const Json::Value& root, const std::string& kind) {
    bool found = false;
    forEachNode(root, [&](const Json::Value& n) { found = found || n["kind"].asString() == kind; });
    return found;
}

class DesktopSolveTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dir[] = "/tmp/lumo-solve-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        dir_ = dir;
    }
    void TearDown() override {
        if (!HasFailure())
            std::system(("rm -rf '" + dir_ + "'").c_str());
        else
            std::printf("artefacts kept in %s\n", dir_.c_str());
    }

    // Runs the program headless on the test's writable folder; the script's "DUMP" stands
    // for the dump file, read back into dump. The exit status.
    int run(const std::string& script, Json::Value& dump, std::string& output) {
        std::string text = script;
        for (size_t at; (at = text.find("DUMP")) != std::string::npos;)
            text.replace(at, 4, dir_ + "/dump.json");
        std::ofstream(dir_ + "/script.txt") << text;
        std::remove((dir_ + "/dump.json").c_str());
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + LUMO_PROGRAM +
                                " --headless --seed 1 --writable " + dir_ + "/data --script " + dir_ +
                                "/script.txt > " + dir_ + "/out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        output = readFile(dir_ + "/out.txt");
        Json::CharReaderBuilder builder;
        std::string errors;
        std::istringstream in(readFile(dir_ + "/dump.json"));
        dump = Json::Value();
        Json::parseFromStream(builder, in, &dump, &errors);
        return status;
    }

    std::string dir_;
};

}  // namespace

TEST_F(DesktopSolveTest, SolvesTheTutorialUpToTheLevelCompleteScreen) {
    Json::Value dump;
    std::string output;
    ASSERT_EQ(run("wait 1\nsolve\ndump DUMP\n", dump, output), 0) << output;
    EXPECT_NE(output.find("solve: no level is being played; ignored"), std::string::npos) << output;
    ASSERT_TRUE(hasKind(dump, "SplashLayer")) << output;

    // A fresh profile's play button leads into the tutorial.
    double x = -1, y = -1;
    forEachNode(dump, [&](const Json::Value& n) {
        if (x < 0 && n["frame"].asString() == "splash/play_nor.png") {
            x = n["bbox"][0].asDouble() + n["bbox"][2].asDouble() / 2;
            y = n["bbox"][1].asDouble() + n["bbox"][3].asDouble() / 2;
        }
    });
    ASSERT_GE(x, 0) << "no play button in the title's dump";
    std::ostringstream script;
    script << "wait 1\ntap " << x << " " << y << "\nwait 1.5\nsolve\nwait 0.5\ndump DUMP\n";
    ASSERT_EQ(run(script.str(), dump, output), 0) << output;
    EXPECT_NE(output.find("solve: classic level 1 solved"), std::string::npos) << output;
    EXPECT_TRUE(hasKind(dump, "GameOverLayer")) << output;
}
