// The desktop program's --autoplay run as a QA step: it fails, with a line saying why, when
// it was asked for levels the pack does not have or had nothing to play.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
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

class DesktopAutoplayTest : public ProgramTest {
protected:
    // An asset folder like the build's, with the classic level file replaced: "empty" (no
    // bytes) or "folder" (a directory in its place, which cannot be read).
    std::string assetsWithLevelFile(const std::string& kind) {
        const std::string assets = dir_ + "/assets-" + kind;
        mkdir(assets.c_str(), 0755);
        if (DIR* d = opendir(LUMO_ASSET_DIR)) {
            while (dirent* e = readdir(d)) {
                const std::string name = e->d_name;
                if (name == "." || name == ".." || name == "levels.dat") continue;
                EXPECT_EQ(symlink((std::string(LUMO_ASSET_DIR) + "/" + name).c_str(),
                                  (assets + "/" + name).c_str()),
                          0)
                    << name;
            }
            closedir(d);
        }
        if (kind == "empty")
            std::ofstream(assets + "/levels.dat", std::ios::binary).flush();
        else
            mkdir((assets + "/levels.dat").c_str(), 0755);
        return assets;
    }

    // Runs the program headless; its exit status, stdout and stderr in output.
    int run(const std::string& args, std::string& output) {
        const std::string cmd = std::string("SDL_AUDIODRIVER=dummy ") + LUMO_PROGRAM +
                                " --headless --writable " + dir_ + "/data " + args + " > " + dir_ +
                                "/out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        output = readFile(dir_ + "/out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

}  // namespace

TEST_F(DesktopAutoplayTest, FailsWhenItCannotPlayTheWholeRange) {
    const struct {
        const char* range;
        const char* levelFile;  // "" for the build's
        const char* message;
    } cases[] = {
        {"classic:550-600", "", "classic:550-600 is outside the classic pack, which has levels 1-560"},
        {"classic:561", "", "outside the classic pack"},
        {"senior:281-281", "", "outside the senior pack, which has levels 1-280"},
        {"classic:1-3", "empty", "the classic pack has no level"},
        {"classic:1", "folder", "the classic pack has no level"},
    };
    for (const auto& c : cases) {
        std::string args = std::string("--autoplay ") + c.range;
        if (*c.levelFile) args += " --assets " + assetsWithLevelFile(c.levelFile);
        std::string output;
        EXPECT_EQ(run(args, output), 1) << c.range << " " << c.levelFile << ":\n" << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.range << " " << c.levelFile << ":\n"
                                                             << output;
        EXPECT_EQ(output.find("\"solved\""), std::string::npos) << "nothing was played:\n" << output;
    }
}

TEST_F(DesktopAutoplayTest, PassesForTheLastLevelOfThePack) {
    std::string output;
    EXPECT_EQ(run("--autoplay classic:560", output), 0) << output;
    EXPECT_NE(output.find("\"level\":560"), std::string::npos) << output;
}
