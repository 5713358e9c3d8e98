#pragma once

#include <vector>

#include "game/model/HintAction.h"
#include "game/model/ILocation.h"

// What one play of one level has done so far, as a plain value: the moves counted, the stored
// solution's length (the perfect moves) and the move limit, the undo history, whether the
// level is solved, whether a paid hint was played and whether the solve earns the
// first-perfect bonus. Each event of the play is a const member giving the record after it;
// the record it is called on stays as it was.
//
// The kinds of play count differently:
// - the tutorial (classic level 0) counts nothing;
// - a classic level counts every drag that ends in another cell; the drag that takes the fish
//   out ends in no cell and is not counted; no limit, no history, no bonus;
// - a senior level counts those drags and, once the fish is out, the exit drag too. It keeps
//   the inverse of every counted drag for undo (numbered like the play scene's block list:
//   0 the fish, n >= 1 element n - 1 of the layout's blocks), and its move limit is
//   moveLimitFor(perfect moves). Moves of the paid hint's replay are counted but not kept.
// The record counts what it is given: refusing drags once out of moves, or an undo while a
// block is moving, is up to the scene.
class PlayRecord {
public:
    // A classic play with nothing counted.
    PlayRecord() = default;
    static PlayRecord tutorial();
    static PlayRecord classic();
    // A senior play of a level whose stored solution has `perfectMoves` moves.
    static PlayRecord senior(int perfectMoves);

    // The senior move limit: perfectMoves x 1.5 rounded down (7 -> 10, 8 -> 12).
    static int moveLimitFor(int perfectMoves);

    bool isSenior() const { return kind_ == Kind::kSenior; }
    bool isTutorial() const { return kind_ == Kind::kTutorial; }
    int steps() const { return steps_; }
    // Senior: the stored solution's length, and the move limit; 0 on classic levels.
    int perfectMoves() const { return perfectMoves_; }
    int moveLimit() const { return moveLimit_; }
    // steps <= perfect moves.
    bool isPerfect() const { return steps_ <= perfectMoves_; }
    // Senior and steps >= move limit.
    bool isOutOfMoves() const { return isSenior() && steps_ >= moveLimit_; }
    bool isSolved() const { return solved_; }
    bool isHintUsed() const { return hintUsed_; }
    bool isPerfectBonus() const { return perfectBonus_; }
    // The inverse of every counted drag, newest last (senior only).
    const std::vector<HintAction>& history() const { return history_; }

    // Block `block` of the list was dragged from cell `from` and stopped in cell `to`; from =
    // to is no move.
    PlayRecord afterMove(int block, const ILocation& from, const ILocation& to) const;
    // One move of the paid hint's replay was played.
    PlayRecord afterReplayedMove() const;

    // There is a counted drag to take back (senior, history not empty).
    bool canUndo() const { return isSenior() && !history_.empty(); }
    // The move that takes the newest counted drag back; only meaningful when canUndo().
    HintAction undoMove() const { return history_.empty() ? HintAction(0) : history_.back(); }
    // The newest counted drag taken back: one step fewer. Unchanged when !canUndo().
    PlayRecord afterUndo() const;

    // Senior: the move limit is raised by `moves` (bought or earned once out of moves); it
    // stays raised for the rest of the play, replays from the start included. Unchanged on
    // classic levels and for moves <= 0.
    PlayRecord afterMoreMoves(int moves) const;
    // Back to the start: steps 0, history cleared. Limit, hint and solve are kept.
    PlayRecord afterReset() const;
    // A paid hint was played: this play earns no first-perfect bonus.
    PlayRecord afterHint() const;
    // The fish is out. Senior: the exit drag is counted, and the bonus is earned by a perfect
    // solve without a hint of a level not solved perfectly before (`perfectBefore`). Only the
    // first solve of a play counts; a solved record stays as it is.
    PlayRecord afterSolve(bool perfectBefore) const;

private:
    enum class Kind { kTutorial, kClassic, kSenior };

    Kind kind_ = Kind::kClassic;
    int perfectMoves_ = 0;
    int moveLimit_ = 0;
    int steps_ = 0;
    bool solved_ = false;
    bool hintUsed_ = false;
    bool perfectBonus_ = false;
    std::vector<HintAction> history_;
};
