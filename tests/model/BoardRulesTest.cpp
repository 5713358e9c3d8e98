/*
 * Tests the board rules on a 6 by 6 board whose row 0 is at the bottom. One sample layout feeds
 * most tests: first its occupancy and validity, then single moves from it, then whole solutions.
 * Moves are packed as hint bytes that name a block by its index in the state's list, or the fish
 * by kHintGoalBlock, so the order of the blocks in the sample must not change.
 */
#include "game/model/BoardRules.h"

#include <gtest/gtest.h>

namespace {

// Fish at (0,3); a 1x3 at column 3 rows 1-3; a 2x1 at row 0 columns 2-3; a 1x2 at column 5
// rows 3-4; a 3x1 on the top row, columns 0-2.
GameState sample() {
    GameState s;
    s.goalX = 0;
    s.goalY = 3;
    s.blocks = {Block(kBlock1x3, 3, 1), Block(kBlock2x1, 2, 0), Block(kBlock1x2, 5, 3),
                Block(kBlock3x1, 0, 5)};
    return s;
}

HintAction mv(int block, kMoveDirection d, int dist) {
    return makeHintAction(block, d, dist);
}

}  // namespace

TEST(BoardRules, OccupancyAndValidity) {
    const GameState s = sample();
    const uint64_t occ = BoardRules::occupancy(s);
    // Fish 2, then 3, 2, 2 and 3 cells for the blocks in list order: 12 bits. Two pieces sharing a
    // cell would give fewer.
    EXPECT_EQ(__builtin_popcountll(occ), 2 + 3 + 2 + 2 + 3);
    // The bit of a cell is row * 6 + column, so the fish's right half at (1,3) is bit 19.
    EXPECT_TRUE(occ & (uint64_t{1} << (3 * 6 + 1)));  // fish's second cell
    EXPECT_TRUE(BoardRules::isValidLayout(s));

    struct Case {
        const char* what;
        GameState state;
    };
    GameState overlap = s;
    // Covers (2,3) and (3,3); the second is the top cell of the 1x3 at column 3.
    overlap.blocks.push_back(Block(kBlock2x1, 2, 3));  // on the 1x3
    GameState off = s;
    // Would fill rows 4 to 6, one row above the top row 5.
    off.blocks.push_back(Block(kBlock1x3, 4, 4));
    GameState fishOff = s;
    // The fish is two cells wide, so at column 5 its right half falls on column 6. Column 4 is the
    // last that holds it.
    fishOff.goalX = 5;
    GameState badType = s;
    // The fish lives in goalX and goalY only; its type is not allowed in the block list.
    badType.blocks.push_back(Block(kBlockGoal, 0, 0));
    GameState tooMany;
    tooMany.goalY = 3;
    for (int i = 0; i < 16; ++i)
        tooMany.blocks.push_back(Block(kBlock1x2, i % 6, i < 6 ? 0 : i < 12 ? 4 : 1));
    const Case bad[] = {{"overlap", overlap},
                        {"off the board", off},
                        {"fish off", fishOff},
                        {"fish type among blocks", badType},
                        {"16 blocks", tooMany}};
    for (const Case& c : bad) EXPECT_FALSE(BoardRules::isValidLayout(c.state)) << c.what;
}

TEST(BoardRules, MoveLegalityAtBordersAndAgainstNeighbours) {
    const GameState s = sample();
    struct Case {
        HintAction move;
        bool legal;
        const char* what;
    };
    // Block numbers are indexes into sample(): 0 the 1x3, 1 the 2x1, 2 the 1x2, 3 the 3x1. Legal
    // and illegal distances come in pairs around each limit. The 1x3 fills rows 1-3, so up 2 ends
    // on rows 3-5 and up 3 would leave the board. The fish fills columns 0-1, so right 1 reaches
    // the free column 2 and right 2 meets the 1x3 at column 3.
    const Case cases[] = {
        {mv(1, kMoveLeft, 1), true, "2x1 left into a free cell"},
        {mv(1, kMoveLeft, 2), true, "2x1 left to the border"},
        {mv(1, kMoveLeft, 3), false, "2x1 past the left border"},
        {mv(1, kMoveRight, 2), true, "2x1 right to the border"},
        {mv(1, kMoveRight, 3), false, "2x1 past the right border"},
        {mv(1, kMoveUp, 1), false, "2x1 vertically"},
        {mv(0, kMoveDown, 1), false, "1x3 down onto the 2x1"},
        {mv(0, kMoveUp, 2), true, "1x3 up to the top border"},
        {mv(0, kMoveUp, 3), false, "1x3 past the top border"},
        {mv(0, kMoveLeft, 1), false, "1x3 sideways"},
        {mv(2, kMoveUp, 1), true, "1x2 up to the border"},
        {mv(2, kMoveUp, 2), false, "1x2 past the top border"},
        {mv(2, kMoveDown, 3), true, "1x2 down to the bottom"},
        {mv(2, kMoveDown, 4), false, "1x2 past the bottom"},
        {mv(3, kMoveRight, 3), true, "3x1 right to the border"},
        {mv(3, kMoveRight, 4), false, "3x1 past the border"},
        {mv(kHintGoalBlock, kMoveRight, 1), true, "fish right into a free cell"},
        {mv(kHintGoalBlock, kMoveRight, 2), false, "fish through the 1x3"},
        {mv(kHintGoalBlock, kMoveLeft, 1), false, "fish past the left border"},
        {mv(kHintGoalBlock, kMoveUp, 1), false, "fish vertically"},
        {mv(4, kMoveUp, 1), false, "no block 4"},
        {mv(14, kMoveUp, 1), false, "no block 14"},
    };
    for (const Case& c : cases) {
        // Starts equal to `s`, so the checks below can tell whether a refused move left the output
        // untouched.
        GameState out = s;
        std::string why;
        EXPECT_EQ(BoardRules::applyMove(s, c.move, out, &why), c.legal) << c.what << ": " << why;
        if (!c.legal) {
            EXPECT_EQ(out, s) << c.what;
            EXPECT_FALSE(why.empty()) << c.what;
        } else {
            EXPECT_NE(out, s) << c.what;
            EXPECT_TRUE(BoardRules::isValidLayout(out)) << c.what;
        }
    }
}

TEST(BoardRules, ApplyMovesTheRightPiece) {
    GameState out;
    ASSERT_TRUE(BoardRules::applyMove(sample(), mv(1, kMoveRight, 2), out));
    EXPECT_EQ(out.blocks[1], Block(kBlock2x1, 4, 0));
    // Source and result are the same object, so applyMove must not spoil its input while it still
    // reads it. The 1x3 can drop to row 0 only because the 2x1 has just left column 3.
    ASSERT_TRUE(BoardRules::applyMove(out, mv(0, kMoveDown, 1), out));  // in place
    EXPECT_EQ(out.blocks[0], Block(kBlock1x3, 3, 0));
    ASSERT_TRUE(BoardRules::applyMove(out, mv(kHintGoalBlock, kMoveRight, 1), out));
    EXPECT_EQ(out.goalX, 1);
    EXPECT_EQ(out.goalY, 3);
}

TEST(BoardRules, TheExitMoveEndsTheLevel) {
    // Fish at (0,3), nothing in its row.
    GameState s;
    s.goalX = 0;
    s.goalY = 3;
    GameState out;
    // From column 0, right 4 puts the fish on columns 4-5, the exit position.
    ASSERT_TRUE(BoardRules::applyMove(s, mv(kHintGoalBlock, kMoveRight, 4), out));
    EXPECT_EQ(out.goalX, kGoalExitX);
    EXPECT_TRUE(BoardRules::isSolved(out));
    std::string why;
    EXPECT_FALSE(BoardRules::applyMove(out, mv(kHintGoalBlock, kMoveLeft, 1), out, &why));
    EXPECT_EQ(why, "the fish has already left");

    // Pushed past the border in the exit row: the fish stops at the exit (right 3, then right 4).
    EXPECT_TRUE(BoardRules::checkSolution(s, {0x9F, 0xDF}));
    // Elsewhere the border holds.
    GameState low = s;
    low.goalX = 1;
    low.goalY = 2;
    // Outside the exit row nothing stops the fish early: from column 1, right 4 would need columns
    // 5-6 and is refused, while right 3 ends on columns 4-5.
    EXPECT_FALSE(BoardRules::applyMove(low, mv(kHintGoalBlock, kMoveRight, 4), out));
    EXPECT_TRUE(BoardRules::applyMove(low, mv(kHintGoalBlock, kMoveRight, 3), out));
}

TEST(BoardRules, CheckSolution) {
    const GameState s = sample();
    // Each move makes room for a later one: the 2x1 leaves column 3, the 1x3 drops to rows 0-2 and
    // so out of the exit row, the 1x2 rises to rows 4-5 and clears column 5, then the fish has row
    // 3 to itself.
    const std::vector<HintAction> good = {mv(1, kMoveRight, 2), mv(0, kMoveDown, 1), mv(2, kMoveUp, 1),
                                          mv(kHintGoalBlock, kMoveRight, 4)};
    GameState end;
    EXPECT_TRUE(BoardRules::checkSolution(s, good, &end));
    EXPECT_TRUE(BoardRules::isSolved(end));

    std::string why;
    EXPECT_FALSE(BoardRules::checkSolution(s, {good[0], good[1], good[2]}, nullptr, &why));
    EXPECT_EQ(why, "the fish has not reached the exit");
    // With the first two moves swapped, the 1x3 is blocked by the 2x1 at once, so the message must
    // begin with the number of the failing move, counted from 0.
    EXPECT_FALSE(BoardRules::checkSolution(s, {good[1], good[0], good[2], good[3]}, nullptr, &why));
    EXPECT_EQ(why.rfind("move 0:", 0), 0u) << why;
    std::vector<HintAction> extra = good;
    // A legal slide for the 2x1, but it comes after the fish has left, so the whole solution is
    // refused.
    extra.push_back(mv(1, kMoveLeft, 1));
    EXPECT_FALSE(BoardRules::checkSolution(s, extra, nullptr, &why));
    EXPECT_FALSE(BoardRules::checkSolution(s, {}, nullptr, &why));

    GameState done;
    done.goalX = kGoalExitX;
    done.goalY = kExitRow;
    EXPECT_TRUE(BoardRules::checkSolution(done, {}));  // already at the exit: zero moves
}
