/*
 * Runs scripted plays through PlayRecord and checks the counters, flags and undo history at the
 * end. Each table row holds a starting record, a list of events and the expected result. play()
 * feeds the events in order to the record's after... methods, each of which returns the next
 * record, so every event builds on the one before. Undo events are also checked on the spot,
 * because the final state alone would not show which move was taken back.
 */
#include "game/model/PlayRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One event of a play, and what the record must say about it.
struct Event {
    // kMove is a drag by the player and kReplayedMove a move made by the hint's replay. kSolve
    // stands for the exit drag itself, so a row does not add a kMove for it. kNoUndo claims that
    // nothing can be undone at that point.
    enum Kind { kMove, kReplayedMove, kUndo, kNoUndo, kReset, kHint, kSolve, kMoreMoves };
    explicit Event(Kind k) : kind(k) {}
    Kind kind;
    int block = 0;
    ILocation from, to;
    // Compared with undoMove() before the undo is applied.
    HintAction inverse = 0;      // kUndo: the move the undo must give
    bool perfectBefore = false;  // kSolve
    int moves = 0;               // kMoreMoves
};

// Takes the cell the block left and the cell it reached, not a direction. The record derives the
// move itself: from (1,4) to (3,4) is right 2, kept in the history as its inverse, left 2.
Event move(int block, int fx, int fy, int tx, int ty) {
    Event e(Event::kMove);
    e.block = block;
    e.from = ILocation(fx, fy);
    e.to = ILocation(tx, ty);
    return e;
}
// Give the move that takes the drag back, not the drag: after block 3 went right 2, write undo(3,
// kMoveLeft, 2).
Event undo(int block, kMoveDirection direction, int distance) {
    Event e(Event::kUndo);
    e.inverse = makeHintAction(block, direction, distance);
    return e;
}
// perfectBefore says the level had already been solved perfectly before this play, in which case
// the bonus is not due again.
Event solve(bool perfectBefore = false) {
    Event e(Event::kSolve);
    e.perfectBefore = perfectBefore;
    return e;
}
// Zero and negative amounts are allowed here and must leave the limit alone. Positive ones add up:
// a limit of 1 raised twice by 5 is 11.
Event moreMoves(int moves) {
    Event e(Event::kMoreMoves);
    e.moves = moves;
    return e;
}
// These events carry no data, so the rows share them. They must stay above the table, which copies
// them while the file's globals are set up from top to bottom.
const Event kReplayed(Event::kReplayedMove);
const Event kNoUndo(Event::kNoUndo);
const Event kReset(Event::kReset);
const Event kHint(Event::kHint);

// What the record says after the events.
struct Outcome {
    // Senior counts drags, replayed moves and the exit, so one drag and a solve make 2. Classic
    // counts drags only, and the tutorial counts nothing. The rows fill this struct by position,
    // and four bools stand side by side, so reordering the fields would change what the rows mean
    // without a compile error.
    int steps;
    // 0 in the classic and tutorial plays, where it means no limit, not a limit already reached.
    int limit;
    // Measured against the solution's length, not the limit: with a 2-move solution and the limit
    // raised to 8, 4 steps are not perfect. In the classic play that length acts as 0, so the
    // first counted drag ends it.
    bool perfect;
    // True once the steps reach a limit that is not 0. A solve on the last allowed move sets both
    // this and `solved`, as in the row that ends with 3 steps of 3.
    bool outOfMoves;
    bool solved;
    // Needs all of these: a senior play, a perfect solve, no hint taken, and no earlier perfect
    // solve of the level.
    bool bonus;
};

struct Case {
    const char* name;
    PlayRecord start;
    std::vector<Event> events;
    Outcome outcome;
    // Inverses of the drags that can still be undone, oldest first; an undo takes the last one.
    // The exit drag and replayed moves are not in it.
    std::vector<HintAction> history;
};

HintAction hint(int block, kMoveDirection direction, int distance) {
    return makeHintAction(block, direction, distance);
}

// Returns the record after all events. A failed check inside does not stop the play: the ASSERT
// macros need a function that returns void, so EXPECT is used and the later events still run.
PlayRecord play(const PlayRecord& start, const std::vector<Event>& events) {
    PlayRecord r = start;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        // Lives for one turn of the loop, so a failure names the event by its index in the row,
        // counted from 0.
        SCOPED_TRACE("event " + std::to_string(i));
        switch (e.kind) {
            case Event::kMove:
                // The result must be assigned back, since the record returns a new value. When
                // `from` equals `to`, neither steps nor history may change.
                r = r.afterMove(e.block, e.from, e.to);
                break;
            case Event::kReplayedMove:
                // Adds a step in the senior play but no history, so a kNoUndo right after replayed
                // moves holds.
                r = r.afterReplayedMove();
                break;
            case Event::kUndo: {
                EXPECT_TRUE(r.canUndo());
                EXPECT_EQ(r.undoMove(), e.inverse);
                // Keeps the old record, so the undo can be shown to give back exactly one step and
                // one history entry.
                const PlayRecord before = r;
                r = r.afterUndo();
                EXPECT_EQ(r.steps(), before.steps() - 1);
                EXPECT_EQ(r.history().size() + 1, before.history().size());
            } break;
            case Event::kNoUndo: {
                EXPECT_FALSE(r.canUndo());
                const PlayRecord before = r;
                // Undoing with nothing to undo is called on purpose: it must change nothing. In
                // the classic play one drag leaves 1 step and no history, and the step must
                // survive this call.
                r = r.afterUndo();
                EXPECT_EQ(r.steps(), before.steps());
                EXPECT_EQ(r.history(), before.history());
            } break;
            case Event::kReset:
                // Clears the steps and the history but keeps a raised limit and the fact that a
                // hint was taken. After 3 steps and 5 extra moves the limit stays 8.
                r = r.afterReset();
                break;
            case Event::kHint:
                // Costs the play its bonus for good: a hint, a reset and then a perfect solve in 2
                // steps still ends without it.
                r = r.afterHint();
                break;
            case Event::kSolve:
                // A second solve must not count another step: one drag and two solves still give
                // 2.
                r = r.afterSolve(e.perfectBefore);
                break;
            case Event::kMoreMoves:
                r = r.afterMoreMoves(e.moves);
                break;
        }
    }
    return r;
}

// Each row: the play, its events, the outcome {steps, limit, perfect, out of moves, solved,
// bonus} and the history left. Blocks are numbered like the play scene's list (0 the fish); a
// senior level with a 2-move solution has the limit 3.
const Case kCases[] = {
    // Counting by kind of play.
    {"senior counts each drag and the exit drag",
     PlayRecord::senior(2),
     {move(0, 0, 3, 2, 3), solve()},
     {2, 3, true, false, true, true},
     {hint(0, kMoveLeft, 2)}},
    {"classic counts each drag but not the exit drag",
     PlayRecord::classic(),
     {move(1, 0, 0, 0, 2), move(0, 0, 3, 2, 3), solve()},
     {2, 0, false, false, true, false},
     {}},
    {"the tutorial counts nothing",
     PlayRecord::tutorial(),
     {move(1, 0, 0, 0, 2), move(2, 3, 1, 1, 1), kReplayed, solve()},
     {0, 0, true, false, true, false},
     {}},
    {"a drag back into its own cell is no move",
     PlayRecord::senior(2),
     {move(3, 2, 2, 2, 2)},
     {0, 3, true, false, false, false},
     {}},
    {"the hint's replay counts in the senior pack, without history",
     PlayRecord::senior(2),
     {kReplayed, kReplayed, kNoUndo},
     {2, 3, true, false, false, false},
     {}},
    {"the hint's replay counts nothing in the classic pack",
     PlayRecord::classic(),
     {kReplayed},
     {0, 0, true, false, false, false},
     {}},

    // Undo: the inverse of the newest counted drag, in every direction.
    {"undo of a drag to the right",
     PlayRecord::senior(9),
     {move(3, 1, 4, 3, 4), undo(3, kMoveLeft, 2)},
     {0, 13, true, false, false, false},
     {}},
    {"undo of a drag to the left",
     PlayRecord::senior(9),
     {move(4, 4, 0, 1, 0), undo(4, kMoveRight, 3)},
     {0, 13, true, false, false, false},
     {}},
    {"undo of a drag up",
     PlayRecord::senior(9),
     {move(5, 2, 0, 2, 1), undo(5, kMoveDown, 1)},
     {0, 13, true, false, false, false},
     {}},
    {"undo of a drag down",
     PlayRecord::senior(9),
     {move(6, 5, 4, 5, 0), undo(6, kMoveUp, 4)},
     {0, 13, true, false, false, false},
     {}},
    {"undo takes the newest drag back first",
     PlayRecord::senior(9),
     {move(1, 0, 0, 0, 2), move(2, 3, 1, 1, 1), undo(2, kMoveRight, 2)},
     {1, 13, true, false, false, false},
     {hint(1, kMoveDown, 2)}},
    {"nothing to undo at the start or after a reset",
     PlayRecord::senior(9),
     {kNoUndo, move(1, 0, 0, 0, 2), kReset, kNoUndo},
     {0, 13, true, false, false, false},
     {}},
    {"the classic pack keeps no history",
     PlayRecord::classic(),
     {move(1, 0, 0, 0, 2), kNoUndo},
     {1, 0, false, false, false, false},
     {}},

    // The move limit: the solution's length x 1.5, rounded down.
    {"limit of 7 perfect moves", PlayRecord::senior(7), {}, {0, 10, true, false, false, false}, {}},
    {"limit of 8 perfect moves", PlayRecord::senior(8), {}, {0, 12, true, false, false, false}, {}},
    {"limit of 1 perfect move", PlayRecord::senior(1), {}, {0, 1, true, false, false, false}, {}},
    {"one drag below the limit",
     PlayRecord::senior(2),
     {move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 2)},
     {2, 3, true, false, false, false},
     {hint(1, kMoveDown, 1), hint(1, kMoveDown, 1)}},
    {"out of moves at the limit",
     PlayRecord::senior(2),
     {move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 2), move(1, 0, 2, 0, 3)},
     {3, 3, false, true, false, false},
     {hint(1, kMoveDown, 1), hint(1, kMoveDown, 1), hint(1, kMoveDown, 1)}},
    {"an undo at the limit gives moves back",
     PlayRecord::senior(2),
     {move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 2), move(1, 0, 2, 0, 3), undo(1, kMoveDown, 1)},
     {2, 3, true, false, false, false},
     {hint(1, kMoveDown, 1), hint(1, kMoveDown, 1)}},
    {"a reset keeps the limit",
     PlayRecord::senior(2),
     {move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 2), move(1, 0, 2, 0, 3), kReset},
     {0, 3, true, false, false, false},
     {}},
    {"five more moves at the limit let the play go on",
     PlayRecord::senior(2),
     {move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 2), move(1, 0, 2, 0, 3), moreMoves(5), move(1, 0, 3, 0, 4)},
     {4, 8, false, false, false, false},
     {hint(1, kMoveDown, 1), hint(1, kMoveDown, 1), hint(1, kMoveDown, 1), hint(1, kMoveDown, 1)}},
    {"raised limits add up and reach the new limit again",
     PlayRecord::senior(1),
     {move(1, 0, 0, 0, 1), moreMoves(5), moreMoves(5), move(1, 0, 1, 0, 0), move(1, 0, 0, 0, 1),
      move(1, 0, 1, 0, 0), move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 0), move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 0),
      move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 0), move(1, 0, 0, 0, 1)},
     {11, 11, false, true, false, false},
     {hint(1, kMoveDown, 1), hint(1, kMoveUp, 1), hint(1, kMoveDown, 1), hint(1, kMoveUp, 1),
      hint(1, kMoveDown, 1), hint(1, kMoveUp, 1), hint(1, kMoveDown, 1), hint(1, kMoveUp, 1),
      hint(1, kMoveDown, 1), hint(1, kMoveUp, 1), hint(1, kMoveDown, 1)}},
    {"a replay from the start keeps the raised limit",
     PlayRecord::senior(2),
     {move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 2), move(1, 0, 2, 0, 3), moreMoves(5), kReset},
     {0, 8, true, false, false, false},
     {}},
    {"no moves added is no change",
     PlayRecord::senior(2),
     {moreMoves(0), moreMoves(-5)},
     {0, 3, true, false, false, false},
     {}},
    {"the classic pack takes no extra moves",
     PlayRecord::classic(),
     {moreMoves(5)},
     {0, 0, true, false, false, false},
     {}},
    {"the classic pack has no limit",
     PlayRecord::classic(),
     {move(1, 0, 0, 0, 1), move(1, 0, 1, 0, 2)},
     {2, 0, false, false, false, false},
     {}},

    // The first-perfect bonus.
    {"a perfect solve is paid once",
     PlayRecord::senior(2),
     {move(0, 0, 3, 2, 3), solve(), solve()},
     {2, 3, true, false, true, true},
     {hint(0, kMoveLeft, 2)}},
    {"no bonus for a level solved perfectly before",
     PlayRecord::senior(2),
     {move(0, 0, 3, 2, 3), solve(true)},
     {2, 3, true, false, true, false},
     {hint(0, kMoveLeft, 2)}},
    {"no bonus after a hint, even after a reset",
     PlayRecord::senior(2),
     {kHint, kReset, move(0, 0, 3, 2, 3), solve()},
     {2, 3, true, false, true, false},
     {hint(0, kMoveLeft, 2)}},
    {"no bonus for a solve over the perfect moves",
     PlayRecord::senior(2),
     {move(1, 0, 0, 0, 1), move(0, 0, 3, 2, 3), solve()},
     {3, 3, false, true, true, false},
     {hint(1, kMoveDown, 1), hint(0, kMoveLeft, 2)}},
    {"no bonus in the classic pack", PlayRecord::classic(), {solve()}, {0, 0, true, false, true, false}, {}},
};

// Adding a case means adding a row to the table; the loop needs no change.
TEST(PlayRecord, PlaysByTheRulesOfItsPack) {
    for (const Case& c : kCases) {
        // Together with the trace in play(), a failure shows the row's name and the event. The
        // checks below run after the last event, so they show the name only.
        SCOPED_TRACE(c.name);
        const PlayRecord r = play(c.start, c.events);
        const Outcome& o = c.outcome;
        EXPECT_EQ(r.steps(), o.steps);
        EXPECT_EQ(r.moveLimit(), o.limit);
        EXPECT_EQ(r.isPerfect(), o.perfect);
        EXPECT_EQ(r.isOutOfMoves(), o.outOfMoves);
        EXPECT_EQ(r.isSolved(), o.solved);
        EXPECT_EQ(r.isPerfectBonus(), o.bonus);
        // Compares the whole list in order, so a wrong block, direction, distance or sequence
        // fails even when the number of entries is right.
        EXPECT_EQ(r.history(), c.history);
    }
}

}  // namespace
