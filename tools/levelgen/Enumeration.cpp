/*
 * Searches a range of work units in parallel and turns their reports into totals and a puzzle
 * list. A run loads the finished units from the output file, counts them into the summary, then
 * lets workers take the remaining ones from a shared index. Each report goes to the file first and
 * into the summary second, both under one lock.
 */
#include "tools/levelgen/Enumeration.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "tools/levelgen/EnumerationFile.h"

bool Enumeration::hasExitRowBlock(const GameState& layout) {
    for (const Block& b : layout.blocks)
        if (b.isHorizontal() && b.y == kExitRow) return true;
    return false;
}

void Enumeration::summarize(const std::vector<PlacementSearch::UnitReport>& units, Summary& s) {
    s = Summary();
    for (const PlacementSearch::UnitReport& u : units) add(u, s);
}

// Adds to what the summary already holds, so it must start from a fresh Summary and see each unit
// once.
void Enumeration::add(const PlacementSearch::UnitReport& u, Summary& s) {
    {
        ++s.unitsDone;
        s.classes += u.classes;
        s.clusters += u.clusters;
        s.states += u.states;
        for (size_t l = 0; l < u.clustersByLength.size() && l < s.clustersByLength.size(); ++l)
            s.clustersByLength[l] += u.clustersByLength[l];
        for (const PlacementSearch::Puzzle& p : u.minimal) {
            // Longer puzzles share the last bucket, while `longest` keeps the true length.
            const size_t l = static_cast<size_t>(std::min(p.length, PlacementSearch::kMaxLength));
            ++s.minimalByLength[l];
            if (!hasExitRowBlock(p.layout)) ++s.minimalByLengthLoneFishRow[l];
            // Bit t selects row t: traits 5 (binary 101) counts in rows 0 and 2.
            for (int t = 0; t < Summary::kTraits; ++t)
                if (p.traits & (1 << t)) ++s.minimalByTrait[static_cast<size_t>(t)][l];
            s.longest = std::max(s.longest, p.length);
        }
    }
}

std::vector<PlacementSearch::Puzzle> Enumeration::puzzles(std::vector<PlacementSearch::UnitReport> units) {
    // Stable, so of two reports for one unit the earlier in the file is kept.
    std::stable_sort(units.begin(), units.end(),
                     [](const PlacementSearch::UnitReport& a, const PlacementSearch::UnitReport& b) {
                         return a.unit < b.unit;
                     });
    std::vector<PlacementSearch::Puzzle> all;
    // No valid unit number equals kUnits, so the first report is never taken for a repeat.
    uint32_t last = PlacementSearch::kUnits;
    for (PlacementSearch::UnitReport& u : units) {
        if (u.unit == last) continue;  // a unit written twice counts once
        last = u.unit;
        for (PlacementSearch::Puzzle& p : u.minimal) all.push_back(std::move(p));
    }
    return all;
}

bool Enumeration::run(const Options& options, Summary& summary, std::string& why,
                      const std::function<void(size_t, size_t)>& progress) {
    EnumerationFile file;
    std::vector<PlacementSearch::UnitReport> done;
    if (!file.open(options.out, done, why)) return false;
    const uint32_t first = std::min(options.first, PlacementSearch::kUnits);
    // Clamping the count before adding keeps the sum from overflowing: first 10 with units kUnits
    // ends at kUnits.
    const uint32_t end = first + std::min(options.units, PlacementSearch::kUnits - first);
    const uint32_t units = end - first;
    std::vector<char> finished(PlacementSearch::kUnits, 0);
    summary = Summary();
    for (const auto& u : done) {
        // A unit outside the range is marked but not counted; a repeated one counts once. The
        // parser refuses numbers from kUnits up, so the index stays in bounds.
        if (u.unit >= first && u.unit < end && !finished[u.unit]) add(u, summary);
        finished[u.unit] = 1;
    }
    done.clear();
    done.shrink_to_fit();
    std::vector<uint32_t> todo;
    size_t already = 0;
    for (uint32_t u = first; u < end; ++u) {
        if (finished[u])
            ++already;
        else
            todo.push_back(u);
    }

    // Sparse boards (few vertical blocks) have the largest clusters: start them first so that
    // no long unit is left running alone at the end.
    auto emptyColumns = [](uint32_t u) {
        int n = 0;
        // Each column takes three bits, zero meaning empty: u = 9 fills columns 0 and 1 and gives
        // 4.
        for (int c = 0; c < 6; ++c) n += ((u >> (3 * c)) & 7) == 0;
        return n;
    };
    std::stable_sort(todo.begin(), todo.end(),
                     [&](uint32_t a, uint32_t b) { return emptyColumns(a) > emptyColumns(b); });

    std::mutex lock;  // the file, the summary, the progress and `failed`
    std::atomic<size_t> next{0};
    bool failed = false;
    size_t count = already;
    if (progress) progress(count, units);
    auto work = [&]() {
        PlacementSearch search;
        PlacementSearch::UnitReport report;
        // The atomic increment hands each index to exactly one worker.
        for (size_t i = next++; i < todo.size(); i = next++) {
            search.run(todo[i], report);
            // Taken after the search, so only the bookkeeping is serialised.
            std::lock_guard<std::mutex> g(lock);
            // After a failed write the other workers finish their current search, drop its report
            // and stop.
            if (failed) return;
            if (!file.append(report)) {
                failed = true;
                return;
            }
            add(report, summary);
            ++count;
            if (progress) progress(count, units);
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: jobs 4 starts three threads.
    for (int j = 1; j < std::max(1, options.jobs); ++j) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    file.close();
    // Read without the lock, since all workers have been joined.
    if (failed) {
        why = "cannot append to " + options.out;
        return false;
    }
    return true;
}
