/*
 * Checks the sliding-block solver on boards whose answers are known in advance. A board is written
 * as 36 characters, six rows of six, parsed into a GameState and handed to Solver::solve, and the
 * moves that come back go to BoardRules::checkSolution, so a second judge confirms them. The
 * cluster test takes another path: it packs the board first and gives the packed board with its
 * start state to Solver::analyze.
 */
#include "tools/levelgen/Solver.h"

#include <gtest/gtest.h>

#include "game/model/BoardRules.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/PackedBoard.h"

namespace {
// A text that does not parse marks the test as failed but does not stop it, because GoogleTest's
// ASSERT macros cannot be used in a function that returns a value.
GameState board(const char* text) {
    GameState s;
    std::string why;
    EXPECT_TRUE(parseBoardText(text, s, &why)) << why;
    return s;
}
}  // namespace

TEST(Solver, KnownOptima) {
    struct Case {
        const char* what;
        const char* text;
        bool solvable;
        size_t length;
    };
    const Case cases[] = {
        // Rows from the top; the exit row is the third.
        {"fish already at the exit: solved with no moves",
         "......"
         "......"
         "....AA"
         "......"
         "......"
         "......",
         true, 0},
        {"open row: one move out",
         "......"
         "......"
         "AA...."
         "......"
         "......"
         "......",
         true, 1},
        {"one bar to lift first",
         "......"
         "...B.."
         "AA.B.."
         "......"
         "......"
         "......",
         true, 2},
        {"fish walled in by a full column",
         "....B."
         "....B."
         "AA..B."
         "....C."
         "....C."
         "....C.",
         false, 0},
        {"fish outside the exit row never leaves",
         "......"
         "......"
         "......"
         "AA...."
         "......"
         "......",
         false, 0},
        {"the hardest known board", "GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo", true, 51},
    };
    Solver solver;
    for (const Case& c : cases) {
        const GameState s = board(c.text);
        Solver::Result r;
        // True means that the layout was accepted, not that it has a solution: the walled-in board
        // passes here too and differs only in r.solvable.
        ASSERT_TRUE(solver.solve(s, r)) << c.what;
        EXPECT_EQ(r.solvable, c.solvable) << c.what;
        if (!c.solvable) continue;
        EXPECT_EQ(r.moves.size(), c.length) << c.what;
        std::string why;
        EXPECT_TRUE(BoardRules::checkSolution(s, r.moves, nullptr, &why)) << c.what << ": " << why;
        // A board solved from the start has an empty move list, and back() on an empty list is
        // undefined.
        if (c.length > 0) {
            EXPECT_EQ(hintBlock(r.moves.back()), kHintGoalBlock) << c.what;
        }
    }
}

TEST(Solver, OneMoveOutIsTheFishToTheBorder) {
    Solver solver;
    Solver::Result r;
    ASSERT_TRUE(solver.solve(board("......"
                                   "......"
                                   "AA...."
                                   "......"
                                   "......"
                                   "......"),
                             r));
    ASSERT_EQ(r.moves.size(), 1u);
    // The fish covers columns 0 and 1 of a row of six, so 4 cells take it to columns 4 and 5. The
    // move list ends at the border.
    EXPECT_EQ(r.moves[0], 0xDF);  // the fish, right, 4 cells
}

TEST(Solver, InvalidLayoutsAreRefused) {
    GameState s;
    s.goalX = 0;
    s.goalY = 3;
    s.blocks = {Block(kBlock2x1, 1, 3)};  // on the fish
    Solver solver;
    Solver::Result r;
    std::string why;
    // A layout that breaks the rules gives false and a reason, unlike an unsolvable one.
    EXPECT_FALSE(solver.solve(s, r, &why));
    EXPECT_FALSE(why.empty());
}

TEST(Solver, RepeatedSolvesGiveTheSameAnswer) {
    // The solver reuses its table; a small solve after a large one must not see stale states.
    Solver solver;
    Solver::Result big, small1, small2;
    solver.solve(board("......"
                       "......"
                       "AA.B.."
                       "...B.."
                       "......"
                       "......"),
                 small1);
    solver.solve(board("GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo"), big);
    solver.solve(board("......"
                       "......"
                       "AA.B.."
                       "...B.."
                       "......"
                       "......"),
                 small2);
    EXPECT_EQ(big.moves.size(), 51u);
    // The count of explored states is compared as well, since leftovers in the table could change
    // the search and still give the same moves.
    EXPECT_EQ(small1.moves, small2.moves);
    EXPECT_EQ(small1.explored, small2.explored);
}

TEST(Solver, ClusterDepthIsTheFarthestStatesSolution) {
    // The hardest known board is the farthest state of its own cluster.
    PackedBoard b;
    uint64_t start = 0;
    ASSERT_TRUE(b.build(board("GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo"), start));
    Solver solver;
    Solver::Cluster c;
    solver.analyze(b, start, 1000000, c);
    EXPECT_FALSE(c.truncated);
    EXPECT_EQ(c.maxDepth, 51);
    Solver::Result r;
    // The hardest state belongs to the same packed board, so it can be solved directly with b. Its
    // shortest solution must be as long as the cluster is deep.
    solver.solve(b, c.hardest, r);
    EXPECT_EQ(r.moves.size(), 51u);

    // The third argument limits the search: 1000000 was enough for the whole cluster, 10 is not.
    solver.analyze(b, start, 10, c);
    EXPECT_TRUE(c.truncated);

    PackedBoard walled;
    ASSERT_TRUE(walled.build(board("....B."
                                   "....B."
                                   "AA..B."
                                   "....C."
                                   "....C."
                                   "....C."),
                             start));
    solver.analyze(walled, start, 1000, c);
    // No state of this cluster has a solution. The depth is then -1, because 0 would mean states
    // that are already solved.
    EXPECT_EQ(c.maxDepth, -1);
}

TEST(Solver, TutorialSolutionIsOptimalAndTeachesInOrder) {
    const Generator::Level t = Generator::tutorialLevel();
    Solver solver;
    Solver::Result r;
    ASSERT_TRUE(solver.solve(t.layout, r));
    ASSERT_TRUE(r.solvable);
    // Only the lengths are compared, as a board can have several shortest solutions.
    EXPECT_EQ(r.moves.size(), t.solution.size());
    EXPECT_GE(t.solution.size(), 3u);
    EXPECT_LE(t.solution.size(), 6u);
    EXPECT_TRUE(BoardRules::checkSolution(t.layout, t.solution));
    // Step 0: a wooden block along the arrow; step 1: a vertical block; last: the fish out.
    EXPECT_NE(hintBlock(t.solution[0]), kHintGoalBlock);
    EXPECT_NE(hintBlock(t.solution[1]), kHintGoalBlock);
    // A wooden block's number in a move indexes layout.blocks; the fish has the separate number
    // kHintGoalBlock.
    EXPECT_FALSE(t.layout.blocks[hintBlock(t.solution[1])].isHorizontal());
    EXPECT_EQ(hintBlock(t.solution.back()), kHintGoalBlock);
}
