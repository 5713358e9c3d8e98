#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/GameState.h"
#include "game/model/HintAction.h"

// The rules of the board as pure functions, shared by the game, the level tool and the tests.
//
// A move is one block sliding 1 to 4 cells along its own axis, through free cells only and
// never past the border. Moves are numbered as in stored solutions: block 15 is the fish,
// n < 15 is element n of the layout's blocks.
//
// The exit: the fish is out once its right edge reaches the right-hand border in the exit
// row, that is at column kGoalExitX of row kExitRow. The move that brings it there is the
// level's last move and is stored like any other (the fish right by the distance to column
// kGoalExitX). A fish move to the right in the exit row that would carry it past the border
// is read as the same exit move: the fish stops at the border, where it leaves the board.
// A layout whose fish is already at the exit is solved with no moves; nothing can move on a
// solved board.
//
// Moves are checked, never trusted: a bad move (unknown block, wrong axis, blocked, off the
// board, on a solved board or on a broken layout) gives false and a reason, never a crash.
namespace BoardRules {

// Bit (y * 6 + x) of every cell covered by the fish or a block. Cells outside the board are
// ignored.
uint64_t occupancy(const GameState& state);

// True when the layout is playable: at most 15 wooden blocks of types 0-3, every piece on
// the board, no two pieces on one cell.
bool isValidLayout(const GameState& state, std::string* why = nullptr);

// The fish is at the exit.
bool isSolved(const GameState& state);

// Whether `move` is legal on `state` (which must be a valid layout).
bool isLegalMove(const GameState& state, HintAction move, std::string* why = nullptr);

// Plays `move` on `state` into `out` (may be the same object). False, `out` unchanged, when
// the move is not legal.
bool applyMove(const GameState& state, HintAction move, GameState& out, std::string* why = nullptr);

// Plays a whole solution from `start`. True when every move is legal and the fish reaches the
// exit with the last move (an empty solution only for a layout already solved); `end` gets the
// final layout. On failure `why` names the first bad move ("move 3: ...").
bool checkSolution(const GameState& start, const std::vector<HintAction>& moves, GameState* end = nullptr,
                   std::string* why = nullptr);

}  // namespace BoardRules
