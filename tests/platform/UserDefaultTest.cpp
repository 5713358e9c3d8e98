// The key-value store: defaults, types, persistence across a restart, damaged files.
#include <gtest/gtest.h>

#include <cerrno>
#include <random>

#include "platform/io/FileUtils.h"
#include "platform/io/UserDefault.h"
#include "tests/harness/TestHarness.h"

namespace {

using pf::UserDefault;

// The tests set values through the UserDefault singleton or put raw text at its path, then compare
// what the getters return. A set value is also held in memory, so a check of what reached the disk
// first calls reload() or simulateRestart(). Damaged content is copied to ".bad" and the store can
// save again, while a file that cannot be read stays as it is and the store works from memory.
TEST(UserDefault, GettersGiveTheDefaultForMissingKeysAndOtherTypes) {
    pftest::TestHarness h;
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->getBoolForKey("sound", true));
    EXPECT_EQ(ud->getIntegerForKey("coins", 7), 7);
    EXPECT_EQ(ud->getStringForKey("user", "none"), "none");
    ud->setStringForKey("n", "12");
    EXPECT_EQ(ud->getIntegerForKey("n", -1), -1);  // a string is not an integer
    ud->setBoolForKey("b", true);
    EXPECT_EQ(ud->getIntegerForKey("b", -1), -1);
    ud->setIntegerForKey("i", 3);
    // A stored 3 does not count as true. The one conversion shown here is from integer to double,
    // on the next line.
    EXPECT_FALSE(ud->getBoolForKey("i", false));
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("i", 0), 3);
    EXPECT_FALSE(ud->hasKey("missing"));
    EXPECT_TRUE(ud->hasKey("i"));
}

TEST(UserDefault, ValuesSurviveARestartAndEverySetIsOnDiskAtOnce) {
    pftest::TestHarness h;
    UserDefault* ud = UserDefault::getInstance();
    ud->setBoolForKey("music", false);
    ud->setIntegerForKey("level", -42);
    // The three escaped bytes are one UTF-8 character. With the quotes and the newline they check
    // that saving and loading keep text that needs care in JSON.
    ud->setStringForKey("name", "Lumo \xe9\xb1\xbc \"quoted\"\n");
    ud->setDoubleForKey("ratio", 0.1);
    // No flush() comes before this check, so the sets alone must have created the file.
    EXPECT_TRUE(pf::FileUtils::getInstance()->isFileExist(ud->getFilePath()));

    h.simulateRestart();
    // The defaults asked for differ from the stored values, so a lost key cannot pass for a saved
    // one.
    EXPECT_FALSE(ud->getBoolForKey("music", true));
    EXPECT_EQ(ud->getIntegerForKey("level", 0), -42);
    EXPECT_EQ(ud->getStringForKey("name"), "Lumo \xe9\xb1\xbc \"quoted\"\n");
    EXPECT_DOUBLE_EQ(ud->getDoubleForKey("ratio"), 0.1);

    // A deletion must be saved too, or the restart would bring -42 back.
    ud->deleteValueForKey("level");
    h.simulateRestart();
    EXPECT_EQ(ud->getIntegerForKey("level", 5), 5);
}

TEST(UserDefault, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    pftest::TestHarness h;
    UserDefault* ud = UserDefault::getInstance();
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    // The damage is JSON cut inside a value, valid JSON that is not an object, and binary data.
    // The length 9 is needed because the last text starts with a zero byte, where a plain C string
    // would end.
    for (const std::string& bad :
         {std::string("{\"a\": tru"), std::string("[1, 2]"), std::string("\0\1garbage", 9)}) {
        ASSERT_TRUE(fu->writeStringToFile(bad, ud->getFilePath()));
        ud->reload();
        EXPECT_EQ(ud->getIntegerForKey("a", 9), 9);
        EXPECT_EQ(fu->getStringFromFile(ud->getFilePath() + ".bad"), bad);
        ud->setIntegerForKey("a", 1);  // writing again works
        // Reloading shows that the 1 came from the disk and not from memory.
        ud->reload();
        EXPECT_EQ(ud->getIntegerForKey("a", 9), 1);
    }
    EXPECT_TRUE(h.logContains("cannot be read"));
}

TEST(UserDefault, AnOlderDamagedCopyIsNeverOverwritten) {
    pftest::TestHarness h;
    UserDefault* ud = UserDefault::getInstance();
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    for (const char* bad : {"{\"first\": ", "{\"second\": "}) {
        ASSERT_TRUE(fu->writeStringToFile(bad, ud->getFilePath()));
        ud->reload();
        // The value is of no interest. The read makes sure the damaged text has been looked at
        // before the next round replaces it.
        ud->getIntegerForKey("a", 0);
    }
    EXPECT_EQ(fu->getStringFromFile(ud->getFilePath() + ".bad"), "{\"second\": ");
    EXPECT_EQ(fu->getStringFromFile(ud->getFilePath() + ".bad.1"), "{\"first\": ");
}

TEST(UserDefault, AFileThatCannotBeReadIsNeverWrittenOver) {
    pftest::TestHarness h;
    UserDefault* ud = UserDefault::getInstance();
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    const std::string path = ud->getFilePath();
    const std::string saved = "{\"music\": false, \"level\": 12}\n";
    ASSERT_TRUE(fu->writeStringToFile(saved, path));
    fu->setReadFaultHookForTesting([path](const std::string& at) { return at == path ? EIO : 0; });
    ud->reload();
    EXPECT_TRUE(ud->getBoolForKey("music", true)) << "the defaults meanwhile";
    // The set is accepted although it cannot be saved; the false from flush() is how a caller
    // learns of it.
    ud->setIntegerForKey("level", 13);
    EXPECT_EQ(ud->getIntegerForKey("level"), 13) << "kept in memory";
    EXPECT_FALSE(ud->flush());
    // The hook has to go first, because the next line reads the same path.
    fu->setReadFaultHookForTesting(nullptr);
    EXPECT_EQ(fu->getStringFromFile(path), saved);
    EXPECT_TRUE(h.logContains("'" + path + "' cannot be read"));
    h.simulateRestart();
    // The 13 lived only in memory, so the restart returns to the 12 in the untouched file.
    EXPECT_EQ(ud->getIntegerForKey("level"), 12);
}

TEST(UserDefault, AFailedSaveKeepsThePreviousFile) {
    pftest::TestHarness h;
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("coins", 100);
    // Answering false stops the save before the new file takes the name of the old one, so the 100
    // stays on disk.
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(
        [](const std::string&, const std::string&) { return false; });
    ud->setIntegerForKey("coins", 5);
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(ud->getIntegerForKey("coins"), 5);  // memory has it
    h.simulateRestart();
    EXPECT_EQ(ud->getIntegerForKey("coins"), 100);  // the disk kept the last complete save
}

TEST(UserDefault, AnotherWritableDirectoryMeansAnotherStore) {
    pftest::TestHarness h;
    UserDefault* ud = UserDefault::getInstance();
    ud->setIntegerForKey("x", 1);
    std::string old = h.writablePath();
    // Nothing calls reload() here: the store must notice the new directory by itself, and find its
    // first file again on the way back.
    pf::FileUtils::getInstance()->setWritablePath(h.tempRoot() + "/other");
    EXPECT_EQ(ud->getIntegerForKey("x", 0), 0);
    pf::FileUtils::getInstance()->setWritablePath(old);
    EXPECT_EQ(ud->getIntegerForKey("x", 0), 1);
}

}  // namespace

namespace {

TEST(UserDefault, ArbitraryFileContentNeverCrashesTheStore) {
    pftest::TestHarness h;
    UserDefault* ud = UserDefault::getInstance();
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    // The fixed seed gives the same 300 texts on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    // The seeds hold a plain value, nesting with a null and an escape, and a number too large for
    // a double.
    const std::string seeds[] = {"{\"a\":1}", "{\"a\":[1,{\"b\":null}],\"c\":\"\\u00e9\"}", "{\"x\":1e999}"};
    for (int i = 0; i < 300; ++i) {
        std::string text = seeds[i % 3];
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e)
            text[rng() % text.size()] = static_cast<char>(rng() % 256);
        // Every fifth text is also cut to a random length, from nothing up to its full size.
        if (i % 5 == 0) text.resize(rng() % (text.size() + 1));
        ASSERT_TRUE(fu->writeDataToFile(text, ud->getFilePath()));
        ud->reload();
        // The results are ignored; the test passes when none of the calls crashes or throws.
        ud->getIntegerForKey("a", 0);
        ud->getStringForKey("c");
        ud->getDoubleForKey("x");
        ud->getBoolForKey("a", false);
    }
}

}  // namespace
