// How a store reads its file: absent, read, unreadable (left alone), damaged (copied aside).
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "platform/io/FileUtils.h"
#include "platform/io/StoreFile.h"
#include "tests/harness/TestHarness.h"

namespace {

using pf::FileUtils;
using pf::StoreFile;
using State = pf::StoreFile::State;

// Each test puts a file on disk, loads it through a StoreFile, then checks the returned state,
// whether the store may write and what lies under the ".bad" names. StoreFile does not judge
// content itself: text that loads is damaged once the test says so with markDamaged(). The log
// lines are counted to see that a problem is told once. Read errors come from a hook set on the
// shared FileUtils, which the destructor clears so that it cannot reach a later test.
struct StoreFileTest : ::testing::Test {
    pftest::TestHarness h;
    FileUtils* fu = FileUtils::getInstance();
    std::string path = h.writablePath() + "store";
    void put(const std::string& p, const std::string& content) {
        std::ofstream(p, std::ios::binary) << content;
    }
    std::string get(const std::string& p) { return fu->getDataFromFile(p); }
    // The path is searched with both quotes around it, so a line that names only "store.bad" does
    // not count for "store". A line counts once however often it names the path.
    int linesNaming(const std::string& p) {
        int n = 0;
        for (const auto& line : h.logLines()) n += line.find("'" + p + "'") != std::string::npos;
        return n;
    }
    ~StoreFileTest() override { fu->setReadFaultHookForTesting(nullptr); }
};

TEST_F(StoreFileTest, WhatALoadFindsAndWhetherTheStoreMayWrite) {
    ASSERT_TRUE(fu->createDirectory(h.writablePath() + "folder"));
    // The "too large" row sets four bytes against a limit of 3, so load() itself finds the damage
    // and makes the copy. In the two unreadable rows canWrite() must be false: a save would
    // replace content nobody has seen.
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        size_t limit;
        State state;
        bool canWrite;
        bool copied;
    } cases[] = {
        {"absent", [](const std::string&) {}, StoreFile::kDefaultLimit, State::kAbsent, true, false},
        {"a file", [this](const std::string& p) { put(p, "abc"); }, StoreFile::kDefaultLimit, State::kLoaded,
         true, false},
        {"too large", [this](const std::string& p) { put(p, "abcd"); }, 3, State::kDamaged, true, true},
        {"a folder", [this](const std::string& p) { ASSERT_TRUE(fu->createDirectory(p)); },
         StoreFile::kDefaultLimit, State::kUnreadable, false, false},
        {"an I/O error",
         [this](const std::string& p) {
             put(p, "abc");
             // The hook answers an errno value, 0 for no fault. It holds p by value because it is
             // called after this lambda has returned.
             fu->setReadFaultHookForTesting([p](const std::string& at) { return at == p ? EIO : 0; });
         },
         StoreFile::kDefaultLimit, State::kUnreadable, false, false},
    };
    int i = 0;
    for (const auto& c : cases) {
        // A new name for each case keeps the files and log lines of one case out of the checks of
        // the next.
        const std::string p = h.writablePath() + "case" + std::to_string(i++);
        c.make(p);
        StoreFile file;
        EXPECT_EQ(file.load("test", p, c.limit), c.state) << c.what;
        EXPECT_EQ(file.canWrite(), c.canWrite) << c.what;
        EXPECT_EQ(fu->isFileExist(p + ".bad"), c.copied) << c.what;
        EXPECT_EQ(linesNaming(p), c.state == State::kAbsent || c.state == State::kLoaded ? 0 : 1) << c.what;
        if (c.state == State::kLoaded) {
            EXPECT_EQ(file.data(), "abc");
        }
        fu->setReadFaultHookForTesting(nullptr);
    }
}

TEST_F(StoreFileTest, ADamagedFileIsCopiedAsideWithoutLosingAnOlderCopy) {
    StoreFile file;
    put(path, "first damage");
    ASSERT_EQ(file.load("test", path), State::kLoaded);
    file.markDamaged("test");
    EXPECT_TRUE(file.canWrite());
    EXPECT_EQ(get(path), "first damage") << "the original stays until the store saves";
    EXPECT_EQ(get(path + ".bad"), "first damage");
    EXPECT_TRUE(h.logContains("'" + path + ".bad'"));

    // The same damage again: one copy, no new line.
    const size_t lines = h.logLines().size();
    ASSERT_EQ(file.load("test", path), State::kLoaded);
    file.markDamaged("test");
    EXPECT_EQ(h.logLines().size(), lines);
    EXPECT_FALSE(fu->isFileExist(path + ".bad.1"));

    // Other damage: the older copy moves to the first free number, ".bad" is the latest.
    put(path + ".bad.1", "someone's");
    put(path, "second damage");
    ASSERT_EQ(file.load("test", path), State::kLoaded);
    file.markDamaged("test");
    EXPECT_EQ(get(path + ".bad"), "second damage");
    EXPECT_EQ(get(path + ".bad.1"), "someone's");
    // ".bad.1" was taken, so "first damage" went from ".bad" to ".bad.2".
    EXPECT_EQ(get(path + ".bad.2"), "first damage");

    // An empty file has nothing to keep.
    put(path, "");
    ASSERT_EQ(file.load("test", path), State::kLoaded);
    file.markDamaged("empty");
    EXPECT_TRUE(file.canWrite());
    EXPECT_EQ(get(path + ".bad"), "second damage");
}

TEST_F(StoreFileTest, WithoutACopyTheFileIsNotToBeWritten) {
    put(path, "damaged");
    ASSERT_TRUE(fu->createDirectory(path + ".bad"));  // in the way, and every number too
    for (int n = 1; n < 100; ++n) put(path + ".bad." + std::to_string(n), "old");
    StoreFile file;
    ASSERT_EQ(file.load("test", path), State::kLoaded);
    file.markDamaged("test");
    // The damaged file is now the only holder of its content, so a save must not replace it.
    EXPECT_FALSE(file.canWrite());
    EXPECT_EQ(linesNaming(path), 1);
    // The refusal belongs to the last load, and reset() lifts it.
    file.reset();
    EXPECT_TRUE(file.canWrite());
}

}  // namespace
