/*
 * Checks how LevelManager reads binary level and hint packs, JSON levels and the two record files,
 * using small byte strings that the tests write into the fixture's directories. All tests go
 * through one shared instance, so files are written first and loaded after, and the record tests
 * call reloadStores to drop what memory holds. Bad input has to yield fewer levels, no moves or
 * false, and a record file that fails to read has to survive later saves.
 */
#include <json/json.h>

#include <cerrno>

#include "app/Utils.h"
#include "game/LevelManager.h"
#include "platform/io/FileUtils.h"
#include "tests/harness/AppTestEnv.h"

using LevelManagerTest = AppTest;

namespace {
// Takes ints so that values above 127, such as 0x9F, need no cast at the call. Zero bytes stay
// inside the string instead of ending it.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

// Three classic levels: only the fish at (2, 3); two blocks; one block.
const std::string kLevels = bytes({0, 0, 3, 0, 0, 0x32, 2, 0x30, 0x6D, 0x00, 1, 0x04, 0x42});
// The header promises two senior levels; the second record runs past the end.
const std::string kSenior = bytes({0, 0, 2, 0, 1, 0x13, 0x01, 3, 0x10, 0x01});
// Three solutions: fish right 3 then right 4; an empty one; block 0 down 1.
const std::string kHints = bytes({0, 0, 3, 0, 2, 0x9F, 0xDF, 0, 1, 0x30});
}  // namespace

// A pack is a 4-byte header, with the level count in its third byte here, then records of a block
// count N, a fish byte and N block bytes. The fish byte 0x32 has x = 2 in its low four bits and y
// = 3 in its high four.
TEST_F(LevelManagerTest, PacksAreReadFromThePackagedFiles) {
    writeAsset("levels.dat", kLevels);
    writeAsset("senior.dat", kSenior);
    LevelManager* lm = LevelManager::getInstance();
    lm->loadLevels();
    ASSERT_EQ(lm->getNumOfLevels(false), 3);
    EXPECT_EQ(lm->getNumOfLevels(true), 1) << "reading stops before the damaged record";

    const GameState& first = lm->getLevel(false, 0);
    EXPECT_EQ(first.goalX, 2);
    EXPECT_EQ(first.goalY, 3);
    EXPECT_TRUE(first.blocks.empty()) << "N = 0: the next record starts 2 bytes later";

    const GameState& second = lm->getLevel(false, 1);
    EXPECT_EQ(second.goalX, 0);
    EXPECT_EQ(second.goalY, 3);
    ASSERT_EQ(second.blocks.size(), 2u);
    // In bits 0x6D is 011 011 01: type 1 in the lowest two, then x = 3, then y = 3. In the same
    // way 0x42 gives type 2, x = 0, y = 2.
    EXPECT_EQ(second.blocks[0], Block(kBlock1x3, 3, 3)) << "0x6D";
    EXPECT_EQ(second.blocks[1], Block(kBlock1x2, 0, 0));
    EXPECT_EQ(lm->getLevel(false, 2).blocks.at(0), Block(kBlock2x1, 0, 2));
    EXPECT_EQ(lm->getLevel(true, 0).blocks.at(0), Block(kBlock1x3, 0, 0));

    EXPECT_EQ(lm->getLevel(false, 3), GameState()) << "outside the pack: an empty layout";
    EXPECT_EQ(lm->getLevel(true, -1), GameState());
}

TEST_F(LevelManagerTest, LoadLevelsAppendsAndToleratesBadFiles) {
    std::vector<GameState> out(1);
    writeAsset("a.dat", kLevels);
    LevelManager::getInstance()->loadLevels("a.dat", out);
    EXPECT_EQ(out.size(), 4u) << "appended after what was there";

    const struct {
        const char* what;
        std::string data;
        size_t levels;
    } cases[] = {
        {"empty", "", 0},
        {"shorter than the header", bytes({0, 0, 5}), 0},
        {"header only", bytes({0, 0, 0, 0}), 0},
        {"count above the records", bytes({0, 0, 9, 0, 0, 0x32}), 1},
        {"block bytes cut", bytes({0, 0, 1, 0, 4, 0x32, 0x01}), 0},
    };
    // The row that claims 9 levels still yields its one complete record. The last row promises 4
    // blocks but has one block byte, so that level is dropped whole.
    for (const auto& c : cases) {
        writeAsset("bad.dat", c.data);
        std::vector<GameState> levels;
        LevelManager::getInstance()->loadLevels("bad.dat", levels);
        EXPECT_EQ(levels.size(), c.levels) << c.what;
    }
    std::vector<GameState> none;
    LevelManager::getInstance()->loadLevels("missing.dat", none);
    EXPECT_TRUE(none.empty());
}

// A hint record is a move count and that many bytes, so index 2 is reached by stepping over 3
// bytes for record 0 and 1 byte for the empty record 1.
TEST_F(LevelManagerTest, HintsWalkTheRecords) {
    writeAsset("hints.dat", kHints);
    LevelManager* lm = LevelManager::getInstance();
    const struct {
        int index;
        std::vector<HintAction> moves;
    } cases[] = {{0, {0x9F, 0xDF}}, {1, {}}, {2, {0x30}}, {3, {}}, {5, {}}, {-1, {}}};
    for (const auto& c : cases) {
        std::vector<HintAction> out;
        lm->loadHint(false, c.index, out);
        EXPECT_EQ(out, c.moves) << "index " << c.index;
    }
    std::vector<HintAction> kept{0x01};
    lm->loadHint(false, 0, kept);
    EXPECT_EQ(kept, (std::vector<HintAction>{0x01, 0x9F, 0xDF})) << "appended, not cleared";

    std::vector<HintAction> senior;
    lm->loadHint(true, 0, senior);
    EXPECT_TRUE(senior.empty()) << "no shints.dat: empty solutions";

    writeAsset("shints.dat", bytes({0, 0, 3, 0, 1, 0x9F, 4, 0x10}));  // record 1 is cut
    lm->loadHint(true, 0, senior);
    EXPECT_EQ(senior, std::vector<HintAction>{0x9F});
    // Record 1 claims 4 moves with one byte left, and even that byte must not come out. Loads
    // append, so one vector catches a stray move from either call.
    std::vector<HintAction> cut;
    lm->loadHint(true, 1, cut);
    lm->loadHint(true, 2, cut);
    EXPECT_TRUE(cut.empty()) << "nothing past the end of the file";
}

TEST_F(LevelManagerTest, ReadLevelFromJson) {
    Json::Value v;
    ASSERT_TRUE(parseJson("{\"g\": [1, 3], \"b\": [[0, 0, 1], [4, 5, 2]]}", v));
    GameState s;
    EXPECT_TRUE(LevelManager::readLevel(v, s));
    EXPECT_EQ(s.goalX, 1);
    EXPECT_EQ(s.goalY, 3);
    ASSERT_EQ(s.blocks.size(), 2u);
    // JSON blocks are x, y, type, while the Block constructor takes the type first.
    EXPECT_EQ(s.blocks[0], Block(kBlock1x3, 0, 0));
    EXPECT_EQ(s.blocks[1], Block(kBlock2x1, 4, 5));

    for (const char* bad :
         {"[]", "{\"b\": []}", "{\"g\": [1]}", "{\"g\": [\"a\", 1]}", "{\"g\": [1, 1], \"b\": [[0, 0]]}",
          "{\"g\": [1, 1], \"b\": [[0, 0, 9]]}", "{\"g\": [1, 1], \"b\": 5}"}) {
        Json::Value b;
        // Each text has to be valid JSON, so that the false below comes from readLevel rejecting
        // its shape or values, such as block type 9.
        ASSERT_TRUE(parseJson(bad, b)) << bad;
        GameState t;
        EXPECT_FALSE(LevelManager::readLevel(b, t)) << bad;
    }
}

TEST_F(LevelManagerTest, ReadLevelFromARecord) {
    const std::string rec = bytes({1, 0x32, 0x6D});
    LevelData data{reinterpret_cast<const uint8_t*>(rec.data()), rec.size()};
    GameState s;
    ASSERT_TRUE(LevelManager::readLevel(&data, s));
    EXPECT_EQ(s.goalX, 2);
    EXPECT_EQ(s.goalY, 3);
    EXPECT_EQ(s.blocks, std::vector<Block>{Block(kBlock1x3, 3, 3)});
    // Two bytes cover the count and the fish but not the block that the count of 1 promises.
    LevelData shortData{data.bytes, 2};
    GameState t;
    EXPECT_FALSE(LevelManager::readLevel(&shortData, t));
}

TEST_F(LevelManagerTest, ARecordFileThatCannotBeReadIsNeverWrittenOverNorDeleted) {
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    LevelManager* lm = LevelManager::getInstance();
    const std::string states = "{\"0\": 12.5}\n", steps = "{\"0\": 9, \"p0\": true}\n";
    const std::string statesPath = writable_ + "states", stepsPath = writable_ + "steps";
    writeFile("states", states);
    writeFile("steps", steps);
    // The lambda refers to local paths, and AppTest::TearDown does not clear this hook itself, so
    // it must be cleared before the test returns. The checks until then are EXPECT, which do not
    // leave early.
    fu->setReadFaultHookForTesting(
        [&](const std::string& at) { return at == statesPath || at == stepsPath ? EIO : 0; });
    reloadStores();
    EXPECT_EQ(lm->getBestTime(0), 0.0f) << "no records meanwhile";
    lm->saveFinishTime(false, 0, 30.0f);
    lm->saveUsedSteps(true, 0, 20, true);
    EXPECT_EQ(lm->getBestTime(0), 30.0f) << "kept in memory";
    lm->clearStates();
    fu->setReadFaultHookForTesting(nullptr);
    EXPECT_EQ(readFile("states"), states);
    EXPECT_EQ(readFile("steps"), steps);
    // Drops the 30.0 held in memory, so 12.5 and the perfect mark have to come from the untouched
    // files.
    reloadStores();
    EXPECT_EQ(lm->getBestTime(0), 12.5f);
    EXPECT_TRUE(lm->isPerfect(0));
}

TEST_F(LevelManagerTest, ADamagedRecordFileIsCopiedAsideBeforeItIsReplaced) {
    LevelManager* lm = LevelManager::getInstance();
    for (const char* name : {"states", "steps"}) {
        SCOPED_TRACE(name);
        // The text breaks off after a key, so it can be read but not parsed. Unlike a failed read,
        // this allows a later save to replace the file, once the copy exists.
        writeFile(name, "{\"0\": 12.5, \"1\":");
        reloadStores();
        EXPECT_EQ(readFile(std::string(name) + ".bad"), "{\"0\": 12.5, \"1\":");
    }
    lm->saveFinishTime(false, 0, 30.0f);
    lm->saveUsedSteps(true, 0, 20, true);
    reloadStores();
    EXPECT_EQ(lm->getBestTime(0), 30.0f);
    EXPECT_TRUE(lm->isPerfect(0));
    EXPECT_EQ(readFile("states.bad"), "{\"0\": 12.5, \"1\":");
}
