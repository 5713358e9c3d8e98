/*
 * Exercises how LevelManager keeps a player's progress in two packs, classic and senior. The
 * fixture writes two small level files, has the manager load them along with the stored records,
 * and the tests then feed it solves, sync answers and damaged files. Progress lives in two places:
 * unlock counters and current levels in SecureSettings, best times and move counts in the JSON
 * files "states" and "steps". Tests therefore check both the manager's answers and the stored
 * data, and call restart() to tell what reached the files from what is merely held in memory.
 */
#include <cmath>
#include <limits>
#include <string>

#include <json/json.h>

#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "game/LevelManager.h"
#include "tests/harness/AppTestEnv.h"

namespace {

// The two packs differ in size so that a mix-up of their limits shows: index 10 is valid in the
// classic pack but past the end of the senior one.
constexpr int kClassicCount = 40;
constexpr int kSeniorCount = 10;

// A level file of `count` records, each only the fish at (2, 3).
std::string levelFile(int count) {
    // The count is stored low byte first, so 40 becomes 0x28, 0x00. The braces pick the
    // initializer-list constructor, which keeps zero bytes; building the string from a C literal
    // would stop at the first one.
    std::string s{0, 0, static_cast<char>(count & 0xFF), static_cast<char>(count >> 8)};
    for (int i = 0; i < count; ++i) s += std::string{0, 0x32};
    return s;
}

}  // namespace

// Works on the manager that getInstance() hands out, so the load calls in SetUp() are what bring
// its records in line with the stores of the current test.
class LevelProgressTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Both level files have to exist before loadLevels() runs, since the pack sizes that the
        // tests rely on come from them.
        writeAsset("levels.dat", levelFile(kClassicCount));
        writeAsset("senior.dat", levelFile(kSeniorCount));
        lm = LevelManager::getInstance();
        lm->loadLevels();
        lm->loadFinishStates();
        lm->loadUsedSteps();
    }

    // What a new process would see: every store read again from the files.
    void restart() {
        // The stores are read again first, and the manager then replaces its records from them.
        // The levels themselves are not loaded again, because no test changes the level files
        // after SetUp().
        reloadStores();
        lm->loadFinishStates();
        lm->loadUsedSteps();
    }

    // Puts a pack straight into a given state without playing it: a counter of 5 means that levels
    // 0 to 4 are solved and level 5 is open. Records and current levels stay as they were.
    static void setCounters(int unlock, int seniorUnlock) {
        SecureSettings::setInt("unlock", unlock);
        SecureSettings::setInt("sensiorUnlock", seniorUnlock);
    }

    // The default of -999 is no value a counter takes in these tests, so it tells a key that was
    // never written from one that holds 0.
    static int setting(const char* key) { return SecureSettings::getInt(key, -999); }

    Json::Value readJson(const std::string& name) const {
        Json::Value v;
        // EXPECT is used because the ASSERT macros return without a value and do not compile in a
        // function that returns one. After a failed parse the test goes on with whatever is in v.
        EXPECT_TRUE(parseJson(readFile(name), v)) << name << ": " << readFile(name);
        return v;
    }

    // Replaces a record file behind the store's back, so that a later rewrite shows.
    void mark(const std::string& name) { writeFile(name, "MARK"); }
    // True for any content but the marker, so where the file may not exist yet the caller has to
    // ask fileExists() as well.
    bool rewritten(const std::string& name) const { return readFile(name) != "MARK"; }

    // Set in SetUp() and not owned by the fixture, which never deletes it.
    LevelManager* lm = nullptr;
};

TEST_F(LevelProgressTest, NewPlayerHasOnlyTheFirstLevelOfEachPackOpen) {
    ASSERT_EQ(lm->getNumOfLevels(false), kClassicCount);
    ASSERT_EQ(lm->getNumOfLevels(true), kSeniorCount);
    for (bool senior : {false, true}) {
        SCOPED_TRACE(senior ? "senior" : "classic");
        EXPECT_FALSE(lm->isLocked(senior, 0));
        // With both counters at 0, index 0 is the open level and index 1 is the first locked one.
        EXPECT_TRUE(lm->isLocked(senior, 1));
        EXPECT_FALSE(lm->isFinished(senior, 0));
        EXPECT_EQ(lm->getCurrentLevel(senior), 0);
        EXPECT_EQ(lm->getNumOfFinishedLevels(senior), 0);
    }
    EXPECT_EQ(lm->getTotalFinished(), 0);
    EXPECT_EQ(lm->getBestTime(0), 0.0f);
    EXPECT_FALSE(lm->isPerfect(0));
    // Loading and asking create no record files; these appear with the first record.
    EXPECT_FALSE(fileExists("states"));
    EXPECT_FALSE(fileExists("steps"));
}

TEST_F(LevelProgressTest, LevelStateFollowsTheUnlockCounterAlone) {
    // No solve is saved here, so the states below can come from nothing but the counters. A level
    // is finished below the counter, open at it and locked above it: with 5, level 4 is finished,
    // 5 is open and 6 is locked.
    setCounters(5, 2);
    const struct {
        bool senior;
        int level;
        bool locked, finished;
    } cases[] = {
        {false, 0, false, true},  {false, 4, false, true}, {false, 5, false, false}, {false, 6, true, false},
        {false, 39, true, false}, {true, 1, false, true},  {true, 2, false, false},  {true, 3, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.senior ? "senior " : "classic ") << c.level);
        EXPECT_EQ(lm->isLocked(c.senior, c.level), c.locked);
        EXPECT_EQ(lm->isFinished(c.senior, c.level), c.finished);
    }
    // The total adds both packs: 5 classic and 2 senior levels.
    EXPECT_EQ(lm->getTotalFinished(), 7);
}

TEST_F(LevelProgressTest, FirstClassicSolveOpensTheNextLevel) {
    lm->setCurrentLevel(false, 0);
    lm->saveFinishTime(false, 0, 42.5f);
    // The counter was at 0, the level solved, so the solve raises it to 1 and moves the current
    // level along with it.
    EXPECT_EQ(setting("unlock"), 1);
    EXPECT_EQ(setting("curLvl"), 1);
    EXPECT_FALSE(lm->isLocked(false, 1));
    EXPECT_TRUE(lm->isFinished(false, 0));
    EXPECT_FLOAT_EQ(lm->getBestTime(0), 42.5f);
    EXPECT_TRUE(host_.callsStartingWith("setUserLevel").empty()) << "level 0 reports nothing";
    const Json::Value states = readJson("states");
    ASSERT_TRUE(states.isMember("0"));
    EXPECT_TRUE(states["0"].isDouble());
    // 42.5 is exact in binary, so the stored number can be compared without a tolerance.
    EXPECT_DOUBLE_EQ(states["0"].asDouble(), 42.5);
    EXPECT_EQ(setting("sensiorUnlock"), -999) << "the other pack is untouched";
}

TEST_F(LevelProgressTest, FirstSolvesFromLevelOneReportTheLevel) {
    // The times grow from 10 to 13 seconds, which leaves 12 as the record of level 2 for the
    // repeat below.
    for (int level = 0; level < 4; ++level) lm->saveFinishTime(false, level, 10.0f + level);
    EXPECT_EQ(setting("unlock"), 4);
    EXPECT_EQ(setting("curLvl"), 4);
    EXPECT_EQ(host_.callsStartingWith("setUserLevel"),
              (std::vector<std::string>{"setUserLevel(1)", "setUserLevel(2)", "setUserLevel(3)"}));
    // 5 seconds beats the record of 12, so this solve is a new best time and still sends no
    // report: reporting depends on the first solve, not on the record.
    lm->saveFinishTime(false, 2, 5.0f);
    EXPECT_EQ(host_.callsStartingWith("setUserLevel").size(), 3u) << "a repeated solve reports nothing";
}

TEST_F(LevelProgressTest, RepeatedClassicSolveKeepsCountersAndTheFasterTime) {
    // A counter of 9 makes level 5 an already solved level, so the solves below count as repeats
    // from the start.
    setCounters(9, 0);
    lm->saveFinishTime(false, 5, 30.0f);
    ASSERT_FLOAT_EQ(lm->getBestTime(5), 30.0f);
    const struct {
        float time;
        float best;
        bool written;
    } cases[] = {
        {30.0f, 30.0f, false},  // equal: neither stored nor written
        {31.0f, 30.0f, false}, {29.5f, 29.5f, true}, {29.5f, 29.5f, false}, {0.25f, 0.25f, true},
    };
    // The rows build on one another, since the record left by one is what the next has to beat: 30
    // stays through 30 and 31, drops to 29.5, ignores an equal 29.5 and drops to 0.25. Reordering
    // them changes the expected values.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // The manager compares with the record it holds in memory, so spoiling the file does not
        // disturb the comparison. It must happen before the save, or a write could not be seen.
        mark("states");
        // Puts the current level back to 5, so that the 6 expected below shows that this repeat
        // moved it on and is not left over from the previous row.
        lm->setCurrentLevel(false, 5);
        lm->saveFinishTime(false, 5, c.time);
        EXPECT_FLOAT_EQ(lm->getBestTime(5), c.best);
        EXPECT_EQ(rewritten("states"), c.written);
        EXPECT_EQ(setting("unlock"), 9);
        EXPECT_EQ(setting("curLvl"), 6);
    }
    EXPECT_TRUE(host_.callsStartingWith("setUserLevel").empty());
}

TEST_F(LevelProgressTest, SolvingTheLastLevelLeavesTheCurrentLevelThere) {
    // Leaves just the last level of each pack unsolved: the counters are 39 of 40 and 9 of 10.
    setCounters(kClassicCount - 1, kSeniorCount - 1);
    for (bool senior : {false, true}) {
        const int last = lm->getNumOfLevels(senior) - 1;
        lm->setCurrentLevel(senior, last);
        if (senior)
            lm->saveUsedSteps(true, last, 20, false);
        else
            lm->saveFinishTime(false, last, 20.0f);
        // The counter may reach the size of the pack, 40, but a current level of 40 would lie
        // outside it, so the current level stays at 39.
        EXPECT_EQ(lm->getCurrentLevel(senior), last);
        EXPECT_EQ(lm->getNumOfFinishedLevels(senior), last + 1) << "every level finished";
    }
}

TEST_F(LevelProgressTest, SetCurrentLevelIgnoresIndicesOutsideThePack) {
    const struct {
        bool senior;
        int level;
        int expected;
    } cases[] = {
        {false, 7, 7},
        {false, -1, 7},
        {false, kClassicCount, 7},
        {false, kClassicCount - 1, kClassicCount - 1},
        {true, 3, 3},
        {true, kSeniorCount, 3},
        {true, 1000, 3},
        {true, 0, 0},
    };
    // A refused index leaves the earlier value in place, so the expected level carries over from
    // row to row: after 7 is accepted, -1 and 40 both still give 7. The packs keep separate
    // values, which is why the senior rows start afresh with 3.
    for (const auto& c : cases) {
        lm->setCurrentLevel(c.senior, c.level);
        EXPECT_EQ(lm->getCurrentLevel(c.senior), c.expected) << c.level;
    }
}

TEST_F(LevelProgressTest, SeniorRecordKeepsTheFewestMovesAndThePerfectMark) {
    const struct {
        int steps;
        bool perfect;
        int record;
        bool isPerfect;
        bool written;
    } cases[] = {
        {12, false, 12, false, true},
        {12, true, 12, false, false},  // equal count: nothing written, no mark
                                       // added
        {14, true, 12, false, false},
        {9, true, 9, true, true},
        {10, false, 9, true, false},
        {7, false, 7, true, true},  // a later imperfect record keeps the mark
    };
    // The rows run in order against one record for level 3. The count goes from 12 to 9 to 7, and
    // the perfect mark arrives with the 9, because a perfect solve sets it only when it also
    // lowers the count.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << (c.perfect ? " perfect" : ""));
        // Before the first row there is no file, and marking would create one; skipping it lets
        // that row show that the save itself creates the file.
        if (fileExists("steps")) mark("steps");
        lm->saveUsedSteps(true, 3, c.steps, c.perfect);
        EXPECT_EQ(lm->isPerfect(3), c.isPerfect);
        EXPECT_EQ(fileExists("steps") && rewritten("steps"), c.written);
    }
    const Json::Value steps = readJson("steps");
    EXPECT_TRUE(steps["3"].isInt());
    EXPECT_EQ(steps["3"].asInt(), 7);
    EXPECT_TRUE(steps["p3"].isBool());
    // Two members are all there is: the move count under the level's number and the mark under the
    // same number with a "p" in front.
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_FALSE(lm->isPerfect(2));
}

TEST_F(LevelProgressTest, SeniorSolveOpensTheNextLevelWithoutReporting) {
    lm->saveUsedSteps(true, 0, 15, false);
    EXPECT_EQ(setting("sensiorUnlock"), 1);
    EXPECT_EQ(setting("sensiorLvl"), 1);
    // Even a perfect solve of level 1, past the first level, must send no report, unlike a classic
    // solve of the same index.
    lm->saveUsedSteps(true, 1, 15, true);
    EXPECT_EQ(setting("sensiorUnlock"), 2);
    EXPECT_EQ(setting("sensiorLvl"), 2);
    lm->saveUsedSteps(true, 0, 14, false);
    EXPECT_EQ(setting("sensiorUnlock"), 2) << "a repeated solve changes no counter";
    // The current level follows the level just solved, so replaying level 0 takes it from 2 back
    // to 1 while the unlock counter keeps its 2.
    EXPECT_EQ(setting("sensiorLvl"), 1);
    EXPECT_EQ(setting("unlock"), -999);
    EXPECT_TRUE(host_.callsStartingWith("setUserLevel").empty());
    EXPECT_FALSE(fileExists("states")) << "senior solves keep no times";
}

TEST_F(LevelProgressTest, ProgressSurvivesARestart) {
    lm->saveFinishTime(false, 0, 12.3f);
    lm->saveFinishTime(false, 1, 99.9f);
    lm->saveUsedSteps(true, 0, 11, true);
    lm->saveUsedSteps(true, 1, 20, false);
    // The two solves left the classic current level at 2. Setting it to 1 makes it differ from the
    // unlock counter, so the restart cannot pass by deriving one from the other.
    lm->setCurrentLevel(false, 1);
    restart();
    EXPECT_EQ(lm->getNumOfFinishedLevels(false), 2);
    EXPECT_EQ(lm->getNumOfFinishedLevels(true), 2);
    EXPECT_EQ(lm->getCurrentLevel(false), 1);
    EXPECT_EQ(lm->getCurrentLevel(true), 2);
    // 12.3 has no exact binary form, so this holds only if the file keeps enough digits to give
    // the same float back; a rounded text form would fail here.
    EXPECT_EQ(lm->getBestTime(0), 12.3f) << "the float comes back exactly";
    EXPECT_EQ(lm->getBestTime(1), 99.9f);
    EXPECT_TRUE(lm->isPerfect(0));
    EXPECT_FALSE(lm->isPerfect(1));
    // The 20 moves to compare with now come from the file, so this also shows that the count
    // itself was read back and not just the missing mark.
    lm->saveUsedSteps(true, 1, 20, true);
    restart();
    EXPECT_FALSE(lm->isPerfect(1)) << "an equal count stays imperfect after the restart too";
}

TEST_F(LevelProgressTest, DamagedStatesFileGivesNoRecordsAndKeepsTheCounters) {
    const struct {
        const char* what;
        std::string text;
        float best0;
        float best1;
    } cases[] = {
        {"not JSON", "garbage\x01\xff", 0, 0},
        {"empty", "", 0, 0},
        {"truncated", "{\"0\": 12.5, \"1\": 3", 0, 0},
        {"an array", "[1, 2, 3]", 0, 0},
        {"a number", "42", 0, 0},
        {"null", "null", 0, 0},
        {"a member of the wrong type", "{\"0\": \"fast\", \"1\": 9.5}", 0, 9.5f},
        {"an object member", "{\"0\": {\"t\": 1}, \"1\": [2]}", 0, 0},
    };
    // A file that does not parse as a whole gives nothing: in the truncated row even the complete
    // 12.5 for level 0 is dropped. In an object that does parse, members are judged one by one, so
    // 9.5 for level 1 survives next to an unusable level 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counters live in SecureSettings, apart from the damaged file, so they are expected
        // back unchanged after the restart.
        setCounters(7, 3);
        lm->setCurrentLevel(false, 6);
        writeFile("states", c.text);
        restart();
        EXPECT_EQ(lm->getBestTime(0), c.best0);
        EXPECT_EQ(lm->getBestTime(1), c.best1);
        EXPECT_EQ(lm->getNumOfFinishedLevels(false), 7);
        EXPECT_EQ(lm->getNumOfFinishedLevels(true), 3);
        EXPECT_EQ(lm->getCurrentLevel(false), 6);

        // Level 0 lies below the counter of 7, so this is a repeat, yet with no readable record 20
        // seconds becomes the best time.
        lm->saveFinishTime(false, 0, 20.0f);
        EXPECT_EQ(lm->getBestTime(0), 20.0f) << "the next solve writes a fresh record";
        restart();
        EXPECT_EQ(lm->getBestTime(0), 20.0f);
        // The rewrite has to merge: in the wrong-type row the file must hold the new 20 for level
        // 0 and still the 9.5 for level 1.
        EXPECT_EQ(lm->getBestTime(1), c.best1) << "readable records of other levels are kept";
    }
}

TEST_F(LevelProgressTest, DamagedStepsFileGivesNoRecordsAndKeepsTheCounters) {
    // beaten: whether a 30-move solve of level 0 becomes the record.
    const struct {
        const char* what;
        std::string text;
        bool perfect4;
        bool beaten;
    } cases[] = {
        {"not JSON", "{{{", false, true},
        {"an array", "[true]", false, true},
        {"a string", "\"p0\"", false, true},
        {"members of the wrong type", "{\"0\": \"many\", \"p0\": \"yes\", \"4\": 3, \"p4\": true}", true,
         true},
        {"a real count reads as an integer", "{\"0\": 2.5}", false, false},
    };
    // A count and its mark are judged apart from other levels: bad members for level 0 leave the 3
    // moves and the mark of level 4 usable. A count of 2.5 still reads as a number, so 30 moves do
    // not beat it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setCounters(2, 5);
        writeFile("steps", c.text);
        restart();
        EXPECT_FALSE(lm->isPerfect(0));
        EXPECT_EQ(lm->isPerfect(4), c.perfect4);
        EXPECT_EQ(lm->getNumOfFinishedLevels(true), 5);
        EXPECT_EQ(lm->getNumOfFinishedLevels(false), 2);

        // The solve is perfect so that the mark can reveal the outcome: it appears for level 0
        // exactly when the 30 moves were taken as the record.
        lm->saveUsedSteps(true, 0, 30, true);
        EXPECT_EQ(lm->isPerfect(0), c.beaten) << "no readable record: the solve is the record";
        restart();
        EXPECT_EQ(lm->isPerfect(0), c.beaten);
        EXPECT_EQ(lm->isPerfect(4), c.perfect4);
        writeFile("steps", "{}");
        restart();
    }
}

TEST_F(LevelProgressTest, BadArgumentsChangeNothingOrOnlyTheCounters) {
    lm->saveFinishTime(false, -1, 10.0f);
    lm->saveUsedSteps(true, -3, 10, true);
    // A negative index is turned away before the counters, so neither pack gains a finished level.
    EXPECT_EQ(lm->getTotalFinished(), 0);
    EXPECT_FALSE(fileExists("states"));
    EXPECT_FALSE(fileExists("steps"));

    // A time that cannot be a record still counts as a solve.
    const float times[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -1.0f};
    // The first of these solves raises the counter from 0 to 1; the other two are repeats, so the
    // count below stays at 1. NaN is worth its own case because every ordered comparison with it
    // is false, so a plain "is it faster" test gives no reliable answer.
    for (float t : times) lm->saveFinishTime(false, 0, t);
    EXPECT_EQ(lm->getNumOfFinishedLevels(false), 1);
    EXPECT_EQ(lm->getBestTime(0), 0.0f);
    EXPECT_FALSE(fileExists("states"));
    // The same split for the senior pack: a negative move count opens the next level but leaves
    // neither a count nor a mark.
    lm->saveUsedSteps(true, 0, -5, true);
    EXPECT_EQ(lm->getNumOfFinishedLevels(true), 1);
    EXPECT_FALSE(lm->isPerfect(0));
    EXPECT_FALSE(fileExists("steps"));
}

TEST_F(LevelProgressTest, SyncAnswerRaisesCountersButNeverLowersThem) {
    const char* const kAnswer = R"({"state": {"last_level": 30, "last_senior": 2}})";
    const struct {
        const char* what;
        bool jump, ok;
        std::string body;
        int unlock, seniorUnlock, curLvl, seniorLvl;
    } cases[] = {
        {"server ahead in classic", false, true, kAnswer, 30, 5, 4, 1},
        {"the same after a login", true, true, kAnswer, 30, 5, 30, 1},
        {"server ahead in senior", true, true, R"({"state": {"last_level": 3, "last_senior": 9}})", 12, 9, 4,
         9},
        {"beyond the pack: counter only", true, true, R"({"state": {"last_level": 100}})", 100, 5, 4, 1},
        {"missing members count as 0", true, true, R"({"state": {}})", 12, 5, 4, 1},
        {"failed request", true, false, kAnswer, 12, 5, 4, 1},
        {"not JSON", true, true, "<html>502</html>", 12, 5, 4, 1},
        {"empty body", true, true, "", 12, 5, 4, 1},
        {"no state", true, true, R"({"last_level": 30})", 12, 5, 4, 1},
        {"state not an object", true, true, R"({"state": 30})", 12, 5, 4, 1},
        {"root not an object", true, true, "[30, 2]", 12, 5, 4, 1},
        {"members of the wrong type", true, true, R"({"state": {"last_level": "30", "last_senior": [9]}})",
         12, 5, 4, 1},
    };
    // Each counter becomes the larger of its own value and the server's: 30 against 12 gives 30,
    // while 2 against 5 leaves 5. With jump set, a pack whose counter rose also moves its current
    // level there, if that index exists: 9 is the last senior level, but 100 is outside the
    // classic pack, so its current level stays at 4.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts from the same four values, so an answer that must be ignored shows as
        // 12, 5, 4 and 1.
        setCounters(12, 5);
        SecureSettings::setInt("curLvl", 4);
        SecureSettings::setInt("sensiorLvl", 1);
        // A failed request is ignored even when its body is a valid answer, as the row that reuses
        // kAnswer shows.
        lm->onSyncStateResponse(c.jump, c.ok, c.body);
        EXPECT_EQ(setting("unlock"), c.unlock);
        EXPECT_EQ(setting("sensiorUnlock"), c.seniorUnlock);
        EXPECT_EQ(setting("curLvl"), c.curLvl);
        EXPECT_EQ(setting("sensiorLvl"), c.seniorLvl);
    }
}

TEST_F(LevelProgressTest, RequestBodiesCarryCountersAndWidenedTime) {
    setCounters(12, 5);
    const Json::Value sync = lm->makeSyncStateBody();
    // The type is checked as well as the value, since JSON keeps integers and reals apart and 12.0
    // would be a different answer.
    EXPECT_TRUE(sync["last_level"].isInt());
    EXPECT_EQ(sync["last_level"].asInt(), 12);
    EXPECT_EQ(sync["last_senior"].asInt(), 5);
    EXPECT_EQ(sync.size(), 2u);

    const Json::Value time = LevelManager::makeFinishTimeBody(3, 12.3f);
    EXPECT_TRUE(time["level"].isInt());
    EXPECT_EQ(time["level"].asInt(), 3);
    EXPECT_TRUE(time["time"].isDouble());
    // The body carries the float widened to double, about 12.30000019, and not the double 12.3, so
    // the expected value has to be widened in the same way.
    EXPECT_EQ(time["time"].asDouble(), static_cast<double>(12.3f));
}

TEST_F(LevelProgressTest, ClearStatesForgetsEverythingOnDisk) {
    for (int level = 0; level < 5; ++level) lm->saveFinishTime(false, level, 10.0f);
    lm->saveUsedSteps(true, 0, 8, true);
    ASSERT_TRUE(fileExists("states"));
    ASSERT_TRUE(fileExists("steps"));

    // Counters are set to 0, not removed: the checks below would read -999 for a missing key.
    lm->clearStates();
    for (const char* key : {"unlock", "sensiorUnlock", "curLvl", "sensiorLvl"})
        EXPECT_EQ(setting(key), 0) << key;
    EXPECT_FALSE(fileExists("states"));
    EXPECT_FALSE(fileExists("steps"));
    for (bool senior : {false, true}) {
        EXPECT_FALSE(lm->isLocked(senior, 0));
        EXPECT_TRUE(lm->isLocked(senior, 1));
        EXPECT_FALSE(lm->isFinished(senior, 0));
    }
    EXPECT_EQ(lm->getBestTime(3), 0.0f) << "records in memory are forgotten too";
    EXPECT_FALSE(lm->isPerfect(0));

    // The next solve writes only its own record, not the forgotten ones.
    lm->saveFinishTime(false, 0, 20.0f);
    // Reading the file back proves what the save wrote. Had the old records stayed in memory, the
    // save would have put the 10 seconds of level 3 back into the file.
    restart();
    EXPECT_EQ(lm->getBestTime(0), 20.0f);
    EXPECT_EQ(lm->getBestTime(3), 0.0f);
    lm->clearStates();

    // The earlier checks looked at memory; after this restart the same answers have to come from
    // the stores.
    restart();
    EXPECT_EQ(lm->getBestTime(3), 0.0f);
    EXPECT_FALSE(lm->isPerfect(0));
    EXPECT_EQ(lm->getTotalFinished(), 0);
    lm->clearStates();  // with no files to delete
    EXPECT_EQ(lm->getTotalFinished(), 0);
}

TEST_F(LevelProgressTest, PackagedRecordsAreReadWhenTheWritableDirectoryHasNone) {
    // The counters stay at 0 here, so the time of level 2 can be read although that level is still
    // locked: records do not depend on the counters.
    writeAsset("states", R"({"2": 33.5})");
    restart();
    EXPECT_EQ(lm->getBestTime(2), 33.5f);
    // The number is written as an integer, and it still has to read as a time of 40 seconds.
    writeFile("states", R"({"2": 40})");
    restart();
    EXPECT_EQ(lm->getBestTime(2), 40.0f) << "the writable directory comes first";
}
