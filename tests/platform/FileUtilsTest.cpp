// Files: search paths, whole-file reads, atomic writes that never leave half a file.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/io/FileUtils.h"
#include "tests/harness/TestHarness.h"

namespace {

using pf::FileUtils;

struct FileTest : ::testing::Test {
    pftest::TestHarness h;
    FileUtils* fu = FileUtils::getInstance();
    std::string w() { return h.writablePath(); }
    void put(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
};

TEST_F(FileTest, WritablePathEndsWithASlashAndExists) {
    ASSERT_FALSE(w().empty());
    EXPECT_EQ(w().back(), '/');
    EXPECT_TRUE(fu->isDirectoryExist(w()));
}

TEST_F(FileTest, SearchPathsAreTriedInOrderAndAbsolutePathsUsedAsTheyAre) {
    std::string one = h.tempRoot() + "/one", two = h.tempRoot() + "/two";
    ASSERT_TRUE(fu->createDirectory(one + "/res"));
    ASSERT_TRUE(fu->createDirectory(two + "/res"));
    put(two + "/res/a.txt", "two-a");
    put(one + "/res/b.txt", "one-b");
    put(two + "/res/b.txt", "two-b");
    fu->setSearchPaths({one, two + "/"});
    EXPECT_EQ(fu->fullPathForFilename("res/a.txt"), two + "/res/a.txt");
    EXPECT_EQ(fu->getStringFromFile("res/b.txt"), "one-b");
    fu->addSearchPath(two, true);
    EXPECT_EQ(fu->getStringFromFile("res/b.txt"), "two-b");
    EXPECT_EQ(fu->fullPathForFilename("res/missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename(one + "/res/b.txt"), one + "/res/b.txt");
    EXPECT_EQ(fu->fullPathForFilename(one + "/res"), "");  // a folder is not a file
    EXPECT_FALSE(fu->isFileExist("res"));
    EXPECT_EQ(fu->getDataFromFile("nope"), "");
    EXPECT_EQ(fu->getFileSize("res/a.txt"), 5);
    EXPECT_EQ(fu->getFileSize("nope"), -1);
}

TEST_F(FileTest, WholeFileRoundTripIsBinarySafe) {
    std::string data("a\0b\xff\n\r", 6);
    EXPECT_TRUE(fu->writeDataToFile(data, w() + "bin"));
    EXPECT_EQ(fu->getDataFromFile(w() + "bin"), data);
    EXPECT_TRUE(fu->writeStringToFile("", w() + "empty"));
    EXPECT_TRUE(fu->isFileExist(w() + "empty"));
    EXPECT_EQ(fu->getStringFromFile(w() + "empty"), "");
    // Relative names are written under the writable directory.
    EXPECT_TRUE(fu->writeStringToFile("rel", "relative.txt"));
    EXPECT_EQ(fu->getStringFromFile(w() + "relative.txt"), "rel");
}

TEST_F(FileTest, AFailedWriteLeavesTheOldFileAndNoTemporaryFile) {
    std::string target = w() + "progress";
    ASSERT_TRUE(fu->writeStringToFile("old content", target));
    struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {w() + "no/such/folder/progress", "the temporary file cannot be created"},
        {w(), "a folder path"},
    };
    for (const auto& c : cases) EXPECT_FALSE(fu->writeStringToFile("new", c.path)) << c.why;
    // Replacing a folder by a file fails at the rename: the folder stays, the temp goes.
    ASSERT_TRUE(fu->createDirectory(w() + "dir"));
    EXPECT_FALSE(fu->writeStringToFile("new", w() + "dir"));
    EXPECT_TRUE(fu->isDirectoryExist(w() + "dir"));
    EXPECT_EQ(fu->getStringFromFile(target), "old content");
    EXPECT_EQ(fu->listFiles(w()), (std::vector<std::string>{"dir", "progress"}));
}

TEST_F(FileTest, ACrashAfterTheTemporaryWriteLeavesTheOldContentComplete) {
    std::string target = w() + "states";
    std::string big(1 << 20, 'x');
    ASSERT_TRUE(fu->writeStringToFile(big, target));
    std::string tempSeen;
    fu->setBeforeRenameHookForTesting([&](const std::string& temp, const std::string& final) {
        tempSeen = temp;
        EXPECT_EQ(final, target);
        // The temporary file is complete and in the same folder before the switch.
        EXPECT_EQ(fu->getFileSize(temp), 3);
        return false;  // the process "dies" here
    });
    EXPECT_FALSE(fu->writeStringToFile("new", target));
    fu->setBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(tempSeen.rfind(w(), 0), 0u);
    EXPECT_EQ(fu->getStringFromFile(target), big);
    // The next successful write replaces the file whole.
    EXPECT_TRUE(fu->writeStringToFile("new", target));
    EXPECT_EQ(fu->getStringFromFile(target), "new");
}

TEST_F(FileTest, DirectoriesAreCreatedRecursivelyAndRemovedWithTheirContent) {
    EXPECT_TRUE(fu->createDirectory("imgCache/a/b"));
    EXPECT_TRUE(fu->isDirectoryExist(w() + "imgCache/a/b"));
    EXPECT_TRUE(fu->createDirectory(w() + "imgCache/a/b/"));  // exists already
    EXPECT_TRUE(fu->writeStringToFile("x", w() + "imgCache/a/file"));
    EXPECT_FALSE(fu->createDirectory(w() + "imgCache/a/file/sub"));  // a file is in the way
    EXPECT_TRUE(fu->removeFile(w() + "imgCache/a/file"));
    EXPECT_FALSE(fu->removeFile(w() + "imgCache/a/file"));
    EXPECT_TRUE(fu->removeDirectory(w() + "imgCache"));
    EXPECT_FALSE(fu->isDirectoryExist(w() + "imgCache"));
}

TEST_F(FileTest, RenameMovesAFileOverAnother) {
    ASSERT_TRUE(fu->writeStringToFile("download", w() + "pic.tmp"));
    ASSERT_TRUE(fu->writeStringToFile("old", w() + "pic"));
    EXPECT_TRUE(fu->renameFile(w() + "pic.tmp", w() + "pic"));
    EXPECT_EQ(fu->getStringFromFile(w() + "pic"), "download");
    EXPECT_FALSE(fu->renameFile(w() + "pic.tmp", w() + "pic"));
}

}  // namespace
