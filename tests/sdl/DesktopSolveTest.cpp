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
#include "tests/harness/ProgramTest.h"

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

// The centre of the first node showing frame, in design units; false when there is none.
bool centreOfFrame(const Json::Value& root, const std::string& frame, double& x, double& y) {
    bool found = false;
    forEachNode(root, [&](const Json::Value& n) {
        if (!found && n["frame"].asString() == frame) {
            x = n["bbox"][0].asDouble() + n["bbox"][2].asDouble() / 2;
            y = n["bbox"][1].asDouble() + n["bbox"][3].asDouble() / 2;
            found = true;
        }
    });
    return found;
}

class DesktopSolveTest : public ProgramTest {
protected:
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
    ASSERT_TRUE(centreOfFrame(dump, "splash/play_nor.png", x, y)) << "no play button in the title's dump";
    std::ostringstream script;
    script << "wait 1\ntap " << x << " " << y << "\nwait 1.5\nsolve\nwait 0.5\ndump DUMP\n";
    ASSERT_EQ(run(script.str(), dump, output), 0) << output;
    EXPECT_NE(output.find("solve: classic level 1 solved"), std::string::npos) << output;
    EXPECT_TRUE(hasKind(dump, "GameOverLayer")) << output;
}

TEST_F(DesktopSolveTest, SolvesTheTutorialFromAnyState) {
    Json::Value dump;
    std::string output;
    ASSERT_EQ(run("wait 1\ndump DUMP\n", dump, output), 0) << output;
    double playX = -1, playY = -1;
    ASSERT_TRUE(centreOfFrame(dump, "splash/play_nor.png", playX, playY))
        << "no play button in the title's dump";
    std::ostringstream enter;
    enter << "wait 1\ntap " << playX << " " << playY << "\n";

    // The guided block: the block under the translucent ghost that shows where it goes.
    ASSERT_EQ(run(enter.str() + "wait 1.5\ndump DUMP\n", dump, output), 0) << output;
    std::string ghostFrame;
    double ghostX = 0, ghostY = 0;
    forEachNode(dump, [&](const Json::Value& n) {
        if (ghostFrame.empty() && n["kind"].asString() == "Sprite" && n["opacity"].asInt() == 100) {
            ghostFrame = n["frame"].asString();
            ghostX = n["bbox"][0].asDouble() + n["bbox"][2].asDouble() / 2;
            ghostY = n["bbox"][1].asDouble() + n["bbox"][3].asDouble() / 2;
        }
    });
    ASSERT_FALSE(ghostFrame.empty()) << "no tutorial ghost in the dump";
    double blockX = 0, blockY = 0;
    bool found = false;
    forEachNode(dump, [&](const Json::Value& n) {
        if (!found && n["kind"].asString() == "BlockSprite" && n["frame"].asString() == ghostFrame) {
            blockX = n["bbox"][0].asDouble() + n["bbox"][2].asDouble() / 2;
            blockY = n["bbox"][1].asDouble() + n["bbox"][3].asDouble() / 2;
            found = true;
        }
    });
    ASSERT_TRUE(found) << "no block like the ghost " << ghostFrame;
    // One cell away from the ghost, along the block's axis.
    const double awayX = ghostX > blockX + 1 ? -112 : ghostX < blockX - 1 ? 112 : 0;
    const double awayY = ghostY > blockY + 1 ? -112 : ghostY < blockY - 1 ? 112 : 0;
    std::ostringstream offPath;
    offPath << "wait 1.5\ndrag " << blockX << " " << blockY << " " << blockX + awayX << " " << blockY + awayY
            << " 0.3\nwait 0.5\n";

    const struct {
        const char* what;
        std::string before;  // what the script does between the tap on play and solve
    } cases[] = {
        {"during the fade into the level", "wait 0.1\n"},
        {"later in the fade", "wait 0.3\n"},
        {"after the guided block was dragged off its path", offPath.str()},
    };
    for (const auto& c : cases) {
        // A fresh profile each time: a solved tutorial sends the play button elsewhere.
        ASSERT_EQ(std::system(("rm -rf '" + dir_ + "/data'").c_str()), 0);
        ASSERT_EQ(run(enter.str() + c.before + "solve\nwait 0.5\ndump DUMP\n", dump, output), 0) << output;
        EXPECT_NE(output.find("solve: classic level 1 solved"), std::string::npos) << c.what << ":\n"
                                                                                   << output;
        EXPECT_TRUE(hasKind(dump, "GameOverLayer")) << c.what << ":\n" << output;
    }
}
