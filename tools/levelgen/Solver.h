#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/GameState.h"
#include "game/model/HintAction.h"
#include "tools/levelgen/PackedBoard.h"
#include "tools/levelgen/StateTable.h"

// Optimal solver and cluster analysis of boards, by breadth-first search over packed states
// (see PackedBoard). A move is one piece sliding any number of cells along its line; the
// fish's slide onto the exit column is the last move and counts like any other.
//
// A Solver keeps its search arrays and hash table between calls, so repeated searches do not
// allocate once warm. One Solver per thread.
class Solver {
public:
    struct Result {
        bool solvable = false;
        std::vector<HintAction> moves;  // stored-solution bytes: 15 = the fish, n = blocks[n]
        uint32_t explored = 0;          // distinct states reached before the solution was found
    };

    // Shortest solution of a layout. False (with a reason) only for invalid layouts; a board
    // without a solution gives true with result.solvable = false. A board whose fish is
    // already at the exit is solvable with no moves.
    bool solve(const GameState& layout, Result& result, std::string* why = nullptr);
    void solve(const PackedBoard& board, uint64_t start, Result& result);

    // The cluster of a layout: every state reachable from it, each one's distance to the
    // nearest solved state (moves are reversible, so one search backwards from all solved
    // states gives every distance), and the farthest state: the hardest puzzle of these
    // pieces in these lines.
    struct Cluster {
        uint32_t size = 0;
        bool truncated = false;  // larger than the limit; nothing else is set
        int maxDepth = -1;       // -1: no state of the cluster is solved
        uint64_t hardest = 0;    // among the farthest states, the one with the smallest canonical form
        uint32_t farthestCount = 0;
    };
    void analyze(const PackedBoard& board, uint64_t start, uint32_t limit, Cluster& cluster);

private:
    std::vector<uint64_t> keys_;
    std::vector<uint32_t> parent_;
    std::vector<uint64_t> occ_;
    std::vector<uint8_t> depth_;
    std::vector<uint32_t> order_;
    StateTable table_;
};

// The layout sorted into a canonical order (fish first, blocks by row, column, type): two
// layouts with the same pieces on the same cells have the same canonical form.
std::string canonicalForm(const GameState& layout);
