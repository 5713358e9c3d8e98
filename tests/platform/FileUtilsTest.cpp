// Files: search paths, whole-file reads, atomic writes that never leave half a file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/io/FileUtils.h"
#include "tests/harness/TestHarness.h"

namespace {

using pf::FileUtils;

struct FileTest : ::testing::Test {
    pftest::TestHarness h;
    FileUtils* fu = FileUtils::getInstance();
    // The path ends with a slash, so the tests append names to it directly.
    std::string w() { return h.writablePath(); }
    // Writes with a plain stream, so tests of reading do not depend on the class's own writing.
    // The temporary stream is closed at the end of the statement, so the content can be read when
    // put returns. The folder must exist already.
    void put(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
};

// The id of a process that has just ended (and was reaped), so no live process has it.
long deadPid() {
    const pid_t child = ::fork();
    // _exit ends the child without running exit handlers or flushing the buffers it inherited from
    // the test program.
    if (child == 0) ::_exit(0);
    // Until it is waited for, an ended child is a zombie whose process id still counts as
    // existing.
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<long>(child);
}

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
    // One entry has no closing slash and the other has one; both must give correctly joined paths.
    fu->setSearchPaths({one, two + "/"});
    EXPECT_EQ(fu->fullPathForFilename("res/a.txt"), two + "/res/a.txt");
    EXPECT_EQ(fu->getStringFromFile("res/b.txt"), "one-b");
    // The second argument puts the path at the front, so the b.txt in two now wins over the one in
    // one.
    fu->addSearchPath(two, true);
    EXPECT_EQ(fu->getStringFromFile("res/b.txt"), "two-b");
    EXPECT_EQ(fu->fullPathForFilename("res/missing.txt"), "");
    EXPECT_EQ(fu->fullPathForFilename(one + "/res/b.txt"), one + "/res/b.txt");
    EXPECT_EQ(fu->fullPathForFilename(one + "/res"), "");  // a folder is not a file
    EXPECT_FALSE(fu->isFileExist("res"));
    // A missing file reads as empty here, just as an empty file does; getFileSize tells them apart
    // with -1 against 0.
    EXPECT_EQ(fu->getDataFromFile("nope"), "");
    EXPECT_EQ(fu->getFileSize("res/a.txt"), 5);
    EXPECT_EQ(fu->getFileSize("nope"), -1);
}

TEST_F(FileTest, WholeFileRoundTripIsBinarySafe) {
    // The length is given because a string made from the literal alone would end at the zero byte,
    // after "a".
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
    // A rename cannot put a file in the place of a folder, so this failure comes after the
    // temporary file has been written, later than in the cases above.
    EXPECT_FALSE(fu->writeStringToFile("new", w() + "dir"));
    EXPECT_TRUE(fu->isDirectoryExist(w() + "dir"));
    EXPECT_EQ(fu->getStringFromFile(target), "old content");
    // The exact listing is the proof that none of the failed writes left a temporary file behind.
    EXPECT_EQ(fu->listFiles(w()), (std::vector<std::string>{"dir", "progress"}));
}

TEST_F(FileTest, ACrashAfterTheTemporaryWriteLeavesTheOldContentComplete) {
    std::string target = w() + "states";
    // One megabyte against the three bytes of "new", so a target that was cut short or partly
    // overwritten could not compare equal.
    std::string big(1 << 20, 'x');
    ASSERT_TRUE(fu->writeStringToFile(big, target));
    std::string tempSeen;
    // The hook runs between writing the temporary file and renaming it; returning false gives up
    // at that point, as if the program had ended there.
    fu->setBeforeRenameHookForTesting([&](const std::string& temp, const std::string& final) {
        tempSeen = temp;
        EXPECT_EQ(final, target);
        // The temporary file is complete and in the same folder before the switch.
        EXPECT_EQ(fu->getFileSize(temp), 3);
        return false;  // the process "dies" here
    });
    EXPECT_FALSE(fu->writeStringToFile("new", target));
    // The hook refers to locals of this test and would make the next write fail too, so it is
    // taken out first.
    fu->setBeforeRenameHookForTesting(nullptr);
    // The temporary file lies under the writable path like its target. A rename can switch files
    // in one step only within one file system.
    EXPECT_EQ(tempSeen.rfind(w(), 0), 0u);
    EXPECT_EQ(fu->getStringFromFile(target), big);
    // The next successful write replaces the file whole.
    EXPECT_TRUE(fu->writeStringToFile("new", target));
    EXPECT_EQ(fu->getStringFromFile(target), "new");
}

TEST_F(FileTest, DirectoriesAreCreatedRecursivelyAndRemovedWithTheirContent) {
    // A relative name is created under the writable directory, parents included.
    EXPECT_TRUE(fu->createDirectory("imgCache/a/b"));
    EXPECT_TRUE(fu->isDirectoryExist(w() + "imgCache/a/b"));
    EXPECT_TRUE(fu->createDirectory(w() + "imgCache/a/b/"));  // exists already
    EXPECT_TRUE(fu->writeStringToFile("x", w() + "imgCache/a/file"));
    EXPECT_FALSE(fu->createDirectory(w() + "imgCache/a/file/sub"));  // a file is in the way
    EXPECT_TRUE(fu->removeFile(w() + "imgCache/a/file"));
    EXPECT_FALSE(fu->removeFile(w() + "imgCache/a/file"));
    // The folder still holds a/b at this point, so removal has to go down into it.
    EXPECT_TRUE(fu->removeDirectory(w() + "imgCache"));
    EXPECT_FALSE(fu->isDirectoryExist(w() + "imgCache"));
}

TEST_F(FileTest, RenameMovesAFileOverAnother) {
    ASSERT_TRUE(fu->writeStringToFile("download", w() + "pic.tmp"));
    ASSERT_TRUE(fu->writeStringToFile("old", w() + "pic"));
    EXPECT_TRUE(fu->renameFile(w() + "pic.tmp", w() + "pic"));
    EXPECT_EQ(fu->getStringFromFile(w() + "pic"), "download");
    // The first rename moved the source away, so there is nothing left to move.
    EXPECT_FALSE(fu->renameFile(w() + "pic.tmp", w() + "pic"));
}

TEST_F(FileTest, ReadFileTellsAMissingFileFromOneThatCannotBeRead) {
    put(w() + "file", "data");
    put(w() + "empty", "");
    put(w() + "big", std::string(100, 'b'));
    ASSERT_TRUE(fu->createDirectory(w() + "folder"));
    put(w() + "failing", "bytes the disk cannot give");
    // The hook gives an error number for a path, and 0 lets the read go ahead. Only one file is
    // made to fail, so the other cases read the disk as usual.
    fu->setReadFaultHookForTesting(
        [this](const std::string& path) { return path == w() + "failing" ? EIO : 0; });
    // A path below a missing folder or below a plain file counts as absent, while a folder is
    // there but unreadable. The limit is inclusive: 100 bytes pass with limit 100, and with 99 the
    // result has no data at all instead of the first 99 bytes.
    const struct {
        std::string name;
        size_t limit;
        pf::ReadStatus status;
        std::string data;
    } cases[] = {
        {w() + "file", FileUtils::kNoLimit, pf::ReadStatus::kOk, "data"},
        {w() + "empty", FileUtils::kNoLimit, pf::ReadStatus::kOk, ""},
        {w() + "missing", FileUtils::kNoLimit, pf::ReadStatus::kAbsent, ""},
        {w() + "missing/below", FileUtils::kNoLimit, pf::ReadStatus::kAbsent, ""},
        {w() + "file/below", FileUtils::kNoLimit, pf::ReadStatus::kAbsent, ""},
        {w() + "folder", FileUtils::kNoLimit, pf::ReadStatus::kUnreadable, ""},
        {w() + "failing", FileUtils::kNoLimit, pf::ReadStatus::kUnreadable, ""},
        {w() + "big", 100, pf::ReadStatus::kOk, std::string(100, 'b')},
        {w() + "big", 99, pf::ReadStatus::kTooLarge, ""},
    };
    for (const auto& c : cases) {
        const pf::FileRead r = fu->readFile(c.name, c.limit);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.data, c.data) << c.name;
        // A reason is given only when something is there that could not be delivered; a missing
        // file is an ordinary answer.
        EXPECT_EQ(r.reason.empty(), c.status == pf::ReadStatus::kOk || c.status == pf::ReadStatus::kAbsent)
            << c.name << ": " << r.reason;
    }
    EXPECT_EQ(fu->readFile(w() + "failing").reason, std::strerror(EIO));
    EXPECT_EQ(fu->getStringFromFile(w() + "failing"), "") << "the old call still answers empty";
    fu->setReadFaultHookForTesting(nullptr);
    EXPECT_EQ(fu->readFile(w() + "failing").status, pf::ReadStatus::kOk);

    // Relative names: the first search-path entry that exists decides, a folder included.
    const std::string one = h.tempRoot() + "/one/", two = h.tempRoot() + "/two/";
    ASSERT_TRUE(fu->createDirectory(one + "thing"));
    ASSERT_TRUE(fu->createDirectory(two));
    put(two + "thing", "asset");
    put(two + "other", "asset");
    fu->setSearchPaths({one, two});
    // The folder in the first entry ends the search, although the second entry has a readable file
    // of that name; path shows which entry decided.
    EXPECT_EQ(fu->readFile("thing").status, pf::ReadStatus::kUnreadable);
    EXPECT_EQ(fu->readFile("thing").path, one + "thing");
    EXPECT_EQ(fu->readFile("other").data, "asset");
    EXPECT_EQ(fu->readFile("none").status, pf::ReadStatus::kAbsent);
    EXPECT_EQ(fu->readFile("none").path, "");
}

TEST_F(FileTest, CopyAndCompareWholeFiles) {
    const std::string data("x\0y\xff", 4);
    put(w() + "a", data);
    EXPECT_TRUE(fu->copyFile(w() + "a", "b"));
    EXPECT_EQ(fu->getDataFromFile(w() + "b"), data);
    EXPECT_TRUE(fu->isSameContent(w() + "a", w() + "b"));
    // Differs from a in the last byte only, after the zero byte, so a comparison that stopped at
    // the zero would call them equal. d below holds just the part before it.
    put(w() + "c", std::string("x\0y\xfe", 4));
    put(w() + "d", "x");
    for (const char* other : {"c", "d", "missing"})
        EXPECT_FALSE(fu->isSameContent(w() + "a", w() + other)) << other;
    ASSERT_TRUE(fu->createDirectory(w() + "folder"));
    EXPECT_FALSE(fu->copyFile(w() + "folder", w() + "e"));
    EXPECT_FALSE(fu->copyFile(w() + "missing", w() + "e"));
    // Neither a folder nor a missing source leaves an empty or partial target.
    EXPECT_FALSE(fu->isFileExist(w() + "e"));
    EXPECT_EQ(fu->listFiles(w()), (std::vector<std::string>{"a", "b", "c", "d", "folder"}))
        << "no temporary left";
}

TEST_F(FileTest, OnlyStaleTemporaryFilesOfThisProgramAreRemoved) {
    const std::string dead = std::to_string(deadPid());
    const std::string mine = std::to_string(::getpid());
    // The parent is alive but is not this process, so its file is kept only if the process id is
    // really looked up and not merely compared with our own.
    const std::string parent = std::to_string(::getppid());  // alive
    // put does not create folders, and one of the stale names lies in this one.
    ASSERT_TRUE(fu->createDirectory(w() + "imgCache"));
    // The second name lies in a subfolder while only the top folder is passed in, so the search
    // goes down.
    const std::vector<std::string> stale = {"sp.tmp" + dead + "-3", "imgCache/pic.png.tmp" + dead + "-12"};
    // A temporary name is a non-empty name, then ".tmp", a process id, "-" and a number, with
    // nothing after it. Most look-alikes below break one part of that while using the dead id, so
    // only their form can save them. The last has twenty digits, more than a signed 64-bit number
    // can hold.
    const std::vector<std::string> kept = {
        "sp",
        "sp.tmp" + mine + "-1",          // a write of this process may be under way
        "sp.tmp" + parent + "-1",        // a live process's
        "notes.tmp",                     // look-alikes that are not ours
        "sp.tmp" + dead,                 //
        "sp.tmp" + dead + "-",           //
        "sp.tmp-" + dead,                //
        ".tmp" + dead + "-1",            //
        "sp.tmp" + dead + "-1x",         //
        "sp.tmpx" + dead + "-1",         //
        "sp.TMP" + dead + "-1",          //
        "sp.tmp" + dead + "-1.bak",      //
        "sp.tmp12345678901234567890-1",  // not a process id
    };
    for (const auto& name : stale) put(w() + name, "half a save");
    for (const auto& name : kept) put(w() + name, "someone's file");
    ASSERT_TRUE(fu->createDirectory(w() + "dir.tmp" + dead + "-1"));  // a folder, not a file
    // Two files, one of them in the subfolder. The folder made above has a fitting name and a dead
    // id but is neither counted nor removed.
    EXPECT_EQ(fu->removeStaleTemporaryFiles(w()), 2);
    for (const auto& name : stale) EXPECT_FALSE(fu->isFileExist(w() + name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fu->isFileExist(w() + name)) << name;
    EXPECT_TRUE(fu->isDirectoryExist(w() + "dir.tmp" + dead + "-1"));
}

}  // namespace
