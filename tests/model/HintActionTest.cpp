/*
 * Checks the packing of one move into one byte by building bytes, reading their parts back, and
 * comparing pixel offsets and reversals.
 */
#include "game/model/HintAction.h"

#include <gtest/gtest.h>

TEST(HintAction, MoveOffsetOfKnownBytes) {
    EXPECT_EQ(getMoveOffset(0xD5), BoardPoint(448, 0));   // block 5, right, 4 cells
    EXPECT_EQ(getMoveOffset(0x30), BoardPoint(0, -112));  // block 0, down, 1 cell
    EXPECT_EQ(getMoveOffset(0x9F), BoardPoint(336, 0));   // the fish right 3
}

TEST(HintAction, EveryDirectionAndDistanceRoundTrips) {
    // Indexed by direction number: left, right, up, down. One cell is 112 units and y grows
    // upwards.
    const BoardPoint unit[4] = {{-112, 0}, {112, 0}, {0, 112}, {0, -112}};
    for (int block = 0; block < 16; ++block) {
        for (int dir = 0; dir < 4; ++dir) {
            for (int dist = 1; dist <= 4; ++dist) {
                const HintAction a = makeHintAction(block, static_cast<kMoveDirection>(dir), dist);
                // Block in bits 0-3, direction in bits 4-5, distance minus one in bits 6-7. Block
                // 5, right (1), 4 cells: 0x05 + 0x10 + 0xC0 = 0xD5.
                EXPECT_EQ(a, block | (dir << 4) | ((dist - 1) << 6));
                EXPECT_EQ(hintBlock(a), block);
                EXPECT_EQ(hintDirection(a), dir);
                EXPECT_EQ(hintDistance(a), dist);
                EXPECT_EQ(getMoveOffset(a), BoardPoint(unit[dir].x * dist, unit[dir].y * dist));
                const HintAction back = reverseHintAction(a);
                EXPECT_EQ(getMoveOffset(back), BoardPoint(-unit[dir].x * dist, -unit[dir].y * dist));
                EXPECT_EQ(hintBlock(back), block);
            }
        }
    }
}

TEST(HintAction, OutOfRangeDistanceIsClamped) {
    EXPECT_EQ(hintDistance(makeHintAction(1, kMoveUp, 0)), 1);
    // Two bits hold distances 1 to 4 only, so 9 becomes 4 instead of spilling out of the byte.
    EXPECT_EQ(hintDistance(makeHintAction(1, kMoveUp, 9)), 4);
}
