// The include edges of the whole tree against the table of tests/layering/layers.txt, and the
// checker itself on small trees with one planted include each.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/layering/Layering.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as "", which parses into a table without rows; the tree test
// checks for that.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A function that returns a value cannot use ASSERT, so a parse error is reported as a failure and
// the rows read so far are still returned.
layering::Table projectTable() {
    layering::Table table;
    std::string error;
    EXPECT_TRUE(
        layering::parseTable(readFile(fs::path(LUMO_SOURCE_DIR) / "tests/layering/layers.txt"), table, error))
        << error;
    return table;
}

// One line a violation, in the file:line: message form that compilers use, for the failure text.
std::string describe(const std::vector<layering::Violation>& found) {
    std::string text;
    for (const auto& v : found) text += v.file + ":" + std::to_string(v.line) + ": " + v.message + "\n";
    return text;
}

TEST(Tree, KeepsItsLayers) {
    const layering::Table table = projectTable();
    // With no rows every source file would be reported as outside the table; stopping here gives
    // one clear failure instead.
    ASSERT_FALSE(table.rules.empty());
    const auto found = layering::checkTree(LUMO_SOURCE_DIR, table);
    EXPECT_TRUE(found.empty()) << "includes outside the table of tests/layering/layers.txt:\n"
                               << describe(found);
}

// A scratch tree with one source file; removed at the end of the case.
class ScratchTree {
public:
    ScratchTree() {
        // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable
        // array, not a pointer to a literal.
        char pattern[] = "/tmp/lumo-layering-XXXXXX";
        root_ = mkdtemp(pattern);
    }
    // remove_all deletes symbolic links themselves, not what they point to.
    ~ScratchTree() { fs::remove_all(root_); }
    void write(const std::string& path, const std::string& text) const {
        fs::create_directories((root_ / path).parent_path());
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before checkTree reads it.
        std::ofstream(root_ / path) << text;
    }
    std::string root() const { return root_.string(); }

private:
    fs::path root_;
};

// The cases run against the project's own table, so a changed row in layers.txt can change what is
// expected here. Each case plants one violation at most.
TEST(Table, FindsEveryPlantedInclude) {
    struct Case {
        const char* file;
        const char* text;
        // Otherwise a part of the expected message, so a case can leave out the path in brackets.
        const char* violation;  // "" when the include is allowed
    };
    const Case cases[] = {
        {"game/model/Board.h", "#include <vector>\n#include \"game/model/Block.h\"\n", ""},
        {"game/model/Board.h", "#include \"platform/base/Ref.h\"\n", "game/model includes platform"},
        {"game/model/Board.h", "#include <json/json.h>\n",
         "game/model includes the library header <json/json.h>"},
        {"game/model/Board.h", "#include <unistd.h>\n", "library header <unistd.h>"},
        {"tools/levelgen/Main.cpp", "#include <unistd.h>\n#include \"game/model/Block.h\"\n", ""},
        {"tools/levelgen/Solver.cpp", "  #  include \"game/Game.h\"\n", "tools/levelgen includes game"},
        {"platform/core/Director.cpp", "#include \"app/Utils.h\"\n", "platform includes app"},
        {"platform/core/Director.cpp", "#include \"platform/backend/gl/GlApi.h\"\n",
         "platform includes platform/backend/gl"},
        {"platform/backend/sdl/SdlView.cpp", "#include \"platform/core/Director.h\"\n", ""},
        {"platform/backend/sdl/SdlView.cpp", "#include \"shop/SkinManager.h\"\n",
         "platform/backend/sdl includes shop"},
        {"shop/SkinManager.cpp", "#include \"qa/Autoplay.h\"\n", "shop includes qa"},
        {"scenery/Ripple.cpp", "#include \"game/Game.h\"\n", "scenery includes game"},
        {"app/Utils.cpp", "#include \"qa/Autoplay.h\"\n", "app includes qa"},
        {"game/Game.cpp", "#include \"levels/GameOverLayer.h\"\n#include <json/json.h>\n", ""},
        {"game/Game.cpp", "#include \"Board.h\"\n", "\"Board.h\" names no module"},
        {"misc/Tool.cpp", "int main() {}\n", "belongs to no module"},
        {"tests/model/BoardTest.cpp", "#include \"tests/harness/TestHarness.h\"\n",
         "tests/model includes tests/harness"},
    };
    const layering::Table table = projectTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        // A new tree for each case, so no file of an earlier one is found again.
        ScratchTree tree;
        tree.write(c.file, c.text);
        const auto found = layering::checkTree(tree.root(), table);
        if (*c.violation == '\0') {
            EXPECT_TRUE(found.empty()) << describe(found);
        } else {
            // Fatal, because the lines below read found[0].
            ASSERT_EQ(found.size(), 1u) << describe(found);
            EXPECT_EQ(found[0].file, c.file);
            EXPECT_NE(found[0].message.find(c.violation), std::string::npos) << found[0].message;
        }
    }
}

// Generated.cpp includes from a folder outside the table, so entering build would yield a
// violation. Its CMakeCache.txt can be empty, as only its presence counts.
TEST(Table, SkipsBuildTreesAndLinks) {
    ScratchTree tree;
    tree.write("build/CMakeCache.txt", "");
    tree.write("build/Generated.cpp", "#include \"anything/At.h\"\n");
    tree.write("platform/core/Node.cpp", "#include \"platform/core/Node.h\"\n");
    fs::create_directory_symlink(fs::path(tree.root()) / "platform",
                                 fs::path(tree.root()) / "build" / "platform");
    // This link stands in the root, where the walk meets it; the one inside build lies behind a
    // folder that is already skipped.
    fs::create_directory_symlink(fs::path(tree.root()) / "platform", fs::path(tree.root()) / "app");
    EXPECT_TRUE(layering::checkTree(tree.root(), projectTable()).empty());
}

// Each case breaks one rule of the table: a missing reason, a missing colon, a repeated module,
// and a dependency without a row. The last shows up only once all rows are read.
TEST(Table, RejectsMalformedRows) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"platform: |\n", "reason"},
        {"platform | why\n", "expected"},
        {"platform: | why\nplatform: | again\n", "two rows"},
        {"app: platform | why\n", "platform, which has no row"},
    };
    for (const Case& c : cases) {
        layering::Table table;
        std::string error;
        EXPECT_FALSE(layering::parseTable(c.text, table, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    layering::Table table;
    std::string error;
    // The comment and the blank line are skipped, and app may name platform because that module
    // has a row.
    ASSERT_TRUE(layering::parseTable("# comment\n\nplatform: <std> | the base\napp: platform | above\n",
                                     table, error));
    EXPECT_EQ(table.rules.at("platform").libraries, layering::Libraries::kStd);
    EXPECT_EQ(table.rules.at("app").allowed, std::set<std::string>{"platform"});
    EXPECT_EQ(table.moduleOf("app/Utils.h"), "app");
    // "application" starts with "app" but is another folder, so no module holds the path.
    EXPECT_EQ(table.moduleOf("application/Utils.h"), "");
}

}  // namespace
