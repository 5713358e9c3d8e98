// levelgen: the optimal solver, generator and verifier of the level packs.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

#include "game/model/LevelCodec.h"
#include "tools/levelgen/Enumeration.h"
#include "tools/levelgen/EnumerationFile.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/LevelgenOptions.h"
#include "tools/levelgen/PackVerifier.h"
#include "tools/levelgen/PackedBoard.h"
#include "tools/levelgen/Solver.h"

namespace {

// Renders one stored-solution byte for people. The goal block prints as A and block n as the
// letter n places after B, so block 0 is B and block 2 is D. The order of kDir has to match the
// values hintDirection() returns, since they index it directly.
std::string describeMove(HintAction a) {
    static const char* const kDir[] = {"left", "right", "up", "down"};
    const int block = hintBlock(a);
    char buf[64];
    if (block == kHintGoalBlock)
        std::snprintf(buf, sizeof buf, "A %s %d", kDir[hintDirection(a)], hintDistance(a));
    else
        std::snprintf(buf, sizeof buf, "%c %s %d", 'B' + block, kDir[hintDirection(a)], hintDistance(a));
    return buf;
}

// The result is the process exit code: 2 when the text does not parse as a board, 1 when the board
// has no solution, 0 when it has one. A fish already at the exit counts as solved and prints 0
// moves with no list below it.
int cmdSolve(const std::string& text) {
    GameState layout;
    std::string why;
    if (!parseBoardText(text, layout, &why)) {
        std::fprintf(stderr, "levelgen solve: %s\n", why.c_str());
        return 2;
    }
    Solver solver;
    Solver::Result result;
    // The clock starts after parsing and stops before printing, so the reported time is the search
    // alone.
    const auto t0 = std::chrono::steady_clock::now();
    solver.solve(layout, result);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("board  %s\n", boardText(layout).c_str());
    if (!result.solvable) {
        std::printf("no solution (%u states explored, %.3f ms)\n", result.explored, ms);
        return 1;
    }
    std::printf("%zu moves, %u states explored, %.3f ms\n", result.moves.size(), result.explored, ms);
    // Moves are numbered from 1. The hex column shows the raw byte next to its readable form, so a
    // line can be compared with stored hint data.
    for (size_t i = 0; i < result.moves.size(); ++i)
        std::printf("%3zu  0x%02X  %s\n", i + 1, result.moves[i], describeMove(result.moves[i]).c_str());
    return 0;
}

// Levels come from one of two sources: a finished enumeration when `population` names a file, or
// else a fresh search by Generator::generate(). Both fill the same `packs`, so everything from the
// timing onwards is shared. Returns 0 on success and 1 on any failure.
int cmdGenerate(const Generator::Options& options, const std::string& out, const std::string& population) {
    const bool tty = isatty(STDERR_FILENO);
    std::mutex barLock;
    // Draws only on a terminal, so redirected output gets no carriage returns. The total == 0 test
    // also guards the division below.
    auto progress = [&](size_t done, size_t total) {
        if (!tty || total == 0) return;
        // Keeps one redraw whole when the callback is entered from several threads at once.
        std::lock_guard<std::mutex> g(barLock);
        const int width = 40;
        // Integer division rounds down: 3 of 8 gives 40 * 3 / 8 = 15 marks and 25 dots. The bar is
        // full only when done equals total, which is also when the line is ended.
        const int filled = static_cast<int>(width * done / total);
        std::fprintf(stderr, "\r[%s%s] %zu/%zu climbs", std::string(filled, '#').c_str(),
                     std::string(width - filled, '.').c_str(), done, total);
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    };
    const auto t0 = std::chrono::steady_clock::now();
    Generator::Packs packs;
    std::string why;
    if (!population.empty()) {
        // The packs drawn from a finished enumeration.
        std::vector<PlacementSearch::UnitReport> units;
        if (!EnumerationFile::read(population, units, why)) {
            std::fprintf(stderr, "levelgen generate: %s: %s\n", population.c_str(), why.c_str());
            return 1;
        }
        Enumeration::Summary summary;
        // Has to come before Enumeration::puzzles() below, which is handed `units` by move; the
        // vector must not be read after that.
        Enumeration::summarize(units, summary);
        // A partial enumeration is refused: all 8^6 = 262144 units have to be present before packs
        // are drawn from it.
        if (summary.unitsDone < PlacementSearch::kUnits) {
            std::fprintf(stderr, "levelgen generate: %s: the enumeration is not finished (%zu of %u units)\n",
                         population.c_str(), summary.unitsDone, PlacementSearch::kUnits);
            return 1;
        }
        std::vector<std::pair<GameState, int>> puzzles;
        // Keeps a puzzle only when both pack bits are set, hence the comparison with the whole
        // mask instead of a test for nonzero. The mask is 2 | 8 = 10: traits 11 gives 11 & 10 = 10
        // and stays, traits 3 gives 2 and is dropped.
        for (PlacementSearch::Puzzle& p : Enumeration::puzzles(std::move(units)))
            if ((p.traits & PlacementSearch::kPackTraits) == PlacementSearch::kPackTraits)
                puzzles.emplace_back(std::move(p.layout), p.length);
        if (!Generator::drawFromPopulation(puzzles, options, Generator::Draw(), packs, &why)) {
            std::fprintf(stderr, "levelgen generate: %s\n", why.c_str());
            return 1;
        }
    } else if (!Generator::generate(options, packs, &why, progress)) {
        std::fprintf(stderr, "levelgen generate: %s\n", why.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // Appends layout and solution in step, so entry i of a level file and entry i of its hint file
    // belong to the same level.
    auto split = [](const std::vector<Generator::Level>& levels, std::vector<GameState>& layouts,
                    std::vector<std::vector<HintAction>>& hints) {
        for (const auto& l : levels) {
            layouts.push_back(l.layout);
            hints.push_back(l.solution);
        }
    };
    std::vector<GameState> classic, senior;
    std::vector<std::vector<HintAction>> classicHints, seniorHints;
    split(packs.classic, classic, classicHints);
    split(packs.senior, senior, seniorHints);
    struct File {
        const char* name;
        std::string bytes;
        bool ok;
    };
    // The order matters: the encoding calls below address these entries by index, levels before
    // hints and classic before senior.
    File files[4] = {{"levels.dat", "", false},
                     {"hints.dat", "", false},
                     {"senior.dat", "", false},
                     {"shints.dat", "", false}};
    files[0].ok = encodeLevelFile(classic, files[0].bytes);
    files[1].ok = encodeHintFile(classicHints, files[1].bytes);
    files[2].ok = encodeLevelFile(senior, files[2].bytes);
    files[3].ok = encodeHintFile(seniorHints, files[3].bytes);
    // A pack that failed to encode is reported under its file name just like a failed write, and
    // the first failure ends the command.
    for (File& f : files) {
        const std::string path = out + "/" + f.name;
        if (!f.ok || !writeWholeFile(path, f.bytes)) {
            std::fprintf(stderr, "levelgen generate: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // The two lengths printed are those of the first and the last level in pack order; an empty
    // pack shows 0 for both, since front() and back() need an element.
    auto summary = [](const char* name, const std::vector<Generator::Level>& levels) {
        std::vector<size_t> lengths;
        for (const auto& l : levels) lengths.push_back(l.solution.size());
        std::printf("%-8s %4zu levels, lengths %zu .. %zu\n", name, levels.size(),
                    lengths.empty() ? 0 : lengths.front(), lengths.empty() ? 0 : lengths.back());
    };
    summary("classic", packs.classic);
    summary("senior", packs.senior);
    std::printf("%zu clusters searched, %zu candidates, hardest found %d moves; %.1f s on %d threads\n",
                packs.clustersSearched, packs.candidates, packs.hardestFound, seconds, options.jobs);
    std::printf("distinct puzzles by length:");
    // The index into lengthCounts is the solution length itself; lengths without puzzles are left
    // out.
    for (size_t l = 0; l < packs.lengthCounts.size(); ++l)
        if (packs.lengthCounts[l] > 0) std::printf(" %zu:%d", l, packs.lengthCounts[l]);
    std::printf("\n");
    if (!packs.senior.empty())
        std::printf("last senior level: %s\n", boardText(packs.senior.back().layout).c_str());
    return 0;
}

// A bar redrawn in place on a terminal; elsewhere (a log file) one line per whole percent.
class ProgressBar {
public:
    // Keeps the pointer, not a copy, so the text must outlive the bar; a string literal does.
    explicit ProgressBar(const char* what) : what_(what), tty_(isatty(STDERR_FILENO)) {}
    // Changes lastPercent_ without locking, so callers on several threads must serialize their
    // calls, as cmdEnumerate() does.
    void show(size_t done, size_t total) {
        if (total == 0) return;
        // Rounds down, so 100 appears only when done reaches total. With 1000 units, done = 10 to
        // 19 all give 1, which makes a single line in a log.
        const int percent = static_cast<int>(100 * done / total);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
        if (tty_) {
            const int width = 40;
            const int filled = static_cast<int>(width * done / total);
            std::fprintf(stderr, "\r[%s%s] %zu/%zu %s %3d%% %.0f s", std::string(filled, '#').c_str(),
                         std::string(width - filled, '.').c_str(), done, total, what_, percent, seconds);
            if (done == total) std::fprintf(stderr, "\n");
            std::fflush(stderr);
        } else if (percent != lastPercent_) {
            std::fprintf(stderr, "%d%% (%zu/%zu %s, %.0f s)\n", percent, done, total, what_, seconds);
            std::fflush(stderr);
        }
        lastPercent_ = percent;
    }

private:
    const char* what_;
    bool tty_;
    // No real percentage is -1, so the first call prints its line in a log even at 0%.
    int lastPercent_ = -1;
    // Elapsed time counts from construction, so the bar should be created right before the work
    // starts.
    std::chrono::steady_clock::time_point t0_ = std::chrono::steady_clock::now();
};

// Prints the totals, then a table by solution length, then the minimal puzzles counted per trait.
// The casts to unsigned long long match %llu whatever type uint64_t is on the platform.
void printSummary(const Enumeration::Summary& s) {
    std::printf("%zu units, %llu placement classes, %llu clusters with a solved state, %llu states\n",
                s.unitsDone, static_cast<unsigned long long>(s.classes),
                static_cast<unsigned long long>(s.clusters), static_cast<unsigned long long>(s.states));
    uint64_t minimal = 0, lone = 0, long40 = 0, lone40 = 0;
    std::printf("length  clusters  minimal  minimal-without-exit-row-blocks\n");
    // One index runs through three vectors, so clustersByLength and minimalByLengthLoneFishRow
    // must be at least as long as minimalByLength.
    for (size_t l = 0; l < s.minimalByLength.size(); ++l) {
        if (!s.clustersByLength[l] && !s.minimalByLength[l]) continue;
        std::printf("%6zu %9llu %8llu %8llu\n", l, static_cast<unsigned long long>(s.clustersByLength[l]),
                    static_cast<unsigned long long>(s.minimalByLength[l]),
                    static_cast<unsigned long long>(s.minimalByLengthLoneFishRow[l]));
        minimal += s.minimalByLength[l];
        lone += s.minimalByLengthLoneFishRow[l];
        // The comma joins both additions into one statement, so the condition governs the two of
        // them.
        if (l >= 40) long40 += s.minimalByLength[l], lone40 += s.minimalByLengthLoneFishRow[l];
    }
    std::printf(
        "minimal puzzles: %llu (%llu of 40 moves or more), longest %d; without exit-row blocks: %llu "
        "(%llu)\n",
        static_cast<unsigned long long>(minimal), static_cast<unsigned long long>(long40), s.longest,
        static_cast<unsigned long long>(lone), static_cast<unsigned long long>(lone40));

    // The same population under stricter readings of "every block matters".
    static const char* const kTraitNames[Enumeration::Summary::kTraits] = {
        "every block moves in some optimal solution",
        "every farthest state of the cluster minimal",
        "every farthest state: every block moves in some optimal solution",
        "no block that stays put in the whole cluster",
        "one farthest state",
    };
    std::printf("minimal puzzles that also have a trait: total, 40 moves or more, by length\n");
    // The index t picks both the name and the counts, so kTraitNames has to keep the order of
    // minimalByTrait; the names follow the Trait bits from lowest to highest.
    for (int t = 0; t < Enumeration::Summary::kTraits; ++t) {
        const std::vector<uint64_t>& byLength = s.minimalByTrait[static_cast<size_t>(t)];
        uint64_t all = 0, long40 = 0;
        std::string lengths;
        for (size_t l = 0; l < byLength.size(); ++l) {
            all += byLength[l];
            if (l >= 40) long40 += byLength[l];
            // Each entry brings its own leading space. Three puzzles of length 12 and one of
            // length 40 give " 12:3 40:1", with a total of 4 and 1 in the parentheses.
            if (byLength[l]) lengths += " " + std::to_string(l) + ":" + std::to_string(byLength[l]);
        }
        std::printf("  %s: %llu (%llu)\n   %s\n", kTraitNames[t], static_cast<unsigned long long>(all),
                    static_cast<unsigned long long>(long40), lengths.c_str());
    }
}

int cmdEnumerate(const Enumeration::Options& options) {
    ProgressBar bar("units");
    std::mutex barLock;
    const auto t0 = std::chrono::steady_clock::now();
    Enumeration::Summary summary;
    std::string why;
    if (!Enumeration::run(options, summary, why, [&](size_t done, size_t total) {
            // The bar has no lock of its own; this one protects its last percentage and keeps its
            // output lines whole.
            std::lock_guard<std::mutex> g(barLock);
            bar.show(done, total);
        })) {
        std::fprintf(stderr, "levelgen enumerate: %s\n", why.c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    printSummary(summary);
    std::printf("%.1f s on %d threads (this run)\n", seconds, options.jobs);
    return 0;
}

}  // namespace

// Exit codes: 2 when the options do not parse, otherwise whatever the chosen command returns.
// Usage goes to stderr after an error but to stdout when asked for, so requested help can be
// piped.
int main(int argc, char** argv) {
    LevelgenOptions options;
    std::string error;
    if (!options.parse(std::vector<std::string>(argv, argv + argc), error)) {
        std::fprintf(stderr, "levelgen: %s\n%s", error.c_str(), LevelgenOptions::usage().c_str());
        return 2;
    }
    switch (options.command) {
        case LevelgenOptions::Command::Help:
            std::fputs(LevelgenOptions::usage().c_str(), stdout);
            return 0;
        case LevelgenOptions::Command::Solve:
            return cmdSolve(options.board);
        case LevelgenOptions::Command::Verify:
            // Turns the verifier's true into exit code 0 and false into 1. The thread count is the
            // one held in the generator options.
            return PackVerifier::verifyDirectory(options.dir, options.generator.jobs, std::cout) ? 0 : 1;
        case LevelgenOptions::Command::Enumerate:
            return cmdEnumerate(options.enumeration);
        case LevelgenOptions::Command::Generate:
            return cmdGenerate(options.generator, options.out, options.population);
    }
    // Reached only if the command matches none of the cases, since each of them returns.
    return 2;
}
