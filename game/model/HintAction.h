#pragma once

#include <cstdint>

#include "game/model/BoardPoint.h"

// One move as one byte, the form of stored solutions and of the play scene's undo history:
//   bits 0-3  block number
//   bits 4-5  direction (kMoveLeft, kMoveRight, kMoveUp, kMoveDown)
//   bits 6-7  distance in cells minus 1 (1 to 4 cells)
// The block number is read by the owner of the byte: in stored solutions 15 is the fish and
// n < 15 is element n of the layout's blocks (kHintGoalBlock); the play scene's undo history
// numbers its own block list (0 the fish, n >= 1 element n - 1 of the blocks).
using HintAction = uint8_t;

enum kMoveDirection : int {
    kMoveLeft = 0,   // -x
    kMoveRight = 1,  // +x
    kMoveUp = 2,     // +y
    kMoveDown = 3,   // -y
};

// The fish's block number in stored solutions.
constexpr int kHintGoalBlock = 15;

inline int hintBlock(HintAction a) {
    return a & 0x0F;
}
inline kMoveDirection hintDirection(HintAction a) {
    return static_cast<kMoveDirection>((a >> 4) & 0x03);
}
inline int hintDistance(HintAction a) {
    return ((a >> 6) & 0x03) + 1;
}

// Packs a move; block is taken modulo 16 and distance must be 1 to 4 (other values are
// clamped into that range, so a caller's fault gives a legal byte, never a wrapped one).
HintAction makeHintAction(int block, kMoveDirection direction, int distance);

// The same move backwards (opposite direction, same block and distance): the undo entry.
HintAction reverseHintAction(HintAction a);

// The displacement of a move in design units: 112 per cell along its direction.
BoardPoint getMoveOffset(HintAction a);
