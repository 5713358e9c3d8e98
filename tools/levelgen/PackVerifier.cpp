/*
 * Checks finished level packs by solving each level afresh and comparing the result with the
 * stored solution. verifyDirectory() reads and decodes the four files, hands both packs to
 * verify(), then prints the statistics and the faults. Problems are collected as lines in one
 * vector instead of stopping the run, and the directory passes only if that vector ends up empty.
 * The two helpers at the top move whole files as byte strings.
 */
#include "tools/levelgen/PackVerifier.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "game/model/BoardRules.h"
#include "game/model/LevelCodec.h"
#include "tools/levelgen/Solver.h"

// Binary mode keeps the bytes as they are on disk. If the file cannot be opened, bytes is left
// untouched; an empty file gives an empty string and true.
bool readWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes = ss.str();
    return true;
}

// Writes to a temporary name beside the target and renames it at the end, so a failed open or
// write returns before the existing file is touched.
bool writeWholeFile(const std::string& path, const std::string& bytes) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    // The inner scope has closed the stream by now, so its buffered bytes are handed over before
    // the file gets its final name.
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// New faults are appended, so lines the caller already put in stay; stats is replaced, with one
// entry per pack in the same order.
void PackVerifier::verify(const std::vector<Pack>& packs, int jobs, std::vector<std::string>& faults,
                          std::vector<Stats>& stats) {
    std::mutex lock;
    auto fault = [&](const std::string& line) {
        std::lock_guard<std::mutex> g(lock);
        faults.push_back(line);
    };
    // Lives outside the pack loop, so a layout repeated in the other pack is found too.
    std::map<std::string, std::string> seen;  // canonical form -> where
    stats.assign(packs.size(), Stats());
    for (size_t p = 0; p < packs.size(); ++p) {
        const Pack& pack = packs[p];
        const auto t0 = std::chrono::steady_clock::now();
        if (pack.hints.size() != pack.levels.size()) {
            fault(pack.name + ": " + std::to_string(pack.levels.size()) + " levels but " +
                  std::to_string(pack.hints.size()) + " solutions");
        }
        for (size_t i = 0; i < pack.levels.size(); ++i) {
            const std::string where = pack.name + " level " + std::to_string(i);
            // emplace keeps the first entry, so a third copy is also reported against the first.
            // This runs before the workers start, and the map needs no lock.
            auto [it, fresh] = seen.emplace(canonicalForm(pack.levels[i]), where);
            if (!fresh) fault(where + ": the same layout as " + it->second);
        }
        // Hands each index to one worker. With 3 levels and 2 threads, 0, 1 and 2 are taken, then
        // 3 and 4 fail the bound and end the loops.
        std::atomic<size_t> next{0};
        auto work = [&]() {
            Solver solver;
            for (size_t i = next++; i < pack.levels.size(); i = next++) {
                const std::string where = pack.name + " level " + std::to_string(i);
                const GameState& level = pack.levels[i];
                std::string why;
                Solver::Result best;
                if (!solver.solve(level, best, &why)) {
                    fault(where + ": invalid layout: " + why);
                    continue;
                }
                if (BoardRules::isSolved(level)) fault(where + ": already solved at the start");
                if (!best.solvable) fault(where + ": has no solution");
                // A level without a stored solution is still solved above; the gap itself was
                // reported by the size comparison.
                if (i >= pack.hints.size()) continue;
                const std::vector<HintAction>& stored = pack.hints[i];
                if (!BoardRules::checkSolution(level, stored, nullptr, &why)) {
                    fault(where + ": stored solution is wrong: " + why);
                } else if (best.solvable && stored.size() != best.moves.size()) {
                    // Reached only by a stored solution that passed checkSolution(): 12 legal
                    // moves are still a fault when the solver needs 11.
                    fault(where + ": stored solution has " + std::to_string(stored.size()) +
                          " moves, the shortest has " + std::to_string(best.moves.size()));
                }
            }
        };
        std::vector<std::thread> threads;
        // Counts from 1 because the calling thread works too: 8 jobs start 7 threads, and 0 or 1
        // start none.
        for (int j = 1; j < std::max(1, jobs); ++j) threads.emplace_back(work);
        work();
        // Every worker must finish before this iteration ends, since work refers to its local
        // variables.
        for (auto& t : threads) t.join();

        std::vector<int> lengths;
        for (const auto& h : pack.hints) lengths.push_back(static_cast<int>(h.size()));
        std::sort(lengths.begin(), lengths.end());
        Stats& s = stats[p];
        s.count = pack.levels.size();
        if (!lengths.empty()) {
            s.minLength = lengths.front();
            s.maxLength = lengths.back();
            // For an even count this is the upper of the two middle values: 3, 5, 8, 9 gives index
            // 2, so 8. Without hints the Stats defaults remain.
            s.medianLength = lengths[lengths.size() / 2];
        }
        s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Workers report in varying order; sorting makes the list the same for any number of jobs. The
    // order is textual, so "level 10" comes before "level 2".
    std::sort(faults.begin(), faults.end());
}

bool PackVerifier::verifyDirectory(const std::string& dir, int jobs, std::ostream& out) {
    struct Files {
        const char* name;
        const char* levels;
        const char* hints;
    };
    const Files files[] = {{"classic", "levels.dat", "hints.dat"}, {"senior", "senior.dat", "shints.dat"}};
    std::vector<Pack> packs;
    std::vector<std::string> faults;
    for (const Files& f : files) {
        Pack pack;
        pack.name = f.name;
        std::string bytes;
        if (!readWholeFile(dir + "/" + f.levels, bytes))
            faults.push_back(std::string("cannot read ") + f.levels);
        pack.levels = decodeLevelFile(bytes);
        // If recordCount() gives 560 but 559 levels decode, that is noted here and the 559 are
        // still verified.
        if (recordCount(bytes) != static_cast<int>(pack.levels.size()))
            faults.push_back(std::string(f.levels) +
                             ": the header promises more records than the file holds");
        if (!readWholeFile(dir + "/" + f.hints, bytes))
            faults.push_back(std::string("cannot read ") + f.hints);
        pack.hints = decodeHintFile(bytes);
        if (recordCount(bytes) != static_cast<int>(pack.hints.size()))
            faults.push_back(std::string(f.hints) + ": the header promises more records than the file holds");
        // An empty pack needs its own fault, as the loops in verify() would have nothing to
        // complain about.
        if (pack.levels.empty()) faults.push_back(std::string(f.levels) + ": no levels");
        packs.push_back(std::move(pack));
    }
    std::vector<Stats> stats;
    // Adds to the faults gathered while reading, so the final count and the return value cover
    // both stages.
    verify(packs, jobs, faults, stats);
    for (size_t p = 0; p < packs.size(); ++p) {
        const Stats& s = stats[p];
        char line[200];
        std::snprintf(line, sizeof line,
                      "%-8s %4zu levels, solution length min %d, median %d, max %d (%.2f s)\n",
                      packs[p].name.c_str(), s.count, s.minLength, s.medianLength, s.maxLength, s.seconds);
        out << line;
    }
    for (const std::string& f : faults) out << "FAULT " << f << "\n";
    out << (faults.empty() ? "verify: OK\n" : "verify: " + std::to_string(faults.size()) + " fault(s)\n");
    return faults.empty();
}
