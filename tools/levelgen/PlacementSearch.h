#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/GameState.h"
#include "tools/levelgen/PackedBoard.h"
#include "tools/levelgen/StateTable.h"

// One worker of the exhaustive enumeration of 6 x 6 boards without walls: every placement
// class of the fish (in the exit row) and of wooden blocks of the four kinds.
//
// A placement class fixes, for every row, the lengths of its horizontal blocks from left to
// right and, for every column, the lengths of its vertical blocks from the bottom up: blocks
// never pass one another on their line, so every state reachable from a board lies in its
// class. The exit row holds the fish and, left of it, at most two more horizontal blocks (a
// block right of the fish would shut the exit for good). The classes are split into work
// units by the columns' block lengths (8 choices per column, 8^6 units).
//
// Only clusters (connected parts of the move graph, moves counted both ways, the fish's slide
// out of and back into the exit column included) that hold a solved state are puzzles, so a
// unit walks the solved states of each of its classes; the first one of a cluster not seen yet
// opens a search of the whole cluster, which marks every solved state in it as seen. A second
// search, backwards from all the cluster's solved states at once, gives every state's distance
// to the exit; the farthest state (smallest packed key among equals) is the cluster's puzzle.
// It is minimal when every block matters: taking any one block off makes the optimal solution
// shorter.
//
// Owns its search tables, reused from unit to unit. Not thread-safe: one per thread.
class PlacementSearch {
public:
    static constexpr uint32_t kUnits = 8 * 8 * 8 * 8 * 8 * 8;
    static constexpr int kMaxLength = 64;

    // What else holds of a minimal puzzle: stricter readings of "every block matters", kept
    // so that the population can be counted (and drawn) under each of them.
    enum Trait : uint8_t {
        kEveryBlockMoves = 1,       // every block moves in some optimal solution
        kEveryFarthestMinimal = 2,  // every farthest state of the cluster is minimal
        kEveryFarthestMoves = 4,    // ... and in each of them every block moves in some optimal solution
        kNoStillBlock = 8,          // no block stays where it is in every state of the cluster
        kOneFarthest = 16,          // the cluster has one farthest state
        kAllTraits = 31,
        // The puzzles the packs are drawn from: minimal however the farthest state is chosen,
        // and without a block that is in effect a wall.
        kPackTraits = kEveryFarthestMinimal | kNoStillBlock,
    };
    struct Puzzle {
        GameState layout;  // the hardest state of its cluster (may hold more than 15 blocks)
        int length = 0;    // its optimal solution, the exit move included
        uint32_t clusterSize = 0;
        uint8_t traits = 0;  // Trait bits
    };
    struct UnitReport {
        uint32_t unit = 0;
        uint64_t classes = 0;   // placement classes with a solved state
        uint64_t clusters = 0;  // clusters with a solved state
        uint64_t states = 0;    // states of those clusters
        std::vector<uint64_t> clustersByLength = std::vector<uint64_t>(kMaxLength + 1, 0);
        std::vector<Puzzle> minimal;  // in the order found (deterministic)
    };

    // With exitRowBlocks false, the exit row holds the fish alone.
    explicit PlacementSearch(bool exitRowBlocks = true);

    // Searches every class of one work unit.
    void run(uint32_t unit, UnitReport& report);

    // The cluster of a layout (any state of it): its size, its puzzle and whether that is
    // minimal. False when the layout is not a board or its cluster has no solved state.
    struct Cluster {
        uint32_t size = 0;
        int length = 0;
        GameState hardest;
        bool minimal = false;
        uint8_t traits = 0;  // of a minimal puzzle
    };
    bool analyze(const GameState& layout, Cluster& cluster);

    // Whether every block of `layout` matters (each one taken off makes the optimal solution
    // shorter); `length` gets the layout's own optimal solution. False for a layout that is
    // not a board or cannot be solved.
    bool isMinimal(const GameState& layout, int* length = nullptr);

private:
    void rows(int row, const std::vector<uint32_t>& verticals, int* rowSeq, UnitReport& report);
    void runClass(const std::vector<uint32_t>& verticals, const int* rowSeq, UnitReport& report);
    // Searches the cluster of `start`: every state, then every distance to the nearest solved
    // state. Marks the cluster's solved states in seenSolved_. False when none is solved. The
    // cluster stays in the tables until forgetCluster().
    bool searchCluster(const PackedBoard& board, uint64_t start);
    void forgetCluster();
    // Whether every block of the cluster's state `index` matters; `moves` gets whether every
    // block moves in some optimal solution from it. `moved` is movingBlocks() of it when known.
    bool minimalInCluster(const PackedBoard& board, uint32_t index, bool* moves = nullptr,
                          const uint32_t* moved = nullptr);
    // The blocks (bit per piece) that move in some optimal solution from state `index`.
    uint32_t movingBlocks(const PackedBoard& board, uint32_t index);
    // The Trait bits of the cluster's puzzle, found minimal, that moves in some optimal
    // solution or not as `moves` says.
    uint8_t traitsOf(const PackedBoard& board, bool moves);
    // Whether `layout` can be solved in at most `limit` moves.
    bool solvesWithin(const GameState& layout, int limit);

    bool exitRowBlocks_;
    // The current unit: its vertical placements.
    int colSeq_[6] = {};
    std::vector<uint64_t> vertCells_;  // cells of the vertical blocks, one entry per placement
    std::vector<uint64_t> vertKey_;    // their positions, column blocks numbered from 0
    std::vector<std::vector<uint32_t>> levelLists_;
    // The cluster being searched.
    std::vector<uint64_t> keys_;
    std::vector<uint64_t> occ_;
    std::vector<uint8_t> depth_;
    std::vector<uint32_t> order_;
    std::vector<uint32_t> solved_;
    std::vector<uint32_t> mark_;  // a state is marked in the current walk when it holds markStamp_
    uint32_t markStamp_ = 0;
    std::vector<uint32_t> stack_;
    StateTable table_;
    StateTable seenSolved_;
    std::vector<uint64_t> seenList_;
    uint32_t hardestIndex_ = 0;
    uint32_t movedAnywhere_ = 0;  // the pieces that move somewhere in the cluster
    // The bounded solves of the minimality check.
    std::vector<uint64_t> solveKeys_;
    StateTable solveTable_;
    int maxDepth_ = 0;
};
