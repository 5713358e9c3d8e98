// The program cache's files: what is kept is found again only under the same driver and the
// same sources, and a damaged or foreign file is never taken for a binary.
#include "platform/backend/gl/GlProgramCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/io/FileUtils.h"

using namespace pf;

namespace {

// Works on real files: each test gets a temporary folder of its own, so nothing kept by one test
// can be found by another. The cache folder below it does not exist at first, which makes keep
// create the missing levels.
class GlProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char dir[] = "/tmp/lumo-programs-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        root_ = dir;
        folder_ = root_ + "/cache/programs";  // made by the first keep
    }
    void TearDown() override { FileUtils::getInstance()->removeDirectory(root_); }

    static GlProgramCache::Binary binary(uint32_t format, const std::string& bytes) {
        GlProgramCache::Binary b;
        b.format = format;
        b.bytes.assign(bytes.begin(), bytes.end());
        return b;
    }
    static std::string read(const std::string& path) {
        return FileUtils::getInstance()->getDataFromFile(path);
    }
    static void write(const std::string& path, const std::string& data) {
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(data, path));
    }

    std::string root_, folder_;
};

}  // namespace

TEST_F(GlProgramCacheTest, KeptBinaryIsFoundUnderTheSameDriverAndSourcesOnly) {
    const GlProgramCache cache(folder_, "Mesa\nllvmpipe\n3.2 Mesa 22.3.6");
    // The length 10 is given because the bytes hold a zero: without it the string would end after
    // its first byte, and the test would not show that binary data survives.
    cache.keep("vs", "fs", binary(0x875F, std::string("\x01\x00\xff binary", 10)));
    GlProgramCache::Binary got;
    ASSERT_TRUE(cache.find("vs", "fs", got));
    EXPECT_EQ(got.format, 0x875Fu);
    EXPECT_EQ(std::string(got.bytes.begin(), got.bytes.end()), std::string("\x01\x00\xff binary", 10));

    struct Case {
        const char* what;
        std::string driver, vertex, fragment;
    };
    // Each case changes one part of the key. In the last, "vsf" + "s" and "vs" + "fs" both join to
    // "vsfs", so a key made by plain joining would wrongly match.
    const Case others[] = {
        {"another driver build", "Mesa\nllvmpipe\n3.2 Mesa 23.0.0", "vs", "fs"},
        {"another vertex source", "Mesa\nllvmpipe\n3.2 Mesa 22.3.6", "vs2", "fs"},
        {"another fragment source", "Mesa\nllvmpipe\n3.2 Mesa 22.3.6", "vs", "fs2"},
        {"the sources' boundary moved", "Mesa\nllvmpipe\n3.2 Mesa 22.3.6", "vsf", "s"},
    };
    for (const Case& c : others) {
        GlProgramCache::Binary none;
        EXPECT_FALSE(GlProgramCache(folder_, c.driver).find(c.vertex, c.fragment, none)) << c.what;
    }
}

TEST_F(GlProgramCacheTest, DamagedOrForeignFilesAreNotBinaries) {
    const GlProgramCache cache(folder_, "driver");
    cache.keep("vs", "fs", binary(7, "program bytes"));
    const std::string path = cache.fileFor("vs", "fs");
    const std::string good = read(path);
    ASSERT_FALSE(good.empty());

    // The file of another program, put under this program's name (a hash collision).
    cache.keep("vs", "other", binary(7, "other bytes"));
    // This file is intact, so only the key stored inside it can tell that it belongs to other
    // sources.
    const std::string foreign = read(cache.fileFor("vs", "other"));

    // The cuts and offsets follow the file's layout and must change with it. "program bytes" is 13
    // long and ends the file, so dropping 13 bytes leaves everything but the binary.
    const struct {
        const char* what;
        std::function<std::string()> make;
    } cases[] = {
        {"empty", [] { return std::string(); }},
        {"cut inside the header", [&] { return good.substr(0, 10); }},
        {"cut after the key (no binary)", [&] { return good.substr(0, good.size() - 13); }},
        {"another magic", [&] { return "XGPB" + good.substr(4); }},
        {"a key length past the end",
         [&] { return good.substr(0, 12) + std::string("\xff\xff\x00\x00", 4) + good.substr(16); }},
        {"another program's file", [&] { return foreign; }},
    };
    for (const auto& c : cases) {
        // Every case overwrites the whole file, so none depends on what the one before left.
        write(path, c.make());
        GlProgramCache::Binary got;
        EXPECT_FALSE(cache.find("vs", "fs", got)) << c.what;
    }
    // The intact bytes are found again, which shows that the damage caused the misses and that a
    // failed find does not block later ones.
    write(path, good);
    GlProgramCache::Binary got;
    EXPECT_TRUE(cache.find("vs", "fs", got));
    cache.forget("vs", "fs");
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(path));
    EXPECT_FALSE(cache.find("vs", "fs", got));
}

TEST_F(GlProgramCacheTest, WithoutAFolderNothingIsKept) {
    // A cache built without a folder is switched off: keep does nothing, find misses and the file
    // name is empty, so callers need no check of their own.
    const GlProgramCache none;
    EXPECT_FALSE(none.enabled());
    none.keep("vs", "fs", binary(1, "bytes"));
    GlProgramCache::Binary got;
    EXPECT_FALSE(none.find("vs", "fs", got));
    EXPECT_EQ(none.fileFor("vs", "fs"), "");
    EXPECT_FALSE(FileUtils::getInstance()->isDirectoryExist(folder_));
}
