/*
 * Checks the conversion between board points and cells, in both directions.
 */
#include "game/model/ILocation.h"

#include <gtest/gtest.h>

TEST(ILocation, RoundsToTheNearestCellAndTruncatesTowardZero) {
    const BoardPoint origin(39, 301);
    struct Case {
        float dx, dy;
        int x, y;
    };
    // The results fit adding half a cell (56), dividing by 112 and cutting toward zero: 56 gives
    // 112 / 112 = 1, -60 gives -4 / 112 = 0, and -170 gives -114 / 112 = -1.
    const Case cases[] = {
        {55.9f, 0, 0, 0}, {56, 0, 1, 0},    {-60, 0, 0, 0},
        {0, 55.9f, 0, 0}, {0, 56, 0, 1},    {0, -60, 0, 0},
        {-170, 0, -1, 0}, {560, 560, 5, 5}, {112 * 3 + 10, 112 * 2 - 10, 3, 2},
    };
    for (const Case& c : cases) {
        ILocation loc(origin + BoardPoint(c.dx, c.dy), origin);
        EXPECT_EQ(loc, ILocation(c.x, c.y)) << c.dx << "," << c.dy;
    }
}

TEST(ILocation, ToGLPositionIsTheCellCorner) {
    const BoardPoint origin(39, 301);
    EXPECT_EQ(ILocation(0, 0).toGLPosition(origin), origin);
    EXPECT_EQ(ILocation(4, 3).toGLPosition(origin), BoardPoint(39 + 448, 301 + 336));
    EXPECT_EQ(ILocation(ILocation(2, 5).toGLPosition(origin), origin), ILocation(2, 5));
    EXPECT_NE(ILocation(2, 5), ILocation(5, 2));
}
