#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/levelgen/PlacementSearch.h"

// `levelgen enumerate`: every placement class of the 6 x 6 board without walls, searched on
// worker threads (one PlacementSearch each) unit by unit, each finished unit appended to the
// resumable output file (EnumerationFile). The population it finds is the same whatever the
// number of threads and however often the run was stopped and resumed: the summary and the
// puzzle list are read back in unit order.
class Enumeration {
public:
    struct Options {
        int jobs = 15;
        std::string out = "enumeration.txt";
        // Only the units first .. first + units - 1 (tests, trials); by default all.
        uint32_t first = 0;
        uint32_t units = PlacementSearch::kUnits;
    };
    struct Summary {
        size_t unitsDone = 0;
        uint64_t classes = 0, clusters = 0, states = 0;
        std::vector<uint64_t> clustersByLength = std::vector<uint64_t>(PlacementSearch::kMaxLength + 1, 0);
        std::vector<uint64_t> minimalByLength = std::vector<uint64_t>(PlacementSearch::kMaxLength + 1, 0);
        // The same count without the puzzles that have a block left of the fish in the exit row.
        std::vector<uint64_t> minimalByLengthLoneFishRow =
            std::vector<uint64_t>(PlacementSearch::kMaxLength + 1, 0);
        // The minimal puzzles that also have each trait (PlacementSearch::Trait, bit t), by length.
        static constexpr int kTraits = 5;
        std::vector<std::vector<uint64_t>> minimalByTrait = std::vector<std::vector<uint64_t>>(
            kTraits, std::vector<uint64_t>(PlacementSearch::kMaxLength + 1, 0));
        int longest = 0;
    };

    // Runs (or continues) the enumeration into options.out. progress(done, total) is called
    // from the workers, serialised, after each unit. False with a reason when the file cannot
    // be used.
    static bool run(const Options& options, Summary& summary, std::string& why,
                    const std::function<void(size_t, size_t)>& progress = {});

    static void summarize(const std::vector<PlacementSearch::UnitReport>& units, Summary& summary);
    // Adds one unit's figures to a summary.
    static void add(const PlacementSearch::UnitReport& unit, Summary& summary);
    // Every minimal puzzle of the reports, in unit order.
    static std::vector<PlacementSearch::Puzzle> puzzles(std::vector<PlacementSearch::UnitReport> units);
    // Whether a layout holds a horizontal block in the exit row (necessarily left of the fish).
    static bool hasExitRowBlock(const GameState& layout);
};
