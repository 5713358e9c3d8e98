/*
 * Checks the grid of 112 unit cells, six to a side, that maps between scene points and board
 * cells, and that the goal block's picture follows the selected fish.
 */
#include "app/Utils.h"
#include "game/BlockPictures.h"
#include "game/BoardGeometry.h"
#include "shop/SkinManager.h"
#include "tests/harness/AppTestEnv.h"

using BoardGeometryTest = AppTest;

TEST_F(BoardGeometryTest, TheBoardSitsAboveTheVisibleCentre) {
    const pf::Vec2 c = getCenter();
    // Half of 672 is 336, so an offset of -308 puts the board's middle 28 units above the visible
    // centre.
    EXPECT_EQ(getOriginPosition(), c + pf::Vec2(-336, -308));
    EXPECT_EQ(getTopRight(), getOriginPosition() + pf::Vec2(672, 672));
}

TEST_F(BoardGeometryTest, PointsMapToTheNearestCellCorner) {
    const pf::Vec2 o = getOriginPosition();
    const struct {
        pf::Vec2 offset;
        int x, y;
    } cases[] = {{{55.9f, 0}, 0, 0}, {{56, 0}, 1, 0}, {{-60, 0}, 0, 0}, {{112 * 5, 112 * 3 + 10}, 5, 3}};
    // An offset of -60 is nearer to column -1, yet gives column 0.
    for (const auto& c : cases) {
        const ILocation l = locationAt(o + c.offset);
        EXPECT_EQ(l.x, c.x) << c.offset.x;
        EXPECT_EQ(l.y, c.y) << c.offset.y;
    }
    EXPECT_EQ(cellPosition(ILocation(2, 4)), o + pf::Vec2(224, 448));
}

TEST_F(BoardGeometryTest, TheFishShowsTheSelectedFishPicture) {
    EXPECT_EQ(getBlockNormalRes(kBlock1x3), "1x3_nor.png");
    EXPECT_EQ(getBlockNormalRes(kBlockGoal), "res/T1.png");
    // Fish count from 0 and pictures from 1, so fish 5 shows T6.
    SkinManager::getInstance()->tryFish(5);
    EXPECT_EQ(getBlockNormalRes(kBlockGoal), "res/T6.png");
}
