#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/model/GameState.h"
#include "game/model/HintAction.h"

// Builds the two level packs from a seed and proves every level with the optimal solver.
//
// Search: many independent climbs, each with its own random stream drawn from (seed, climb
// number). A climb starts from a random busy layout (the fish in the exit row, wooden blocks
// of the four kinds) and repeatedly mutates the piece set (add, remove or move a block, move
// the fish); each candidate's whole cluster is searched and its farthest state from every
// solved state is that piece set's hardest puzzle. A mutation is kept when the cluster's
// depth does not drop. Every cluster seen goes into the pool of candidates; hard ones are
// trimmed of blocks that do not matter and analysed again. The climbs are fixed in number and
// length, and their results are merged in climb order, so the packs depend on the seed only,
// not on the number of threads.
//
// Selection: each pack follows a rising curve of solution lengths; inside a length, levels
// are ordered by how many states the solver has to explore. The classic pack starts with a
// fixed tutorial level and then rises from short puzzles on busy boards; the senior pack takes
// the hardest puzzles found, ending with the hardest. No layout is used twice.
class Generator {
public:
    struct Options {
        uint64_t seed = 1;
        int classicCount = 560;
        int seniorCount = 280;
        int jobs = 8;
        int climbs = 0;                  // 0: the default for the pack sizes
        int climbSteps = 0;              // 0: the default
        uint32_t clusterLimit = 150000;  // clusters with more states are skipped (open boards)
    };
    struct Level {
        GameState layout;
        std::vector<HintAction> solution;
        uint32_t explored = 0;  // states the solver explored: the tie-break of difficulty
    };
    struct Packs {
        std::vector<Level> classic;
        std::vector<Level> senior;
        int hardestFound = 0;
        size_t clustersSearched = 0;
        size_t candidates = 0;
        std::vector<int> lengthCounts;  // distinct puzzles found, by solution length
    };

    // progress(done, total) is called from worker threads, serialised.
    static bool generate(const Options& options, Packs& packs, std::string* why,
                         const std::function<void(size_t, size_t)>& progress = {});

    // Draws both packs from a population of puzzles (the minimal puzzles of `levelgen
    // enumerate`, each with its optimal length) instead of climbing. The senior pack holds
    // every puzzle of seniorFrom moves or more (the longest last) and fills the rest of its
    // levels from just above classicTo; the classic pack starts with the tutorial level and
    // rises from 3 to classicTo moves. Inside a length the puzzles whose solve explores the most
    // states come first; no random numbers are used, so the same population gives the same
    // packs. Puzzles with more blocks than a level file holds are left out.
    struct Draw {
        int classicTo = 30;
        int seniorFrom = 40;
    };
    static bool drawFromPopulation(const std::vector<std::pair<GameState, int>>& population,
                                   const Options& options, const Draw& draw, Packs& packs, std::string* why);

    // The tutorial level and its stored solution: its first move slides a wooden block along
    // the arrow, its second shows that a block moves only along its own axis (a vertical
    // block going down), its last takes the fish out.
    static Level tutorialLevel();
};
