/*
 * Feeds the pack verifier sound packs and damaged ones, and checks that the first pass and the
 * others are reported with the right text. The sound packs are built from board texts whose
 * solutions come from the solver, plus the tutorial level. Each corruption is applied to a new
 * copy of them in memory; a further test writes them out as the four data files, verifies the
 * folder, then damages files in it and verifies again.
 */
#include "tools/levelgen/PackVerifier.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "game/model/LevelCodec.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/PackedBoard.h"
#include "tools/levelgen/Solver.h"

namespace {

// Keeps levels and hints in step: entry i of hints is the solver's solution for entry i of levels.
// These solutions are the shortest ones, which the verifier demands, so a pack built here has no
// fault until a test adds one.
PackVerifier::Pack packOf(const char* name, std::initializer_list<const char*> boards) {
    PackVerifier::Pack p;
    p.name = name;
    Solver solver;
    for (const char* text : boards) {
        GameState s;
        EXPECT_TRUE(parseBoardText(text, s)) << text;
        Solver::Result r;
        solver.solve(s, r);
        p.levels.push_back(s);
        p.hints.push_back(r.moves);
    }
    return p;
}

// The tests below rely on the order. Inserting the tutorial at the front makes the classic pack
// tutorial, one-bar board, 51-move board at indexes 0, 1 and 2. The senior pack has a single
// level.
std::vector<PackVerifier::Pack> goodPacks() {
    PackVerifier::Pack classic = packOf("classic", {"......"
                                                    "...B.."
                                                    "AA.B.."
                                                    "......"
                                                    "......"
                                                    "......",
                                                    "GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo"});
    const Generator::Level t = Generator::tutorialLevel();
    classic.levels.insert(classic.levels.begin(), t.layout);
    classic.hints.insert(classic.hints.begin(), t.solution);
    return {classic, packOf("senior", {"BBB..C"
                                       "D....C"
                                       "D.AA.."
                                       "..EEE."
                                       "F....."
                                       "F.GG.."})};
}

std::vector<std::string> faultsOf(const std::vector<PackVerifier::Pack>& packs) {
    std::vector<std::string> faults;
    std::vector<PackVerifier::Stats> stats;
    PackVerifier::verify(packs, 2, faults, stats);
    return faults;
}

}  // namespace

TEST(PackVerifier, AcceptsGoodPacksWithStatistics) {
    std::vector<std::string> faults;
    std::vector<PackVerifier::Stats> stats;
    PackVerifier::verify(goodPacks(), 2, faults, stats);
    // The streamed part runs only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0].count, 3u);
    // The three classic solutions have 2, 4 and 51 moves: the one-bar board, the tutorial and the
    // crowded board.
    EXPECT_EQ(stats[0].minLength, 2);
    EXPECT_EQ(stats[0].medianLength, 4);
    EXPECT_EQ(stats[0].maxLength, 51);
}

TEST(PackVerifier, RejectsEveryKindOfCorruption) {
    struct Case {
        const char* what;
        void (*corrupt)(std::vector<PackVerifier::Pack>&);
        const char* expected;
    };
    // Indexes follow goodPacks. Level 2 of the classic pack has 51 moves, so hints[2][10] is in
    // range, and the XOR alters the direction of its eleventh move. In the last case the added 2x1
    // block at column 0, row 3 covers the same two cells as the fish of level 1.
    const Case cases[] = {
        {"illegal move", [](auto& p) { p[0].hints[2][10] ^= 0x30; }, "stored solution is wrong"},
        {"last move dropped", [](auto& p) { p[0].hints[1].pop_back(); }, "has not reached the exit"},
        {"longer than the shortest",
         [](auto& p) {
             // Level 1 needs 2 moves. Its only bar has one free cell above it, so moving up 1 and
             // down 1 is legal and restores the layout. The stored solution still works but has 4
             // moves, and only the comparison with the shortest can find it.
             auto& h = p[0].hints[1];  // the bar up and back down first
             h.insert(h.begin(), {makeHintAction(0, kMoveUp, 1), makeHintAction(0, kMoveDown, 1)});
         },
         "the shortest has"},
        {"a solution missing", [](auto& p) { p[1].hints.clear(); }, "solutions"},
        {"layout in both packs", [](auto& p) { p[1].levels[0] = p[0].levels[1]; }, "the same layout as"},
        {"already solved",
         [](auto& p) {
             p[0].levels[1].goalX = kGoalExitX;
             p[0].levels[1].blocks.clear();
         },
         "already solved"},
        {"broken layout", [](auto& p) { p[0].levels[1].blocks.push_back(Block(kBlock2x1, 0, 3)); },
         "invalid layout"},
    };
    for (const Case& c : cases) {
        // Built again for each case, so corruptions do not add up.
        std::vector<PackVerifier::Pack> packs = goodPacks();
        c.corrupt(packs);
        const std::vector<std::string> faults = faultsOf(packs);
        bool matched = false;
        // One corruption can cause several faults: clearing the blocks of a level also leaves its
        // stored solution moving a bar that is gone. The expected text may therefore be in any of
        // them, not just the first.
        for (const auto& f : faults) matched |= f.find(c.expected) != std::string::npos;
        EXPECT_TRUE(matched) << c.what << ": " << (faults.empty() ? "no fault" : faults.front());
    }
}

TEST(PackVerifier, VerifyDirectoryReadsTheFourFiles) {
    char dir[] = "/tmp/lumo_verify_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // Copied after mkdtemp, which writes the real folder name over the X characters in dir.
    const std::string d = dir;
    const auto packs = goodPacks();
    std::string bytes;
    // The order inside each condition matters: encoding fills bytes before they are written, and a
    // failed encoding skips the write. The classic pack goes to levels.dat and hints.dat, the
    // senior pack to senior.dat and shints.dat.
    ASSERT_TRUE(encodeLevelFile(packs[0].levels, bytes) && writeWholeFile(d + "/levels.dat", bytes));
    ASSERT_TRUE(encodeHintFile(packs[0].hints, bytes) && writeWholeFile(d + "/hints.dat", bytes));
    ASSERT_TRUE(encodeLevelFile(packs[1].levels, bytes) && writeWholeFile(d + "/senior.dat", bytes));
    ASSERT_TRUE(encodeHintFile(packs[1].hints, bytes) && writeWholeFile(d + "/shints.dat", bytes));
    std::ostringstream out;
    EXPECT_TRUE(PackVerifier::verifyDirectory(d, 2, out)) << out.str();
    EXPECT_NE(out.str().find("verify: OK"), std::string::npos);

    // One flipped direction bit in the senior solutions.
    ASSERT_TRUE(readWholeFile(d + "/shints.dat", bytes));
    bytes[5] = static_cast<char>(bytes[5] ^ 0x10);
    ASSERT_TRUE(writeWholeFile(d + "/shints.dat", bytes));
    std::ostringstream bad;
    EXPECT_FALSE(PackVerifier::verifyDirectory(d, 2, bad));
    EXPECT_NE(bad.str().find("FAULT senior level 0"), std::string::npos) << bad.str();

    // A truncated level file.
    ASSERT_TRUE(readWholeFile(d + "/levels.dat", bytes));
    ASSERT_TRUE(writeWholeFile(d + "/levels.dat", bytes.substr(0, bytes.size() - 3)));
    std::ostringstream cut;
    EXPECT_FALSE(PackVerifier::verifyDirectory(d, 2, cut));

    for (const char* f : {"levels.dat", "hints.dat", "senior.dat", "shints.dat"})
        std::remove((d + "/" + f).c_str());
    rmdir(dir);
}

TEST(PackVerifier, MissingFilesAreFaults) {
    std::ostringstream out;
    EXPECT_FALSE(PackVerifier::verifyDirectory("/nonexistent/lumo", 1, out));
    EXPECT_NE(out.str().find("cannot read levels.dat"), std::string::npos);
}
