// Every saved fuzz input through the body of its target: the seed corpus (fuzz/corpus/<target>/)
// and the inputs that once broke a loader (fuzz/regressions/<target>/). A body stops the process
// when a loader breaks a promise, which fails that file's test. One test per file; the list is
// read when the test program is built, so re-build after adding files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

struct SavedInput {
    std::string target;  // folder name = target name
    std::string kind;    // "corpus" or "regressions"
    fs::path file;
};

// gtest prints the parameter of a failed test this way.
void PrintTo(const SavedInput& in, std::ostream* os) {
    *os << in.file.string();
}

const lumofuzz::Target* findTarget(const std::string& name) {
    for (const lumofuzz::Target& t : lumofuzz::targets())
        if (name == t.name) return &t;
    return nullptr;
}

std::vector<SavedInput> savedInputs() {
    std::vector<SavedInput> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path root = fs::path(LUMO_FUZZ_DIR) / kind;
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        for (const fs::directory_entry& dir : fs::directory_iterator(root)) {
            if (!dir.is_directory()) continue;
            for (const fs::directory_entry& f : fs::recursive_directory_iterator(dir.path()))
                if (f.is_regular_file()) inputs.push_back({dir.path().filename().string(), kind, f.path()});
        }
    }
    std::sort(inputs.begin(), inputs.end(),
              [](const SavedInput& a, const SavedInput& b) { return a.file < b.file; });
    return inputs;
}

std::string testName(const testing::TestParamInfo<SavedInput>& info) {
    std::string name = info.param.target + "_" + info.param.kind + "_" + info.param.file.filename().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
}

}  // namespace

class FuzzReplay : public testing::TestWithParam<SavedInput> {};

TEST_P(FuzzReplay, LoaderKeepsItsPromises) {
    const SavedInput& in = GetParam();
    const lumofuzz::Target* target = findTarget(in.target);
    ASSERT_NE(target, nullptr) << "no fuzz target named " << in.target << " (" << in.file << ")";
    std::ifstream f(in.file, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string bytes = ss.str();
    EXPECT_EQ(target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0) << in.file;
}

INSTANTIATE_TEST_SUITE_P(Saved, FuzzReplay, testing::ValuesIn(savedInputs()), testName);

TEST(FuzzReplaySet, EveryTargetHasASeedCorpus) {
    for (const lumofuzz::Target& t : lumofuzz::targets()) {
        const std::vector<SavedInput> all = savedInputs();
        const bool seeded = std::any_of(all.begin(), all.end(), [&](const SavedInput& in) {
            return in.kind == "corpus" && in.target == t.name;
        });
        EXPECT_TRUE(seeded) << "fuzz/corpus/" << t.name << "/ is empty";
    }
}
