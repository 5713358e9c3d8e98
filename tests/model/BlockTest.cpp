/*
 * Pins down the small value types of the board: the size a block gets from its type, equality of
 * blocks and of whole states, and the picture names looked up by type.
 */
#include "game/model/Block.h"

#include <gtest/gtest.h>

#include "game/model/BlockRes.h"
#include "game/model/GameState.h"

TEST(Block, SizeOfEveryTypeAndOutOfRangeValues) {
    struct Case {
        int type, w, h;
    };
    // Each row is a type number with its width and height in cells. 7 and -1 name no block type
    // and must fall back to 1 by 1.
    const Case cases[] = {{0, 1, 2}, {1, 1, 3}, {2, 2, 1}, {3, 3, 1}, {4, 2, 1}, {7, 1, 1}, {-1, 1, 1}};
    for (const Case& c : cases) {
        Block b(static_cast<kBlockType>(c.type), 0, 0);
        EXPECT_EQ(b.width(), c.w) << "type " << c.type;
        EXPECT_EQ(b.height(), c.h) << "type " << c.type;
    }
}

TEST(Block, EqualityComparesTypeAndCell) {
    EXPECT_EQ(Block(kBlock1x2, 1, 2), Block(kBlock1x2, 1, 2));
    EXPECT_NE(Block(kBlock1x2, 1, 2), Block(kBlock1x3, 1, 2));
    EXPECT_NE(Block(kBlock1x2, 1, 2), Block(kBlock1x2, 2, 2));
    EXPECT_NE(Block(kBlock1x2, 1, 2), Block(kBlock1x2, 1, 3));
}

TEST(GameState, DefaultAndOrderSensitiveEquality) {
    GameState empty;
    EXPECT_EQ(empty.goalX, 0);
    EXPECT_EQ(empty.goalY, 0);
    EXPECT_TRUE(empty.blocks.empty());

    GameState a;
    a.goalX = 1;
    a.goalY = 3;
    a.blocks = {Block(kBlock1x2, 0, 0), Block(kBlock3x1, 2, 5)};
    GameState b = a;
    EXPECT_EQ(a, b);
    // Swapping keeps the same set of blocks, so this fails if equality ever ignores order. Order
    // matters because moves name a block by its index in the list.
    std::swap(b.blocks[0], b.blocks[1]);
    EXPECT_NE(a, b);  // same blocks, other order
    // Each check starts again from a copy of `a`, so exactly one difference decides the result.
    b = a;
    b.blocks.pop_back();
    EXPECT_NE(a, b);
    b = a;
    b.goalY = 2;
    EXPECT_NE(a, b);
    a = a;  // self-assignment keeps the blocks
    EXPECT_EQ(a.blocks.size(), 2u);
}

TEST(BlockRes, PictureTables) {
    EXPECT_EQ(woodBlockNormalRes(kBlock1x2), "1x2_nor.png");
    EXPECT_EQ(woodBlockNormalRes(kBlock1x3), "1x3_nor.png");
    EXPECT_EQ(woodBlockNormalRes(kBlock2x1), "2x1_nor.png");
    EXPECT_EQ(woodBlockNormalRes(kBlock3x1), "3x1_nor.png");
    EXPECT_EQ(woodBlockNormalRes(kBlockGoal), "");
    EXPECT_EQ(getBlockPressRes(kBlock1x2), "1x2_click.png");
    EXPECT_EQ(getBlockPressRes(kBlock3x1), "3x1_click.png");
    EXPECT_EQ(getBlockPressRes(kBlockGoal), "");
    EXPECT_EQ(getBlockShadowRes(kBlock1x3), "shadow_1x3.png");
    // The fish has no shadow picture of its own and shares that of the 2x1, which covers the same
    // cells.
    EXPECT_EQ(getBlockShadowRes(kBlockGoal), "shadow_2x1.png");
    EXPECT_EQ(getBlockShadowRes(static_cast<kBlockType>(9)), "");
}
