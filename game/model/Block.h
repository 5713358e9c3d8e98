#pragma once

#include <cstdint>

// The five kinds of piece on a board. The numbers are stored in level files and index the
// picture tables, so they never change.
enum kBlockType : int32_t {
    kBlock1x2 = 0,   // 1 wide, 2 tall, slides vertically
    kBlock1x3 = 1,   // 1 wide, 3 tall, slides vertically
    kBlock2x1 = 2,   // 2 wide, 1 tall, slides horizontally
    kBlock3x1 = 3,   // 3 wide, 1 tall, slides horizontally
    kBlockGoal = 4,  // the fish: 2 wide, 1 tall, slides horizontally and leaves through the exit
};

// Board geometry shared by the model, the level tool and the game.
constexpr int kBoardSize = 6;               // cells per side
constexpr int kCellSize = 112;              // design units per cell
constexpr int kExitRow = 3;                 // the exit is on the right-hand border of this row
constexpr int kGoalExitX = kBoardSize - 2;  // the fish's column once its right edge is at the border

// One piece of a layout: its kind and the cell of its lower-left corner (column x from the
// left, row y from the bottom). A plain value.
struct Block {
    kBlockType type = kBlock1x2;
    int8_t x = 0;
    int8_t y = 0;

    Block() = default;
    Block(kBlockType t, int px, int py) : type(t), x(static_cast<int8_t>(px)), y(static_cast<int8_t>(py)) {}

    // Size in cells. Values outside the five kinds count as 1 x 1.
    int width() const;
    int height() const;
    // True for pieces that slide left and right (wider than tall).
    bool isHorizontal() const { return width() > height(); }

    bool operator==(const Block& o) const { return type == o.type && x == o.x && y == o.y; }
    bool operator!=(const Block& o) const { return !(*this == o); }
};
