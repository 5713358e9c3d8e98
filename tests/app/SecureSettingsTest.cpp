/*
 * Exercises SecureSettings as a set of named values kept in one encrypted JSON file, "settings".
 * Most tests set values or plant raw bytes in that file, call reloadStores() to act out a restart,
 * and then check both the getters and the bytes on disk. The later tests put hooks into the shared
 * pf::FileUtils instance to make a save or a read fail. Such a hook has to be taken out again
 * before the steps that need working files.
 */
#include <json/json.h>

#include <cerrno>
#include <vector>

#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "app/Xxtea.h"
#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"
#include "tests/harness/AppTestEnv.h"

using SecureSettingsTest = AppTest;

namespace {
// A failed decryption leaves the result a null Value. Indexing that by a name gives null and
// asInt() gives 0, so a test sees a plain mismatch.
Json::Value decryptStore(const std::string& data) {
    std::string text;
    Json::Value v;
    if (Xxtea::decrypt(data, Xxtea::storeKey(), text)) parseJson(text, v);
    return v;
}
}  // namespace

TEST_F(SecureSettingsTest, FreshStoreAnswersDefaultsWithoutCreatingTheFile) {
    EXPECT_EQ(SecureSettings::getInt("never", 5), 5);
    EXPECT_TRUE(SecureSettings::getBool("never", true));
    EXPECT_EQ(SecureSettings::getString("never"), "");
    EXPECT_FALSE(SecureSettings::isRated());
    EXPECT_FALSE(fileExists("settings"));
}

TEST_F(SecureSettingsTest, SetWritesAnEncryptedStyledObject) {
    SecureSettings::setInt("a", 3);
    const std::string data = readFile("settings");
    std::string text;
    ASSERT_TRUE(Xxtea::decrypt(data, Xxtea::storeKey(), text));
    // Three spaces of indent and a blank before the colon are JsonCpp's styled form; its compact
    // writer would give "a":3.
    EXPECT_NE(text.find("\n   \"a\" : 3"), std::string::npos) << text;  // the indented form
    EXPECT_EQ(decryptStore(data)["a"].asInt(), 3);
}

TEST_F(SecureSettingsTest, ValuesSurviveARestart) {
    SecureSettings::setInt("unlock", 12);
    SecureSettings::setBool("rated", true);
    // The escapes are two three-byte UTF-8 characters, so non-ASCII text has to pass unchanged
    // through writing, encryption and parsing.
    SecureSettings::setString("token", "tok \xE4\xBD\xA0\xE5\xA5\xBD");
    reloadStores();
    EXPECT_EQ(SecureSettings::getInt("unlock", 0), 12);
    EXPECT_TRUE(SecureSettings::isRated());
    EXPECT_EQ(SecureSettings::getString("token"), "tok \xE4\xBD\xA0\xE5\xA5\xBD");
}

TEST_F(SecureSettingsTest, BadFilesStartEmptyAndAreReplacedByTheNextSet) {
    // The 8 bytes of text make a 12-byte file: two words of text and one for the length. Cutting 4
    // bytes therefore still leaves whole words, while cutting to 5 does not. The last two cases
    // below decrypt well and fail only later, at parsing or at the check for an object.
    const std::string valid = Xxtea::encrypt("{\"a\": 7}", Xxtea::storeKey());
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"truncated to a few bytes", valid.substr(0, 5)},
        {"truncated by a word", valid.substr(0, valid.size() - 4)},
        {"garbage", std::string("\x13\x37garbage that is not a store at all!", 37)},
        {"wrong key", Xxtea::encrypt("{\"a\": 7}", "ZZZZZZZZZZZZZZZZ")},
        {"not JSON", Xxtea::encrypt("{\"a\": ", Xxtea::storeKey())},
        {"JSON but not an object", Xxtea::encrypt("[1, 2, 3]", Xxtea::storeKey())},
    };
    for (const auto& c : cases) {
        writeFile("settings", c.data);
        reloadStores();
        EXPECT_EQ(SecureSettings::getInt("a", -1), -1) << c.what;
        EXPECT_EQ(readFile("settings"), c.data) << c.what << ": a read must not rewrite the file";
        SecureSettings::setInt("b", 2);
        // Reloading shows that "b" reached the disk. "a" must still be absent, because the new
        // file is built from an empty store and not from the damaged content.
        reloadStores();
        EXPECT_EQ(SecureSettings::getInt("b", 0), 2) << c.what;
        EXPECT_EQ(SecureSettings::getInt("a", -1), -1) << c.what;
    }
}

TEST_F(SecureSettingsTest, MembersOfAnotherTypeReadAsTheDefault) {
    // The file is written by hand because the setters used here cannot produce an object or an
    // oversized number. 1e30 is numeric but far beyond an int, so getInt treats it like a wrong
    // type.
    writeFile("settings",
              Xxtea::encrypt("{\"s\": \"text\", \"o\": {\"x\": 1}, \"big\": 1e30, \"t\": true, \"n\": 4}",
                             Xxtea::storeKey()));
    reloadStores();
    EXPECT_EQ(SecureSettings::getInt("s", 9), 9);
    EXPECT_EQ(SecureSettings::getInt("o", 9), 9);
    EXPECT_EQ(SecureSettings::getInt("big", 9), 9);
    EXPECT_FALSE(SecureSettings::getBool("s", false));
    EXPECT_EQ(SecureSettings::getString("o"), "");
    // With false as the default, true can only come from the stored members; the number 4 counts
    // as true.
    EXPECT_TRUE(SecureSettings::getBool("t", false));
    EXPECT_TRUE(SecureSettings::getBool("n", false));
    EXPECT_EQ(SecureSettings::getInt("n", 0), 4);
}

TEST_F(SecureSettingsTest, AnInterruptedSaveKeepsThePreviousFile) {
    SecureSettings::setInt("unlock", 5);
    const std::string before = readFile("settings");
    // Returning false stops the save before the new file is renamed over the old one, as if the
    // game had died at that point.
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(
        [](const std::string&, const std::string&) { return false; });
    SecureSettings::setInt("unlock", 6);
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(SecureSettings::getInt("unlock", 0), 6) << "the value stays in memory";
    EXPECT_EQ(readFile("settings"), before);
    // The 6 lived only in memory, so a restart goes back to the 5 of the last completed save.
    reloadStores();
    EXPECT_EQ(SecureSettings::getInt("unlock", 0), 5);
}

TEST_F(SecureSettingsTest, ADamagedStoreIsCopiedAsideBeforeItIsReplaced) {
    SecureSettings::setInt("unlock", 12);
    const std::string valid = readFile("settings");
    std::string flipped = valid;
    // One bit changes and the size stays the same, so the damage cannot be told from the file's
    // length.
    flipped[flipped.size() / 2] ^= 0x01;
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"one flipped byte", flipped},
        {"truncated", valid.substr(0, valid.size() - 4)},
        {"wrong key", Xxtea::encrypt("{\"unlock\": 12}", "ZZZZZZZZZZZZZZZZ")},
    };
    for (const auto& c : cases) {
        // Without this, the copy left by the previous case could satisfy the checks below.
        pf::FileUtils::getInstance()->removeFile(writable_ + "settings.bad");
        writeFile("settings", c.data);
        reloadStores();
        EXPECT_EQ(SecureSettings::getInt("unlock", 0), 0) << c.what;
        // The copy is already there after the load and a read, before any set has replaced the
        // damaged file.
        EXPECT_EQ(readFile("settings.bad"), c.data) << c.what;
        SecureSettings::setInt("unlock", 1);
        EXPECT_EQ(readFile("settings.bad"), c.data) << c.what << ": the copy outlives the next save";
        // Damage leaves saving allowed, unlike the read error in the next test, where canSave()
        // turns false.
        EXPECT_TRUE(SecureSettings::canSave()) << c.what;
    }
}

TEST_F(SecureSettingsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    const std::string path = writable_ + "settings";
    SecureSettings::setInt("unlock", 12);
    SecureSettings::setInt("skin", 3);
    const std::string saved = readFile("settings");
    std::vector<std::string> lines;
    pf::setLogHook([&lines](const std::string& line) { lines.push_back(line); });
    // The hook returns an errno value for the one path and 0, meaning no fault, for other files.
    fu->setReadFaultHookForTesting([path](const std::string& at) { return at == path ? EIO : 0; });
    reloadStores();
    EXPECT_EQ(SecureSettings::getInt("unlock", 0), 0) << "the defaults meanwhile";
    SecureSettings::setInt("unlock", 13);
    EXPECT_EQ(SecureSettings::getInt("unlock", 0), 13) << "sets live in memory";
    EXPECT_FALSE(SecureSettings::canSave());
    fu->setReadFaultHookForTesting(nullptr);
    // The hook holds a reference to the local `lines`, so it must be gone before this test
    // returns.
    pf::setLogHook(nullptr);
    EXPECT_EQ(readFile("settings"), saved);
    // A reload, two reads and a set together log a single line. The assert also guards lines[0]
    // below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'" + path + "' cannot be read"), std::string::npos) << lines[0];
    reloadStores();  // the next start reads it
    EXPECT_EQ(SecureSettings::getInt("unlock", 0), 12);
    EXPECT_EQ(SecureSettings::getInt("skin", 0), 3);
}
