#pragma once

#include <cstdint>
#include <string>

#include "game/model/GameState.h"
#include "game/model/HintAction.h"

// A layout reduced to what the searches need. Each piece is fixed on one line (its row when
// it slides horizontally, its column when it slides vertically) and has one free coordinate,
// its position along that line, 0 to 6 - length. A state of the board is then one 64-bit
// key holding 3 bits per piece (piece i at bits 3i..3i+2), and its occupancy is the OR of
// precomputed 36-bit cell masks (bit y * 6 + x).
//
// Piece 0 is the fish; piece i >= 1 is element i - 1 of the layout's blocks. The board is
// solved when the fish, in the exit row, is at position kGoalExitX.
class PackedBoard {
public:
    // The fish and up to 17 blocks: the most 2-cell pieces a 6 x 6 board holds.
    static constexpr int kMaxPieces = 18;

    // False (with a reason) for layouts that are not valid boards.
    bool build(const GameState& layout, uint64_t& startKey, std::string* why = nullptr);
    // The same for any layout of the four block kinds on the board without overlaps, also
    // one with more blocks than a level file can hold (the enumeration's whole population).
    bool buildAny(const GameState& layout, uint64_t& startKey, std::string* why = nullptr);

    int pieceCount() const { return count_; }
    int lastPosition(int piece) const { return last_[piece]; }
    uint64_t cells(int piece, int position) const { return mask_[piece][position]; }
    bool horizontal(int piece) const { return horizontal_[piece]; }
    bool fishInExitRow() const { return fishInExitRow_; }

    static int position(uint64_t key, int piece) { return static_cast<int>((key >> (3 * piece)) & 7); }
    static uint64_t withPosition(uint64_t key, int piece, int pos) {
        return (key & ~(uint64_t{7} << (3 * piece))) | (uint64_t(pos) << (3 * piece));
    }
    bool solved(uint64_t key) const { return fishInExitRow_ && position(key, 0) == kGoalExitX; }

    uint64_t occupancy(uint64_t key) const {
        uint64_t occ = 0;
        for (int i = 0; i < count_; ++i) occ |= mask_[i][position(key, i)];
        return occ;
    }

    // Calls f(next, piece, newPosition) for every state one move away from key: each piece
    // slid 1 or more cells either way along its line, up to the first occupied cell.
    template <class F>
    void forEachMove(uint64_t key, F&& f) const {
        forEachMove(key, occupancy(key), f);
    }
    // The same with the state's occupancy already known. A piece whose two neighbouring cells
    // along its line are both taken (or off the board) is skipped at once; busy boards have
    // few movable pieces. The others get their targets from one table lookup on the six cells
    // of their line.
    template <class F>
    void forEachMove(uint64_t key, uint64_t occ, F&& f) const {
        const uint64_t empty = ~occ;
        for (int i = 0; i < count_; ++i) {
            const int p = position(key, i);
            if (!(ends_[i][p] & empty)) continue;
            const uint64_t others = (occ & ~mask_[i][p]) >> lineShift_[i];
            const unsigned line =
                static_cast<unsigned>((((others & lineMask_[i]) * lineMul_[i]) >> lineOut_[i]) & 63);
            unsigned moves = (*reach_)[length_[i] - 2][p][line];
            const uint64_t base = key & ~(uint64_t{7} << (3 * i));
            do {
                const int q = __builtin_ctz(moves);
                moves &= moves - 1;
                f(base | (uint64_t(q) << (3 * i)), i, q);
            } while (moves);
        }
    }

    // The positions (bit q) a piece of `length` at `position` can slide to along a line whose
    // other occupied cells are the bits of `line`.
    static unsigned reach(int length, int position, unsigned line) {
        return reachTable()[length - 2][position][line];
    }

    // The layout of a state (same block order as the layout it was built from).
    GameState layout(uint64_t key) const;
    // The stored-solution byte of the step from `from` to `to`, which differ in one piece.
    HintAction moveBetween(uint64_t from, uint64_t to) const;

private:
    void fill(const GameState& layout, uint64_t& startKey);

    int count_ = 0;
    bool fishInExitRow_ = false;
    using ReachTable = uint8_t[2][8][64];
    static const ReachTable& reachTable();
    const ReachTable* reach_ = &reachTable();
    uint64_t ends_[kMaxPieces][8] = {};  // the cells just before and after the piece on its line
    uint64_t lineMask_[kMaxPieces] = {};
    uint64_t lineMul_[kMaxPieces] = {};
    uint8_t lineOut_[kMaxPieces] = {};
    bool horizontal_[kMaxPieces] = {};
    int8_t length_[kMaxPieces] = {};
    int8_t lineShift_[kMaxPieces] = {};
    kBlockType type_[kMaxPieces] = {};
    int8_t fixed_[kMaxPieces] = {};
    int8_t last_[kMaxPieces] = {};
    uint64_t mask_[kMaxPieces][8] = {};
};

// The 36-character text form of a layout: rows from the top row down, six cells each; 'A' is
// the fish, any other letter one block, '.' or 'o' an empty cell. Blocks are listed in the
// alphabetical order of their letters. With anyBlockCount, a board with more blocks than a
// level file holds (up to 17) is read too.
bool parseBoardText(const std::string& text, GameState& out, std::string* why = nullptr,
                    bool anyBlockCount = false);
std::string boardText(const GameState& layout);
