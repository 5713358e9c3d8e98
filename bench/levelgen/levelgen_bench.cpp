// Prints the level tool's figures:
//   levelgen_bench                 solve of the 51-move board, verify of the shipped packs
//   levelgen_bench --generate N    also one full generation on N threads (minutes)
// and always the speed of the enumeration's search on a fixed range of work units (the whole
// enumeration is `levelgen enumerate`; its figures are in the tool's README).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levelgen/Generator.h"
#include "tools/levelgen/PackVerifier.h"
#include "tools/levelgen/PackedBoard.h"
#include "tools/levelgen/PlacementSearch.h"
#include "tools/levelgen/Solver.h"

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int generateJobs = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--generate") == 0) generateJobs = std::atoi(argv[i + 1]);

    const char* kHardest = "GBBoLoGHIoLMGHIAAMCCCKoMooJKDDEEJFFo";
    GameState layout;
    parseBoardText(kHardest, layout);
    Solver solver;
    Solver::Result result;
    std::vector<double> times;
    for (int run = 0; run < 201; ++run) {
        const double t0 = nowMs();
        solver.solve(layout, result);
        times.push_back(nowMs() - t0);
    }
    const double ms = median(times);
    std::printf("solve %s: %zu moves, %u states explored, median %.3f ms of %zu runs (%.1f M states/s)\n",
                kHardest, result.moves.size(), result.explored, ms, times.size(),
                result.explored / ms / 1000.0);

    {
        std::ostringstream report;
        const double t0 = nowMs();
        const bool ok = PackVerifier::verifyDirectory(LUMO_ASSETS_SOURCE, 1, report);
        const double t1 = nowMs();
        std::ostringstream report8;
        PackVerifier::verifyDirectory(LUMO_ASSETS_SOURCE, 8, report8);
        const double t2 = nowMs();
        std::printf("verify both shipped packs: %.0f ms on 1 thread, %.0f ms on 8 threads (%s)\n", t1 - t0,
                    t2 - t1, ok ? "OK" : "FAULTS");
        std::fputs(report.str().c_str(), stdout);
    }

    {
        // Columns 2 and 4 hold blocks, column 0 takes each of its 8 choices: a mix of busy and
        // open boards.
        const uint32_t first = (3u << 12) | (2u << 6);
        PlacementSearch search;
        PlacementSearch::UnitReport report;
        uint64_t states = 0, clusters = 0, minimal = 0;
        const double t0 = nowMs();
        for (uint32_t u = first; u < first + 8; ++u) {
            search.run(u, report);
            states += report.states;
            clusters += report.clusters;
            minimal += report.minimal.size();
        }
        const double ms = nowMs() - t0;
        std::printf(
            "enumerate units %u..%u on 1 thread: %.0f ms, %llu clusters, %llu states (%.1f M states/s), "
            "%llu minimal puzzles\n",
            first, first + 7, ms, static_cast<unsigned long long>(clusters),
            static_cast<unsigned long long>(states), states / ms / 1000.0,
            static_cast<unsigned long long>(minimal));
    }

    if (generateJobs > 0) {
        Generator::Options options;
        options.jobs = generateJobs;
        Generator::Packs packs;
        std::string why;
        const double t0 = nowMs();
        const bool ok = Generator::generate(options, packs, &why);
        std::printf("generate (seed %llu, %d + %d levels) on %d threads: %.1f s%s\n",
                    static_cast<unsigned long long>(options.seed), options.classicCount, options.seniorCount,
                    generateJobs, (nowMs() - t0) / 1000.0, ok ? "" : (" FAILED: " + why).c_str());
    } else {
        std::printf("generate: run with --generate JOBS to time a full generation\n");
    }
    return 0;
}
