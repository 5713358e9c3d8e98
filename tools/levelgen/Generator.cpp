#include "tools/levelgen/Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "game/model/BoardRules.h"
#include "tools/levelgen/PackedBoard.h"
#include "tools/levelgen/Solver.h"

namespace {

// splitmix64: small, fast and the same on every platform.
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

constexpr int kMaxBlocks = 15;

struct Candidate {
    GameState layout;
    int depth = 0;
    std::string form;  // canonical form
};

bool placeRandomBlock(GameState& s, Random& rng) {
    const uint64_t occ = BoardRules::occupancy(s);
    for (int attempt = 0; attempt < 40; ++attempt) {
        const kBlockType type = static_cast<kBlockType>(rng.below(4));
        Block b(type, 0, 0);
        b.x = static_cast<int8_t>(rng.below(kBoardSize - b.width() + 1));
        b.y = static_cast<int8_t>(rng.below(kBoardSize - b.height() + 1));
        // No other horizontal piece in the exit row: right of the fish it would shut the exit
        // for good, left of it it would only take room.
        if (b.isHorizontal() && b.y == kExitRow) continue;
        uint64_t cells = 0;
        for (int dy = 0; dy < b.height(); ++dy)
            for (int dx = 0; dx < b.width(); ++dx)
                cells |= uint64_t{1} << ((b.y + dy) * kBoardSize + b.x + dx);
        if (cells & occ) continue;
        s.blocks.push_back(b);
        return true;
    }
    return false;
}

GameState randomLayout(Random& rng, int blocks) {
    GameState s;
    s.goalY = kExitRow;
    s.goalX = static_cast<uint8_t>(rng.below(kGoalExitX));
    for (int i = 0; i < blocks; ++i) placeRandomBlock(s, rng);
    return s;
}

GameState mutate(const GameState& from, Random& rng) {
    GameState s = from;
    const int kind = rng.below(10);
    if (kind < 3 && static_cast<int>(s.blocks.size()) < kMaxBlocks) {
        placeRandomBlock(s, rng);
    } else if (kind < 5 && s.blocks.size() > 4) {
        s.blocks.erase(s.blocks.begin() + rng.below(static_cast<int>(s.blocks.size())));
    } else if (kind < 9 && !s.blocks.empty()) {
        s.blocks.erase(s.blocks.begin() + rng.below(static_cast<int>(s.blocks.size())));
        placeRandomBlock(s, rng);
    } else {
        // Move the fish to another free cell pair of the exit row.
        const uint64_t occ =
            BoardRules::occupancy(s) & ~BoardRules::occupancy(GameState{s.goalX, s.goalY, {}});
        const int x = rng.below(kGoalExitX);
        const uint64_t cells = uint64_t{3} << (kExitRow * kBoardSize + x);
        if (!(cells & occ)) s.goalX = static_cast<uint8_t>(x);
    }
    return s;
}

// The cluster of a layout; on success `hardest` is its farthest state and the depth.
bool hardestOf(Solver& solver, const GameState& layout, uint32_t limit, GameState& hardest, int& depth,
               size_t& searched) {
    PackedBoard board;
    uint64_t start = 0;
    if (!board.build(layout, start)) return false;
    Solver::Cluster c;
    solver.analyze(board, start, limit, c);
    ++searched;
    if (c.truncated || c.maxDepth <= 0) return false;
    hardest = board.layout(c.hardest);
    depth = c.maxDepth;
    return true;
}

// Drops every block that does not matter (the puzzle stays as long without it), then looks
// for a farther state in the smaller layout's cluster; repeats until nothing changes.
void trim(Solver& solver, uint32_t limit, GameState& layout, int& depth, size_t& searched) {
    for (int round = 0; round < 8; ++round) {
        bool dropped = false;
        for (size_t j = 0; j < layout.blocks.size();) {
            GameState without = layout;
            without.blocks.erase(without.blocks.begin() + static_cast<long>(j));
            Solver::Result r;
            solver.solve(without, r);
            if (r.solvable && static_cast<int>(r.moves.size()) >= depth) {
                layout = without;
                dropped = true;
            } else {
                ++j;
            }
        }
        if (!dropped) return;
        GameState deeper;
        int d = 0;
        if (!hardestOf(solver, layout, limit, deeper, d, searched) || d <= depth) return;
        layout = deeper;
        depth = d;
    }
}

struct ClimbResult {
    std::vector<Candidate> found;
    size_t searched = 0;
};

// One climb: a random start, then mutations kept when the cluster's depth does not drop.
// Every cluster met is a candidate; per depth only a few are kept from one climb, except the
// deep ones, which are all kept.
void climb(uint64_t seed, int index, int steps, uint32_t limit, const GameState* from, ClimbResult& out) {
    Random rng(seed * 0x2545F4914F6CDD1Dull + static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull + 1);
    Solver solver;
    std::map<std::string, int> seen;
    std::vector<int> perDepth(256, 0);
    auto record = [&](const GameState& layout, int depth) {
        if (depth < 3) return;
        if (depth < 24 && perDepth[depth] >= 3) return;
        std::string form = canonicalForm(layout);
        if (!seen.emplace(form, depth).second) return;
        ++perDepth[depth];
        out.found.push_back({layout, depth, std::move(form)});
    };

    GameState current;
    int depth = -1;
    if (from && !hardestOf(solver, *from, limit, current, depth, out.searched)) depth = -1;
    for (int tries = 0; tries < 50 && depth < 0; ++tries) {
        const int blocks = 7 + rng.below(7);
        if (!hardestOf(solver, randomLayout(rng, blocks), limit, current, depth, out.searched)) depth = -1;
    }
    if (depth < 0) return;
    record(current, depth);
    for (int step = 0; step < steps; ++step) {
        GameState next;
        int d = 0;
        if (!hardestOf(solver, mutate(current, rng), limit, next, d, out.searched)) continue;
        record(next, d);
        if (d >= depth) {
            current = next;
            depth = d;
        }
    }
}

struct Scored {
    Generator::Level level;
    std::string form;
};

bool harder(const Scored& a, const Scored& b) {
    return std::make_tuple(a.level.solution.size(), a.level.explored, a.form) >
           std::make_tuple(b.level.solution.size(), b.level.explored, b.form);
}

// Runs f(i) for i in [0, count) on `jobs` threads.
template <class F>
void parallelFor(int jobs, size_t count, F&& f) {
    std::atomic<size_t> next{0};
    auto work = [&]() {
        for (size_t i = next++; i < count; i = next++) f(i);
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
}

// How many levels of each solution length from `low` to `high` a pack of `count` levels
// takes, given how many puzzles of each length are available: as even as availability
// allows (water filling), so scarce long puzzles are all taken and the rest share the count
// equally; what is left over goes to the longest lengths first, so a pack always ends with
// the hardest puzzles available to it.
std::vector<int> lengthPlan(int count, int low, int high, const std::vector<int>& available) {
    std::vector<int> plan(static_cast<size_t>(std::max(high, 0)) + 1, 0);
    if (count <= 0 || high < low) return plan;
    auto avail = [&](int l) {
        return l < static_cast<int>(available.size()) ? available[static_cast<size_t>(l)] : 0;
    };
    auto total = [&](int level) {
        long sum = 0;
        for (int l = low; l <= high; ++l) sum += std::min(avail(l), level);
        return sum;
    };
    int level = 0;
    while (total(level + 1) <= count && total(level + 1) > total(level)) ++level;
    long left = count - total(level);
    for (int l = high; l >= low; --l) {
        plan[static_cast<size_t>(l)] = std::min(avail(l), level);
        if (left > 0 && avail(l) > level) {
            ++plan[static_cast<size_t>(l)];
            --left;
        }
    }
    return plan;
}

std::vector<int> availability(const std::vector<Scored>& pool, const std::vector<bool>& used) {
    std::vector<int> a(256, 0);
    for (size_t i = 0; i < pool.size(); ++i)
        if (!used[i]) ++a[std::min<size_t>(pool[i].level.solution.size(), 255)];
    return a;
}

// Picks levels from `pool` (sorted hardest first, one entry per layout) following the plan;
// within a length the most branching puzzles come first.
std::vector<Scored> pick(std::vector<Scored>& pool, const std::vector<int>& plan, std::vector<bool>& used) {
    std::vector<Scored> chosen;
    for (int length = static_cast<int>(plan.size()) - 1; length >= 1; --length) {
        int want = plan[static_cast<size_t>(length)];
        for (size_t i = 0; i < pool.size() && want > 0; ++i) {
            if (used[i] || static_cast<int>(pool[i].level.solution.size()) != length) continue;
            used[i] = true;
            chosen.push_back(pool[i]);
            --want;
        }
    }
    std::sort(chosen.begin(), chosen.end(), [](const Scored& a, const Scored& b) { return harder(b, a); });
    return chosen;
}

}  // namespace

Generator::Level Generator::tutorialLevel() {
    Level l;
    l.layout.goalX = 0;
    l.layout.goalY = kExitRow;
    l.layout.blocks = {
        Block(kBlock2x1, 2, 0),  // 0: under the vertical bar; slides away first
        Block(kBlock1x3, 3, 1),  // 1: across the exit row; only goes down, once the way is free
        Block(kBlock1x2, 5, 3),  // 2: in front of the exit
        Block(kBlock3x1, 0, 5),  // 3: scenery on the top row
        Block(kBlock1x2, 0, 0),  // 4: scenery in the corner
    };
    l.solution = {
        makeHintAction(0, kMoveRight, 2),
        makeHintAction(1, kMoveDown, 1),
        makeHintAction(2, kMoveUp, 1),
        makeHintAction(kHintGoalBlock, kMoveRight, 4),
    };
    return l;
}

bool Generator::generate(const Options& options, Packs& packs, std::string* why,
                         const std::function<void(size_t, size_t)>& progress) {
    packs = Packs();
    const int jobs = std::max(1, options.jobs);
    const int climbs = options.climbs > 0 ? options.climbs : 1200;
    const int steps = options.climbSteps > 0 ? options.climbSteps : 1000;
    // Second round: more climbs from each of the hardest puzzles of the first round.
    const int seeds = std::max(1, climbs / 40);
    const int climbsPerSeed = 8;
    const size_t totalClimbs = static_cast<size_t>(climbs) + static_cast<size_t>(seeds * climbsPerSeed);

    std::atomic<size_t> done{0};
    std::mutex progressLock;
    auto tick = [&]() {
        const size_t d = ++done;
        if (progress) {
            std::lock_guard<std::mutex> g(progressLock);
            progress(d, totalClimbs);
        }
    };
    std::map<std::string, Candidate> merged;
    auto mergeResults = [&](std::vector<ClimbResult>& results) {
        for (ClimbResult& r : results) {
            packs.clustersSearched += r.searched;
            for (Candidate& c : r.found) merged.emplace(c.form, std::move(c));
        }
        results.clear();
    };

    // 1. Climbs from random layouts, in parallel; results kept per climb so the merge is in
    //    climb order.
    std::vector<ClimbResult> results(static_cast<size_t>(climbs));
    parallelFor(jobs, results.size(), [&](size_t i) {
        climb(options.seed, static_cast<int>(i), steps, options.clusterLimit, nullptr, results[i]);
        tick();
    });
    mergeResults(results);

    // 2. Climbs from the hardest candidates so far (hardest first, then canonical order).
    {
        std::vector<const Candidate*> top;
        for (const auto& [form, c] : merged) top.push_back(&c);
        std::stable_sort(top.begin(), top.end(),
                         [](const Candidate* a, const Candidate* b) { return a->depth > b->depth; });
        if (static_cast<int>(top.size()) > seeds) top.resize(static_cast<size_t>(seeds));
        std::vector<GameState> starts;
        for (const Candidate* c : top) starts.push_back(c->layout);
        results.assign(starts.size() * climbsPerSeed, ClimbResult());
        parallelFor(jobs, results.size(), [&](size_t i) {
            climb(options.seed, climbs + static_cast<int>(i), steps, options.clusterLimit,
                  &starts[i / climbsPerSeed], results[i]);
            tick();
        });
        for (size_t i = results.size(); i < static_cast<size_t>(seeds * climbsPerSeed); ++i) tick();
        mergeResults(results);
    }
    std::vector<Candidate> candidates;
    for (auto& [form, c] : merged) candidates.push_back(std::move(c));
    merged.clear();
    packs.candidates = candidates.size();

    // 2. Deep candidates lose the blocks that do not matter; then every candidate is solved
    //    for its stored solution and its difficulty measure.
    const int trimFrom = 20;
    std::vector<Scored> scored(candidates.size());
    std::vector<char> ok(candidates.size(), 0);
    parallelFor(jobs, candidates.size(), [&](size_t i) {
        thread_local Solver solver;
        Candidate& c = candidates[i];
        size_t searched = 0;
        if (c.depth >= trimFrom) trim(solver, options.clusterLimit, c.layout, c.depth, searched);
        Solver::Result r;
        solver.solve(c.layout, r);
        if (!r.solvable || r.moves.empty() || static_cast<int>(r.moves.size()) != c.depth) return;
        scored[i].level.layout = c.layout;
        scored[i].level.solution = r.moves;
        scored[i].level.explored = r.explored;
        scored[i].form = canonicalForm(c.layout);
        ok[i] = 1;
    });
    std::vector<Scored> pool;
    {
        std::map<std::string, size_t> seen;
        const std::string tutorial = canonicalForm(tutorialLevel().layout);
        for (size_t i = 0; i < scored.size(); ++i) {
            if (!ok[i] || scored[i].form == tutorial) continue;
            if (!seen.emplace(scored[i].form, i).second) continue;
            pool.push_back(std::move(scored[i]));
        }
    }
    std::sort(pool.begin(), pool.end(), harder);
    if (pool.empty()) {
        if (why) *why = "no puzzle found";
        return false;
    }
    packs.hardestFound = static_cast<int>(pool.front().level.solution.size());

    // 3. The senior pack takes the hardest puzzles, rising to the hardest found; the classic
    //    pack rises from 3 moves to just below where the senior pack starts.
    std::vector<bool> used(pool.size(), false);
    const int hardest = packs.hardestFound;
    packs.lengthCounts = availability(pool, used);
    const int seniorLow = std::max(3, std::min(hardest, 24));
    std::vector<Scored> senior =
        pick(pool, lengthPlan(options.seniorCount, seniorLow, hardest, availability(pool, used)), used);
    const int classicHigh = std::max(4, std::min(hardest, seniorLow + 6));
    const int classicWanted = std::max(0, options.classicCount - 1);
    std::vector<Scored> classic =
        pick(pool, lengthPlan(classicWanted, 3, classicHigh, availability(pool, used)), used);
    if (static_cast<int>(senior.size()) < options.seniorCount ||
        static_cast<int>(classic.size()) < options.classicCount - 1) {
        if (why)
            *why = "not enough distinct puzzles: " + std::to_string(classic.size() + 1) + " classic, " +
                   std::to_string(senior.size()) + " senior";
        return false;
    }
    if (options.classicCount > 0) {
        Level tutorial = tutorialLevel();
        Solver solver;
        Solver::Result r;
        solver.solve(tutorial.layout, r);
        tutorial.explored = r.explored;
        if (!BoardRules::checkSolution(tutorial.layout, tutorial.solution) ||
            r.moves.size() != tutorial.solution.size()) {
            if (why) *why = "the tutorial level's solution is not optimal";
            return false;
        }
        packs.classic.push_back(tutorial);
    }
    for (Scored& s : classic) packs.classic.push_back(std::move(s.level));
    for (Scored& s : senior) packs.senior.push_back(std::move(s.level));
    return true;
}

bool Generator::drawFromPopulation(const std::vector<std::pair<GameState, int>>& population,
                                   const Options& options, const Draw& draw, Packs& packs, std::string* why) {
    packs = Packs();
    const std::string tutorialForm = canonicalForm(tutorialLevel().layout);
    // Candidates: the puzzles a level file can hold, in the lengths the packs use.
    std::vector<size_t> wanted;
    for (size_t i = 0; i < population.size(); ++i) {
        const auto& [layout, length] = population[i];
        if (layout.blocks.size() > 15 || length < 3) continue;
        wanted.push_back(i);
    }
    std::vector<Scored> scored(wanted.size());
    std::vector<char> ok(wanted.size(), 0);
    parallelFor(std::max(1, options.jobs), wanted.size(), [&](size_t k) {
        thread_local Solver solver;
        const auto& [layout, length] = population[wanted[k]];
        Solver::Result r;
        if (!solver.solve(layout, r) || !r.solvable || static_cast<int>(r.moves.size()) != length) return;
        scored[k].level.layout = layout;
        scored[k].level.solution = r.moves;
        scored[k].level.explored = r.explored;
        scored[k].form = canonicalForm(layout);
        ok[k] = 1;
    });
    std::vector<Scored> pool;
    {
        std::map<std::string, size_t> seen;
        for (size_t k = 0; k < scored.size(); ++k) {
            if (!ok[k]) {
                if (why)
                    *why = "a puzzle of the population does not have its stated length: " +
                           boardText(population[wanted[k]].first);
                return false;
            }
            if (scored[k].form == tutorialForm || !seen.emplace(scored[k].form, k).second) continue;
            pool.push_back(std::move(scored[k]));
        }
    }
    std::sort(pool.begin(), pool.end(), harder);
    if (pool.empty()) {
        if (why) *why = "no puzzle in the population";
        return false;
    }
    packs.hardestFound = static_cast<int>(pool.front().level.solution.size());
    std::vector<bool> used(pool.size(), false);
    packs.lengthCounts = availability(pool, used);
    packs.candidates = pool.size();

    // The senior pack: every puzzle from seniorFrom up, the rest from just above the classic
    // pack's longest, as evenly over those lengths as they allow.
    const std::vector<int> all = availability(pool, used);
    int longOnes = 0;
    for (size_t l = static_cast<size_t>(draw.seniorFrom); l < all.size(); ++l) longOnes += all[l];
    if (longOnes > options.seniorCount) {
        if (why)
            *why = std::to_string(longOnes) + " puzzles of " + std::to_string(draw.seniorFrom) +
                   " moves or more do not fit a senior pack of " + std::to_string(options.seniorCount);
        return false;
    }
    std::vector<int> plan =
        lengthPlan(options.seniorCount - longOnes, draw.classicTo + 1, draw.seniorFrom - 1, all);
    plan.resize(std::max(plan.size(), all.size()), 0);
    for (size_t l = static_cast<size_t>(draw.seniorFrom); l < all.size(); ++l) plan[l] = all[l];
    std::vector<Scored> senior = pick(pool, plan, used);
    const int classicWanted = std::max(0, options.classicCount - 1);
    std::vector<Scored> classic =
        pick(pool, lengthPlan(classicWanted, 3, draw.classicTo, availability(pool, used)), used);
    if (static_cast<int>(senior.size()) < options.seniorCount ||
        static_cast<int>(classic.size()) < options.classicCount - 1) {
        if (why)
            *why = "not enough distinct puzzles: " + std::to_string(classic.size() + 1) + " classic, " +
                   std::to_string(senior.size()) + " senior";
        return false;
    }
    if (options.classicCount > 0) {
        Level tutorial = tutorialLevel();
        Solver solver;
        Solver::Result r;
        solver.solve(tutorial.layout, r);
        tutorial.explored = r.explored;
        if (!BoardRules::checkSolution(tutorial.layout, tutorial.solution) ||
            r.moves.size() != tutorial.solution.size()) {
            if (why) *why = "the tutorial level's solution is not optimal";
            return false;
        }
        packs.classic.push_back(tutorial);
    }
    for (Scored& s : classic) packs.classic.push_back(std::move(s.level));
    for (Scored& s : senior) packs.senior.push_back(std::move(s.level));
    return true;
}
