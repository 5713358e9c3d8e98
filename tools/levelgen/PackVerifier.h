#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "game/model/GameState.h"
#include "game/model/HintAction.h"

// Checks level packs against the rules: every layout valid and not already solved, one
// solution record per level, every stored solution legal, ending with the fish at the exit,
// and as short as the optimal solver's; no layout twice in a pack or in both packs.
class PackVerifier {
public:
    struct Pack {
        std::string name;
        std::vector<GameState> levels;
        std::vector<std::vector<HintAction>> hints;
    };
    struct Stats {
        size_t count = 0;
        int minLength = 0, medianLength = 0, maxLength = 0;
        double seconds = 0;
    };

    // Verifies the packs with `jobs` threads; appends one line per fault to `faults`.
    static void verify(const std::vector<Pack>& packs, int jobs, std::vector<std::string>& faults,
                       std::vector<Stats>& stats);

    // Reads levels.dat/hints.dat and senior.dat/shints.dat from `dir`, verifies them and
    // prints statistics and faults to `out`. True when there is no fault.
    static bool verifyDirectory(const std::string& dir, int jobs, std::ostream& out);
};

// Whole-file helpers of the tool.
bool readWholeFile(const std::string& path, std::string& bytes);
bool writeWholeFile(const std::string& path, const std::string& bytes);
