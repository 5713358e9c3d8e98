/*
 * Works out how each event changes a play by copying the record, changing the copy and returning
 * it, so a caller that drops the return value loses the event. On a senior play, afterMove adds a
 * step and its inverse together and afterUndo takes both away together.
 */
#include "game/model/PlayRecord.h"

#include <algorithm>
#include <cstdlib>

PlayRecord PlayRecord::tutorial() {
    PlayRecord r;
    r.kind_ = Kind::kTutorial;
    return r;
}

PlayRecord PlayRecord::classic() {
    return PlayRecord();
}

PlayRecord PlayRecord::senior(int perfectMoves) {
    PlayRecord r;
    r.kind_ = Kind::kSenior;
    r.perfectMoves_ = perfectMoves;
    r.moveLimit_ = moveLimitFor(perfectMoves);
    return r;
}

int PlayRecord::moveLimitFor(int perfectMoves) {
    // In double precision and truncated toward zero, as the limit has always been computed.
    return static_cast<int>(static_cast<double>(perfectMoves) * 1.5);
}

PlayRecord PlayRecord::afterMove(int block, const ILocation& from, const ILocation& to) const {
    PlayRecord r = *this;
    // A drag back to its own cell and any tutorial drag leave the count alone.
    if (from == to || isTutorial()) return r;
    ++r.steps_;
    if (!isSenior()) return r;
    // The inverse: the direction from `to` back to `from`. A block moves along one axis only,
    // so one of dx and dy is 0.
    const int dx = from.x - to.x;
    const int dy = from.y - to.y;
    kMoveDirection direction = kMoveDown;
    if (dx > 0)
        direction = kMoveRight;
    else if (dx < 0)
        direction = kMoveLeft;
    else if (dy > 0)
        direction = kMoveUp;
    // Dragging from (2,3) to (5,3) gives dx = -3, so the stored inverse is left by 3 cells.
    r.history_.push_back(makeHintAction(block, direction, std::max(std::abs(dx), std::abs(dy))));
    return r;
}

PlayRecord PlayRecord::afterReplayedMove() const {
    PlayRecord r = *this;
    if (isSenior()) ++r.steps_;
    return r;
}

PlayRecord PlayRecord::afterUndo() const {
    PlayRecord r = *this;
    // Replayed hint moves add steps but no history, so they cannot be undone; the check also keeps
    // pop_back off an empty vector.
    if (!canUndo()) return r;
    r.history_.pop_back();
    --r.steps_;
    return r;
}

PlayRecord PlayRecord::afterMoreMoves(int moves) const {
    PlayRecord r = *this;
    if (isSenior() && moves > 0) r.moveLimit_ += moves;
    return r;
}

PlayRecord PlayRecord::afterReset() const {
    PlayRecord r = *this;
    r.steps_ = 0;
    r.history_.clear();
    return r;
}

PlayRecord PlayRecord::afterHint() const {
    PlayRecord r = *this;
    r.hintUsed_ = true;
    return r;
}

PlayRecord PlayRecord::afterSolve(bool perfectBefore) const {
    PlayRecord r = *this;
    if (solved_) return r;
    r.solved_ = true;
    if (!isSenior()) return r;
    // The exit drag has to be counted before isPerfect is asked: with 7 perfect moves, 6 earlier
    // steps become 7 and still qualify, while 7 become 8 and do not.
    ++r.steps_;
    if (!perfectBefore && r.isPerfect() && !hintUsed_) r.perfectBonus_ = true;
    return r;
}
