/*
 * Checks and plays moves on a layout by turning pieces into bit masks of the cells they cover, so
 * that an overlap is a single AND. applyMove() is the centre: it validates the layout, decodes the
 * move byte, walks the piece along its path and only then writes the result. isLegalMove() runs it
 * on a scratch state, and checkSolution() chains it move by move. No state is kept between calls.
 */
#include "game/model/BoardRules.h"

namespace BoardRules {

namespace {

bool fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// A block 3 wide fits at x = 3 (3 + 3 = 6) but not at x = 4.
bool onBoard(const Block& b) {
    return b.x >= 0 && b.y >= 0 && b.x + b.width() <= kBoardSize && b.y + b.height() <= kBoardSize;
}

// A 2x1 block at (2, 3) sets bits 20 and 21. The bounds test matters because a column past the
// edge would otherwise land in the next row's bits.
uint64_t cellsOf(const Block& b) {
    uint64_t m = 0;
    for (int dy = 0; dy < b.height(); ++dy) {
        for (int dx = 0; dx < b.width(); ++dx) {
            const int x = b.x + dx, y = b.y + dy;
            if (x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize)
                m |= uint64_t{1} << (y * kBoardSize + x);
        }
    }
    return m;
}

}  // namespace

uint64_t occupancy(const GameState& state) {
    uint64_t m = cellsOf(state.goalBlock());
    for (const Block& b : state.blocks) m |= cellsOf(b);
    return m;
}

bool isValidLayout(const GameState& state, std::string* why) {
    // Block numbers have four bits and 15 means the fish, which leaves 0 to 14 for the wooden
    // blocks.
    if (state.blocks.size() > 15) return fail(why, "more than 15 blocks");
    const Block goal = state.goalBlock();
    if (!onBoard(goal)) return fail(why, "the fish is off the board");
    uint64_t used = cellsOf(goal);
    for (size_t i = 0; i < state.blocks.size(); ++i) {
        const Block& b = state.blocks[i];
        // This also refuses kBlockGoal: the fish exists only as the goal position.
        if (b.type < kBlock1x2 || b.type > kBlock3x1)
            return fail(why, "block " + std::to_string(i) + " has a bad type");
        if (!onBoard(b)) return fail(why, "block " + std::to_string(i) + " is off the board");
        const uint64_t c = cellsOf(b);
        if (c & used) return fail(why, "block " + std::to_string(i) + " overlaps another piece");
        used |= c;
    }
    return true;
}

bool isSolved(const GameState& state) {
    return state.goalY == kExitRow && state.goalX == kGoalExitX;
}

bool isLegalMove(const GameState& state, HintAction move, std::string* why) {
    GameState scratch;
    return applyMove(state, move, scratch, why);
}

bool applyMove(const GameState& state, HintAction move, GameState& out, std::string* why) {
    std::string reason;
    if (!isValidLayout(state, &reason)) return fail(why, "broken layout: " + reason);
    if (isSolved(state)) return fail(why, "the fish has already left");

    const int number = hintBlock(move);
    const bool isGoal = number == kHintGoalBlock;
    if (!isGoal && number >= static_cast<int>(state.blocks.size())) {
        return fail(why, "no block " + std::to_string(number));
    }
    Block piece = isGoal ? state.goalBlock() : state.blocks[number];
    const kMoveDirection dir = hintDirection(move);
    const bool horizontalMove = dir == kMoveLeft || dir == kMoveRight;
    if (horizontalMove != piece.isHorizontal()) return fail(why, "the block does not move that way");

    int distance = hintDistance(move);
    const int dx = dir == kMoveLeft ? -1 : dir == kMoveRight ? 1 : 0;
    const int dy = dir == kMoveDown ? -1 : dir == kMoveUp ? 1 : 0;
    // The fish in the exit row may be pushed past the border: it stops at the exit.
    if (isGoal && dir == kMoveRight && piece.y == kExitRow && piece.x + distance > kGoalExitX &&
        piece.x < kGoalExitX) {
        distance = kGoalExitX - piece.x;
    }

    // The piece's own cells are taken out, or a long block moving one cell would collide with
    // itself.
    const uint64_t others = occupancy(state) & ~cellsOf(piece);
    // Every cell on the way is tested, not just the last, so a piece cannot jump over another.
    for (int step = 1; step <= distance; ++step) {
        Block next = piece;
        next.x = static_cast<int8_t>(piece.x + dx * step);
        next.y = static_cast<int8_t>(piece.y + dy * step);
        if (!onBoard(next)) return fail(why, "the move leaves the board");
        if (cellsOf(next) & others) return fail(why, "the way is blocked");
    }
    piece.x = static_cast<int8_t>(piece.x + dx * distance);
    piece.y = static_cast<int8_t>(piece.y + dy * distance);

    // Nothing is written before this point, which is why a refused move leaves `out` as it was.
    if (&out != &state) out = state;
    if (isGoal) {
        out.goalX = static_cast<uint8_t>(piece.x);
        out.goalY = static_cast<uint8_t>(piece.y);
    } else {
        out.blocks[number] = piece;
    }
    return true;
}

bool checkSolution(const GameState& start, const std::vector<HintAction>& moves, GameState* end,
                   std::string* why) {
    std::string reason;
    if (!isValidLayout(start, &reason)) return fail(why, "broken layout: " + reason);
    GameState s = start;
    for (size_t i = 0; i < moves.size(); ++i) {
        // Plays in place on the copy. A move listed after the fish has left fails here, since
        // applyMove() refuses a solved board.
        if (!applyMove(s, moves[i], s, &reason))
            return fail(why, "move " + std::to_string(i) + ": " + reason);
    }
    // Set once all moves were legal, even if the fish is not at the exit.
    if (end) *end = s;
    if (!isSolved(s)) return fail(why, "the fish has not reached the exit");
    return true;
}

}  // namespace BoardRules
