/*
 * Checks the coin and unlock store from its encrypted file up to its listeners, and the merging of
 * its values with a server's. Most cases write a file named sp, let IapManager read it and then
 * compare balance, locks and file contents. The manager is a singleton that caches its document,
 * so a file changed after the first read is seen only after reloadStores or once the clock has
 * moved far enough. Hooks in FileUtils make a rename or a read fail at a chosen point, which
 * stands for a crash or an I/O error. In the JSON, c is the balance, s_N an owned skin and f_N an
 * owned fish.
 */
#include <json/json.h>

#include <cerrno>

#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "app/Xxtea.h"
#include "platform/base/Clock.h"
#include "platform/io/FileUtils.h"
#include "shop/CoinsListener.h"
#include "shop/IapManager.h"
#include "tests/harness/AppTestEnv.h"

using IapManagerTest = AppTest;

namespace {

IapManager* iap() {
    return IapManager::getInstance();
}

// Encrypts with the store's own key, so the manager reads the result like a file it saved itself.
std::string spFile(const std::string& json) {
    return Xxtea::encrypt(json, Xxtea::storeKey());
}

// A file that fails to decrypt or parse gives a null value, whose "c" reads as 0, so the caller's
// comparison fails instead of throwing.
Json::Value decryptSp(const std::string& data) {
    std::string text;
    Json::Value v;
    if (Xxtea::decrypt(data, Xxtea::storeKey(), text)) parseJson(text, v);
    return v;
}

// For JSON the test itself supplies: a text that does not parse is reported as a failure.
Json::Value json(const char* text) {
    Json::Value v;
    EXPECT_TRUE(parseJson(text, v)) << text;
    return v;
}

// Writes "name:balance" to a log that several recorders can share, so the log also shows the order
// in which they were told. The log belongs to the test.
struct Recorder : CoinsListener {
    std::string name;
    std::vector<std::string>* log;
    Recorder(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void onCoinsChanged(int coins) override { log->push_back(name + ":" + std::to_string(coins)); }
};

}  // namespace

TEST_F(IapManagerTest, FirstStartBalanceFollowsTheLegacyHintCounter) {
    // The starting balance is 8 coins per old hint but at least 20: 2 hints would be 16 and give
    // 20, 3 give 24 and 10 give 80.
    const struct {
        int hints;
        bool set;
        int balance;
    } cases[] = {{0, false, 20}, {2, true, 20}, {3, true, 24}, {10, true, 80}};
    for (const auto& c : cases) {
        // Both files go before the stores are reloaded, so each round is a true first start with
        // nothing left from the one before.
        pf::FileUtils::getInstance()->removeFile(writable_ + "sp");
        pf::FileUtils::getInstance()->removeFile(writable_ + "settings");
        reloadStores();
        if (c.set) SecureSettings::setInt("hints", c.hints);
        EXPECT_EQ(iap()->getCoins(), c.balance) << "hints " << c.hints;
        // The default of -1 tells a stored 0 from a missing entry: the counter must be written as
        // 0, or the hints could be converted again.
        EXPECT_EQ(SecureSettings::getInt("hints", -1), 0);
        EXPECT_EQ(decryptSp(readFile("sp"))["c"].asInt(), c.balance) << "the file is written at once";
    }
}

TEST_F(IapManagerTest, TheFileIsCompactJsonEncrypted) {
    iap()->addCoins(5, false);
    std::string text;
    ASSERT_TRUE(Xxtea::decrypt(readFile("sp"), Xxtea::storeKey(), text));
    // 20 from the first start plus 5. The newline at the end is part of the stored text.
    EXPECT_EQ(text, "{\"c\":25}\n");
}

TEST_F(IapManagerTest, SpendingNeedsTheWholeAmount) {
    // Written before the manager's first read in this case, so no reload is needed; the rewrite
    // further down does need one.
    writeFile("sp", spFile("{\"c\":8}"));
    EXPECT_FALSE(iap()->useCoins(9));
    EXPECT_EQ(iap()->getCoins(), 8);
    EXPECT_TRUE(iap()->useCoins(8));
    EXPECT_EQ(iap()->getCoins(), 0);
    reloadStores();
    EXPECT_EQ(iap()->getCoins(), 0) << "the spend was saved";
    writeFile("sp", spFile("{\"c\":7}"));
    // Without the reload the cached 0 would answer and the new file would not be seen.
    reloadStores();
    EXPECT_FALSE(iap()->useCoins(8));
    EXPECT_EQ(iap()->getCoins(), 7);
}

TEST_F(IapManagerTest, BuyingSkinsAndFish) {
    writeFile("sp", spFile("{\"c\":200,\"s_3\":true,\"f_4\":1}"));
    // Skin 0 and fish 0 are open although the file has no entry for them.
    EXPECT_FALSE(iap()->isSkinLocked(0));
    EXPECT_FALSE(iap()->isFishLocked(0));
    EXPECT_FALSE(iap()->isSkinLocked(3));
    EXPECT_FALSE(iap()->isFishLocked(4)) << "an integer 1 counts as owned";
    EXPECT_TRUE(iap()->isSkinLocked(2));

    EXPECT_TRUE(iap()->buySkin(3)) << "owned: true";
    EXPECT_EQ(iap()->getCoins(), 200) << "owned: nothing charged";
    EXPECT_TRUE(iap()->buySkin(2));
    // 200 - 160.
    EXPECT_EQ(iap()->getCoins(), 40);
    EXPECT_FALSE(iap()->isSkinLocked(2));
    EXPECT_FALSE(iap()->buySkin(5)) << "40 < 160";
    // The host hears of the one purchase that was paid for; the skin already owned and the one
    // that was refused leave no call.
    EXPECT_EQ(host_.callsStartingWith("buy("), std::vector<std::string>{"buy(skin, 1, 160)"});

    // For fish the balance is looked at before ownership: 40 is below 80, so the answer is false
    // although fish 4 is owned. With 100 coins below, the same call returns true and charges
    // nothing.
    EXPECT_FALSE(iap()->buyFish(4)) << "owned, but the balance is below 80";
    writeFile("sp", spFile("{\"c\":100,\"f_4\":true}"));
    reloadStores();
    EXPECT_TRUE(iap()->buyFish(4));
    EXPECT_EQ(iap()->getCoins(), 100) << "owned fish: nothing charged";
    EXPECT_TRUE(iap()->buyFish(6));
    // 100 - 80.
    EXPECT_EQ(iap()->getCoins(), 20);
    EXPECT_FALSE(iap()->isFishLocked(6));
    reloadStores();
    EXPECT_FALSE(iap()->isFishLocked(6)) << "saved";
}

TEST_F(IapManagerTest, ListenersHearEveryChangeInOrder) {
    writeFile("sp", spFile("{\"c\":10}"));
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log);
    iap()->addListener(&a);
    iap()->addListener(&b);
    iap()->addCoins(8, false);
    iap()->removeListener(&a);
    iap()->removeListener(&a);  // not in the list any more: ignored
    EXPECT_TRUE(iap()->useCoins(3));
    EXPECT_FALSE(iap()->useCoins(100));  // a failed spend tells nobody
    // The recorders are locals while the manager lives on, so they must be off its list before
    // they go out of scope.
    iap()->removeListener(&b);
    iap()->addCoins(1, false);
    // 10 + 8 reaches both in the order they were added, 18 - 3 reaches b alone, and the last coin
    // has no listener left.
    EXPECT_EQ(log, (std::vector<std::string>{"a:18", "b:18", "b:15"}));
}

// Leaves the store's listeners when it is told, as a coin display does when its screen goes.
struct Leaver : CoinsListener {
    std::vector<std::string>* log;
    explicit Leaver(std::vector<std::string>* l) : log(l) {}
    void onCoinsChanged(int coins) override {
        log->push_back("leaver:" + std::to_string(coins));
        // Changes the listener list while the manager is going through it, which a plain walk by
        // index or iterator would not survive correctly.
        IapManager::getInstance()->removeListener(this);
    }
};

TEST_F(IapManagerTest, AListenerLeavingDuringTheCallDoesNotSkipTheNext) {
    writeFile("sp", spFile("{\"c\":10}"));
    std::vector<std::string> log;
    Leaver leaver(&log);
    Recorder b("b", &log);
    iap()->addListener(&leaver);
    iap()->addListener(&b);
    iap()->addCoins(1, false);
    iap()->addCoins(1, false);
    iap()->removeListener(&b);
    // b, next in the list, must still hear 11 although the entry before it has just gone; the
    // leaver hears nothing of 12.
    EXPECT_EQ(log, (std::vector<std::string>{"leaver:11", "b:11", "b:12"}));
}

TEST_F(IapManagerTest, ReadsComeFromASixtySecondCache) {
    writeFile("sp", spFile("{\"c\":10}"));
    EXPECT_EQ(iap()->getCoins(), 10);
    writeFile("sp", spFile("{\"c\":99}"));  // replaced behind the store's back
    // At an age of 59 s the cached 10 is still used; at exactly 60 s the file is read again.
    pf::Clock::advance(59);
    EXPECT_EQ(iap()->getCoins(), 10);
    pf::Clock::advance(1);
    EXPECT_EQ(iap()->getCoins(), 99);
}

TEST_F(IapManagerTest, BadFilesReadAsEmptyAndAreKeptUntilTheNextSave) {
    const std::string valid = spFile("{\"c\":50,\"s_1\":true}");
    // The samples fail at different stages: some cannot be decrypted, while the last two decrypt
    // properly but hold a number or broken JSON where an object is expected.
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"truncated", valid.substr(0, valid.size() - 4)},
        {"a few bytes", valid.substr(0, 3)},
        {"garbage", std::string(64, '\x5a')},
        {"wrong key", Xxtea::encrypt("{\"c\":50}", "AAAAAAAAAAAAAAAA")},
        {"not an object", spFile("42")},
        {"unparsable", spFile("{\"c\":")},
    };
    for (const auto& c : cases) {
        writeFile("sp", c.data);
        reloadStores();
        // 0 and not 20: a file that exists but is unreadable must not be taken for a first start,
        // which would hand out the opening coins.
        EXPECT_EQ(iap()->getCoins(), 0) << c.what;
        EXPECT_TRUE(iap()->isSkinLocked(1)) << c.what;
        EXPECT_FALSE(iap()->useCoins(1)) << c.what;
        // Reads and the refused spend leave the bytes alone; the addCoins below is the first call
        // that may replace them.
        EXPECT_EQ(readFile("sp"), c.data) << c.what << ": not overwritten by reads";
        iap()->addCoins(3, false);
        reloadStores();
        // The empty document counts as 0 coins, so 0 + 3 is saved and read back.
        EXPECT_EQ(iap()->getCoins(), 3) << c.what << ": the next save writes a valid file";
    }
}

TEST_F(IapManagerTest, AnInterruptedSaveKeepsThePreviousFile) {
    writeFile("sp", spFile("{\"c\":30}"));
    // The hook runs after the new content is in a temporary file and before it is renamed over the
    // old one; false stops it there, as a crash would.
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(
        [](const std::string&, const std::string&) { return false; });
    iap()->addCoins(10, false);
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    // A grant stays in memory even if it could not be saved, unlike a spend, which is taken back.
    // The reload below discards the memory and shows the file's 30.
    EXPECT_EQ(iap()->getCoins(), 40) << "the cache holds the new value";
    reloadStores();
    EXPECT_EQ(iap()->getCoins(), 30) << "the old file is intact";
}

TEST_F(IapManagerTest, ASpendThatCannotBeSavedKeepsTheCoins) {
    writeFile("sp", spFile("{\"c\":30}"));
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(
        [](const std::string&, const std::string&) { return false; });
    // A spend counts only once it is on disk, so that nothing is handed out for coins which would
    // be back after a restart.
    EXPECT_EQ(iap()->spendCoins(8), IapManager::Spend::kNotSaved);
    EXPECT_FALSE(iap()->useCoins(8));
    EXPECT_EQ(iap()->getCoins(), 30) << "the cache keeps the old balance";
    // The hook still blocks saving here, so kTooFew shows that the balance is checked before a
    // save is tried.
    EXPECT_EQ(iap()->spendCoins(31), IapManager::Spend::kTooFew);
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(iap()->spendCoins(8), IapManager::Spend::kSpent);
    reloadStores();
    // 30 - 8: of the four attempts, one was charged.
    EXPECT_EQ(iap()->getCoins(), 22);
}

TEST_F(IapManagerTest, ClearStatesKeepsOnlyTheBalance) {
    writeFile("sp", spFile("{\"c\":33,\"s_2\":true,\"f_5\":true}"));
    iap()->clearStates();
    EXPECT_TRUE(iap()->isSkinLocked(2));
    EXPECT_TRUE(iap()->isFishLocked(5));
    // Skin 0 needs no entry, so clearing the entries cannot lock it.
    EXPECT_FALSE(iap()->isSkinLocked(0));
    EXPECT_EQ(iap()->getCoins(), 33);
}

TEST_F(IapManagerTest, RandomLockedFishComesFromOneToNine) {
    writeFile("sp", spFile("{\"c\":0,\"f_1\":true,\"f_2\":true,\"f_3\":true,\"f_4\":true,\"f_5\":true,"
                           "\"f_6\":true,\"f_7\":true,\"f_8\":true}"));
    EXPECT_EQ(iap()->getRandomLockedFish(), 9) << "only one locked: no draw needed";
    writeFile("sp", spFile("{\"c\":0,\"f_1\":true,\"f_2\":true,\"f_3\":true,\"f_4\":true,\"f_5\":true,"
                           "\"f_6\":true,\"f_7\":true,\"f_8\":true,\"f_9\":true}"));
    reloadStores();
    // 0 means that there is nothing to offer; it cannot be mistaken for a fish, as the draw starts
    // at 1.
    EXPECT_EQ(iap()->getRandomLockedFish(), 0) << "fish 10-23 are never offered";
    writeFile("sp", spFile("{\"c\":0}"));
    reloadStores();
    // The draw is random, so the test checks its range over 50 tries and not particular results.
    for (int i = 0; i < 50; ++i) {
        const int f = iap()->getRandomLockedFish();
        EXPECT_GE(f, 1);
        EXPECT_LE(f, 9);
    }
}

// mergeValues changes local in place and returns whether anything changed. These functions are
// static and work on the values passed in, so a plain TEST without the app fixture is enough.
TEST(IapMerge, ServerWinsForItsKeysAndLocalOnlyUnlocksGoUp) {
    Json::Value server = json("{\"c\":\"35\",\"s_2\":1,\"x\":[1,2]}");
    Json::Value local = json("{\"c\":10,\"f_3\":true}");
    EXPECT_TRUE(IapManager::mergeValues(server, local));
    // The server sent the string "35"; it has to be stored as a number, because the balance is
    // read as an int.
    EXPECT_TRUE(local["c"].isInt());
    EXPECT_EQ(local["c"].asInt(), 35);
    EXPECT_TRUE(local["s_2"].isInt());
    EXPECT_EQ(local["s_2"].asInt(), 1);
    // An array cannot be converted, so its key is kept with a null value instead of being dropped.
    EXPECT_TRUE(local.isMember("x"));
    EXPECT_TRUE(local["x"].isNull());
    EXPECT_EQ(local["f_3"], Json::Value(true));
    // Of the local keys, f_3 goes up because the server lacks it; c stays behind even though it is
    // present.
    EXPECT_EQ(IapManager::valuesToUpload(server, local), json("{\"f_3\":true}"));
    EXPECT_FALSE(IapManager::mergeValues(server, local)) << "merging again changes nothing";
}

TEST(IapMerge, ServerValueConversion) {
    // Booleans and integers pass unchanged. A string gives its leading integer after any blanks, 0
    // if it has none, and is capped at 2147483647. Numbers written with a point or an exponent
    // become null even when whole, such as 35.0 and 1e3, and so do arrays and objects.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"true", "true"},
                 {"1", "1"},
                 {"-4", "-4"},
                 {"\"35\"", "35"},
                 {"\"12abc\"", "12"},
                 {"\"abc\"", "0"},
                 {"\" 7\"", "7"},
                 {"\"99999999999999\"", "2147483647"},
                 {"2.5", "null"},
                 {"[1]", "null"},
                 {"{}", "null"},
                 {"null", "null"},
                 {"35.0", "null"},
                 {"1e3", "null"},
                 {"-0.0", "null"},
                 {"1E2", "null"},
                 {"0", "0"},
                 {"false", "false"},
                 {"4294967295", "4294967295"}};
    for (const auto& c : cases) EXPECT_EQ(IapManager::convertServerValue(json(c.in)), json(c.out)) << c.in;
}

TEST(IapMerge, ABadServerReplyChangesNothing) {
    Json::Value local = json("{\"c\":10}");
    // A reply that is an array or null is rejected as a whole before local is touched.
    EXPECT_FALSE(IapManager::mergeValues(json("[1,2]"), local));
    EXPECT_FALSE(IapManager::mergeValues(Json::Value(), local));
    EXPECT_EQ(local, json("{\"c\":10}"));
    // With nothing to send the result is an empty object, not a null value.
    EXPECT_EQ(IapManager::valuesToUpload(json("{}"), local), Json::Value(Json::objectValue))
        << "the balance is never sent up";
}

TEST_F(IapManagerTest, AFileThatCannotBeReadIsNoFirstStartAndIsNeverWrittenOver) {
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    const std::string path = writable_ + "sp";
    const std::string saved = spFile("{\"c\":737,\"s_1\":true}");
    writeFile("sp", saved);
    SecureSettings::setInt("hints", 10);
    // Fails reads of this one path with an I/O error; 0 lets all others through, so the settings
    // with their 10 hints stay readable.
    fu->setReadFaultHookForTesting([path](const std::string& at) { return at == path ? EIO : 0; });
    reloadStores();
    // A missing file would have given 80 here, from the 10 old hints.
    EXPECT_EQ(iap()->getCoins(), 0) << "an empty document meanwhile, not a first start";
    EXPECT_TRUE(iap()->isSkinLocked(1));
    iap()->addCoins(5, false);
    // 0 + 5, held in memory only: the file check below shows that this grant was not written over
    // the saved 737.
    EXPECT_EQ(iap()->getCoins(), 5);
    pf::Clock::advance(61);  // the cache runs out; the file still cannot be read
    EXPECT_EQ(iap()->getCoins(), 5) << "the session's document stays";
    EXPECT_EQ(readFile("sp"), saved);
    EXPECT_EQ(SecureSettings::getInt("hints", 0), 10) << "no legacy conversion";
    fu->setReadFaultHookForTesting(nullptr);
    // The cache has to run out once more before the manager tries the file again.
    pf::Clock::advance(61);
    // The file's value replaces the session's document, so the 5 coins added meanwhile are not
    // included.
    EXPECT_EQ(iap()->getCoins(), 737) << "once it reads again, the file is the truth";
    EXPECT_FALSE(iap()->isSkinLocked(1));
}

TEST_F(IapManagerTest, ADamagedFileIsCopiedAsideBeforeItIsReplaced) {
    std::string flipped = spFile("{\"c\":737,\"s_1\":true}");
    // One flipped bit in the middle keeps the length intact, so the damage shows only when the
    // content is decoded.
    flipped[flipped.size() / 2] ^= 0x01;
    writeFile("sp", flipped);
    reloadStores();
    EXPECT_EQ(iap()->getCoins(), 0);
    // The copy is made when the damaged file is read, byte for byte, before any save.
    EXPECT_EQ(readFile("sp.bad"), flipped);
    iap()->addCoins(3, false);
    reloadStores();
    EXPECT_EQ(iap()->getCoins(), 3);
    // The later save and reload leave the copy as it was.
    EXPECT_EQ(readFile("sp.bad"), flipped);
}

TEST_F(IapManagerTest, TheLegacyConversionCannotLoseCoinsToACrash) {
    // A crash at the first or the second write of the conversion (the temporary file is
    // written, the rename never happens); after the restart the coins of the hints are there.
    for (int crashAt : {1, 2}) {
        pf::FileUtils::getInstance()->removeFile(writable_ + "sp");
        SecureSettings::setInt("hints", 10);
        reloadStores();
        int writes = 0;
        // Fails exactly the chosen write and lets the others through; the counter starts again for
        // each round.
        pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(
            [&writes, crashAt](const std::string&, const std::string&) { return ++writes != crashAt; });
        // Called for its effect, the conversion; the balance it returns belongs to the process
        // that is about to crash.
        iap()->getCoins();
        pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
        // Stands for the restart: memory is dropped and only the files count.
        reloadStores();
        // 80 after either crash means that the balance is saved before the hints are set to 0. The
        // other way round, a crash at the second write would leave neither, and the player would
        // start with 20. Converting twice must not add up either.
        EXPECT_EQ(iap()->getCoins(), 80) << "crash at write " << crashAt;
        EXPECT_EQ(decryptSp(readFile("sp"))["c"].asInt(), 80) << "crash at write " << crashAt;
    }
}

TEST_F(IapManagerTest, AFirstStartWhileTheSettingsCannotBeReadWaitsForThem) {
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    // Stored before the fault is set, so the hints are on disk and merely cannot be read.
    SecureSettings::setInt("hints", 10);
    const std::string settings = writable_ + "settings";
    fu->setReadFaultHookForTesting([settings](const std::string& at) { return at == settings ? EIO : 0; });
    reloadStores();
    // The minimum serves for this session. Had it been saved, the next start would find a balance
    // file and the 10 hints would never become coins.
    EXPECT_EQ(iap()->getCoins(), 20);
    EXPECT_FALSE(fileExists("sp")) << "the legacy hints are unknown: nothing is decided on disk";
    fu->setReadFaultHookForTesting(nullptr);
    reloadStores();
    // With the settings readable again the first start is made up for: 10 * 8.
    EXPECT_EQ(iap()->getCoins(), 80);
    EXPECT_EQ(SecureSettings::getInt("hints", -1), 0);
}
