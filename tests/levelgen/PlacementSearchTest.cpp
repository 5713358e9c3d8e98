#include "tools/levelgen/PlacementSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tools/levelgen/EnumerationFile.h"
#include "tools/levelgen/Generator.h"
#include "tools/levelgen/PackedBoard.h"
#include "tools/levelgen/Solver.h"

namespace {

GameState board(const char* text) {
    GameState s;
    std::string why;
    EXPECT_TRUE(parseBoardText(text, s, &why, true)) << why;
    return s;
}

// Every block matters, checked with the optimal solver alone: the layout without any one of
// its blocks has a shorter solution.
bool everyBlockMatters(const GameState& layout, size_t length) {
    Solver solver;
    for (size_t j = 0; j < layout.blocks.size(); ++j) {
        GameState without = layout;
        without.blocks.erase(without.blocks.begin() + static_cast<long>(j));
        Solver::Result r;
        if (!solver.solve(without, r) || !r.solvable || r.moves.size() >= length) return false;
    }
    return true;
}

}  // namespace

// The fish and one 1 x 2 bar in column 4: 5 fish positions times 5 bar positions, less the 4
// where they overlap (fish at 3 or 4, bar over the exit row), is 21 states. The farthest are
// the fish in columns 0-2 with the bar across the exit row: lift or lower the bar, then the
// fish out, 2 moves; the tie goes to the smallest packed key (fish at 0, bar at row 2).
TEST(PlacementSearch, HandCheckedCluster) {
    PlacementSearch search;
    PlacementSearch::Cluster c;
    ASSERT_TRUE(search.analyze(board("....B."
                                     "....B."
                                     "..AA.."
                                     "......"
                                     "......"
                                     "......"),
                               c));
    EXPECT_EQ(c.size, 21u);
    EXPECT_EQ(c.length, 2);
    EXPECT_EQ(boardText(c.hardest),
              "......"
              "......"
              "AA..B."
              "....B."
              "......"
              "......");
    EXPECT_TRUE(c.minimal);
}

TEST(PlacementSearch, ClusterWithoutASolvedStateIsNoPuzzle) {
    PlacementSearch search;
    PlacementSearch::Cluster c;
    // A full column right of the fish shuts the exit for good.
    EXPECT_FALSE(search.analyze(board("....B."
                                      "....B."
                                      "AA..B."
                                      "....C."
                                      "....C."
                                      "....C."),
                                c));
    // The fish outside the exit row.
    EXPECT_FALSE(search.analyze(board("AA...."
                                      "......"
                                      "......"
                                      "......"
                                      "......"
                                      "......"),
                                c));
}

TEST(PlacementSearch, MinimalityOfKnownBoards) {
    PlacementSearch search;
    struct Case {
        const char* what;
        GameState layout;
        int length;
        bool minimal;
    };
    const Case cases[] = {
        {"the 51-move board: every block matters", board("GBB.L.GHI.LMGHIAAMCCCK.M..JKDDEEJFF."), 51, true},
        {"the fish alone: nothing to take off", board("............AA......................"), 1, true},
        {"the tutorial: two of its blocks are scenery", Generator::tutorialLevel().layout, 4, false},
        {"a bar that never touches the fish's way",
         board("B....."
               "B....."
               "..AA.."
               "......"
               "......"
               "......"),
         1, false},
    };
    for (const Case& c : cases) {
        int length = -1;
        EXPECT_EQ(search.isMinimal(c.layout, &length), c.minimal) << c.what;
        EXPECT_EQ(length, c.length) << c.what;
    }
    PlacementSearch::Cluster cluster;
    ASSERT_TRUE(search.analyze(board("GBB.L.GHI.LMGHIAAMCCCK.M..JKDDEEJFF."), cluster));
    EXPECT_EQ(cluster.length, 51);
    EXPECT_EQ(boardText(cluster.hardest), "GBB.L.GHI.LMGHIAAMCCCK.M..JKDDEEJFF.");
    EXPECT_TRUE(cluster.minimal);
}

// One work unit (column 2 holds one 1 x 3 bar, column 4 two 1 x 2 bars, the other columns
// none): every puzzle it reports is the farthest state of its cluster, has the stated optimal
// length and passes the minimality check done with the solver alone; the unit's figures add up
// and a second run gives the same report.
TEST(PlacementSearch, OneUnitAgreesWithTheSolver) {
    const uint32_t unit = (3u << 12) | (2u << 6);
    PlacementSearch search;
    PlacementSearch::UnitReport report;
    search.run(unit, report);
    EXPECT_EQ(report.unit, unit);
    ASSERT_FALSE(report.minimal.empty());
    uint64_t clusters = 0;
    for (uint64_t n : report.clustersByLength) clusters += n;
    EXPECT_EQ(clusters, report.clusters);
    EXPECT_GE(report.states, report.clusters);
    Solver solver;
    for (const PlacementSearch::Puzzle& p : report.minimal) {
        const std::string text = boardText(p.layout);
        Solver::Result r;
        ASSERT_TRUE(solver.solve(p.layout, r)) << text;
        EXPECT_EQ(static_cast<int>(r.moves.size()), p.length) << text;
        EXPECT_TRUE(everyBlockMatters(p.layout, r.moves.size())) << text;
        PlacementSearch::Cluster c;
        PlacementSearch other;
        ASSERT_TRUE(other.analyze(p.layout, c)) << text;
        EXPECT_EQ(c.length, p.length) << text;
        EXPECT_EQ(c.size, p.clusterSize) << text;
        EXPECT_EQ(c.hardest, p.layout) << text;
    }
    PlacementSearch::UnitReport again;
    search.run(unit, again);
    EXPECT_EQ(EnumerationFile::format(again), EnumerationFile::format(report));
}

namespace {

// A plain breadth-first model of a cluster on layouts, for checking the traits: every state
// reachable by sliding any piece (the fish too, also out of the exit column), the distance of
// each to the nearest solved state, and the moves between them.
struct ClusterModel {
    struct Edge {
        int to, piece;  // piece 0 the fish, j + 1 block j
    };
    std::vector<GameState> states;
    std::vector<std::vector<Edge>> edges;
    std::vector<int> distance;

    static uint64_t cells(const Block& b) {
        uint64_t m = 0;
        for (int dy = 0; dy < b.height(); ++dy)
            for (int dx = 0; dx < b.width(); ++dx) m |= uint64_t{1} << ((b.y + dy) * 6 + b.x + dx);
        return m;
    }
    static bool solved(const GameState& s) { return s.goalY == kExitRow && s.goalX == kGoalExitX; }
    // Calls f(next state, piece) for every slide of every piece.
    template <typename F>
    static void forEachMove(const GameState& s, F f) {
        std::vector<Block> all{Block(kBlock2x1, s.goalX, s.goalY)};
        all.insert(all.end(), s.blocks.begin(), s.blocks.end());
        uint64_t occ = 0;
        for (const Block& b : all) occ |= cells(b);
        for (size_t p = 0; p < all.size(); ++p) {
            for (int dir : {-1, 1}) {
                Block b = all[p];
                const uint64_t others = occ & ~cells(b);
                while (true) {
                    (b.isHorizontal() ? b.x : b.y) += static_cast<int8_t>(dir);
                    if (b.x < 0 || b.y < 0 || b.x + b.width() > 6 || b.y + b.height() > 6) break;
                    if (cells(b) & others) break;
                    GameState next = s;
                    if (p == 0)
                        next.goalX = static_cast<uint8_t>(b.x);
                    else
                        next.blocks[p - 1] = b;
                    f(next, static_cast<int>(p));
                }
            }
        }
    }
    explicit ClusterModel(const GameState& start) {
        std::map<std::string, int> index{{boardText(start), 0}};
        states.push_back(start);
        edges.emplace_back();
        for (size_t i = 0; i < states.size(); ++i) {
            forEachMove(GameState(states[i]), [&](const GameState& next, int piece) {
                auto [it, added] = index.emplace(boardText(next), static_cast<int>(states.size()));
                if (added) {
                    states.push_back(next);
                    edges.emplace_back();
                }
                edges[i].push_back({it->second, piece});
            });
        }
        distance.assign(states.size(), -1);
        std::vector<int> queue;
        for (size_t i = 0; i < states.size(); ++i)
            if (solved(states[i])) distance[i] = 0, queue.push_back(static_cast<int>(i));
        for (size_t head = 0; head < queue.size(); ++head) {
            const size_t cur = static_cast<size_t>(queue[head]);
            for (const Edge& e : edges[cur])
                if (distance[static_cast<size_t>(e.to)] < 0)
                    distance[static_cast<size_t>(e.to)] = distance[cur] + 1, queue.push_back(e.to);
        }
    }
    // The pieces that move anywhere in the cluster, and on some optimal path from state i.
    uint32_t movedAnywhere() const {
        uint32_t moved = 0;
        for (const auto& out : edges)
            for (const Edge& e : out) moved |= uint32_t{1} << e.piece;
        return moved;
    }
    uint32_t movingOnOptimalPaths(size_t from) const {
        uint32_t moved = 0;
        std::vector<char> done(states.size(), 0);
        std::vector<size_t> todo{from};
        done[from] = 1;
        while (!todo.empty()) {
            const size_t cur = todo.back();
            todo.pop_back();
            for (const Edge& e : edges[cur]) {
                const size_t j = static_cast<size_t>(e.to);
                if (distance[j] + 1 != distance[cur]) continue;
                moved |= uint32_t{1} << e.piece;
                if (!done[j]) done[j] = 1, todo.push_back(j);
            }
        }
        return moved;
    }
};

}  // namespace

// The traits of every minimal puzzle of two units, against the plain model above and the
// optimal solver: every block moving in some optimal solution, every farthest state minimal
// (and every block moving in each), no block that stays put, one farthest state. The second
// unit (one 1 x 2 bar in column 0, two in column 1, a 1 x 3 bar in column 2, a 1 x 2 bar in
// column 3) holds puzzles with and without each trait.
TEST(PlacementSearch, TraitsAgreeWithAPlainModel) {
    using PS = PlacementSearch;
    int seen[5] = {}, puzzles = 0;
    for (const uint32_t unit : {(3u << 12) | (2u << 6), 14922u}) {
        PS search;
        PS::UnitReport report;
        search.run(unit, report);
        ASSERT_FALSE(report.minimal.empty());
        for (const PS::Puzzle& p : report.minimal) {
            const std::string text = boardText(p.layout);
            const ClusterModel model(p.layout);
            ASSERT_EQ(model.states.size(), p.clusterSize) << text;
            ASSERT_EQ(model.distance[0], p.length) << text;
            const int far = *std::max_element(model.distance.begin(), model.distance.end());
            ASSERT_EQ(far, p.length) << text;
            const uint32_t blocks = ((uint32_t{1} << (p.layout.blocks.size() + 1)) - 1) & ~uint32_t{1};
            int farthest = 0;
            bool everyMinimal = true, everyMoves = true;
            for (size_t i = 0; i < model.states.size(); ++i) {
                if (model.distance[i] != far) continue;
                ++farthest;
                const bool moves = (model.movingOnOptimalPaths(i) & blocks) == blocks;
                everyMoves = everyMoves && moves;
                everyMinimal = everyMinimal && everyBlockMatters(model.states[i], static_cast<size_t>(far));
                if (i == 0) {
                    EXPECT_EQ((p.traits & PS::kEveryBlockMoves) != 0, moves) << text;
                }
            }
            EXPECT_EQ((p.traits & PS::kOneFarthest) != 0, farthest == 1) << text;
            EXPECT_EQ((p.traits & PS::kEveryFarthestMinimal) != 0, everyMinimal) << text;
            EXPECT_EQ((p.traits & PS::kEveryFarthestMoves) != 0, everyMoves) << text;
            EXPECT_EQ((p.traits & PS::kNoStillBlock) != 0, (model.movedAnywhere() & blocks) == blocks)
                << text;
            for (int t = 0; t < 5; ++t) seen[t] += (p.traits >> t) & 1;
            ++puzzles;
        }
    }
    for (int t = 0; t < 5; ++t) {
        EXPECT_GT(seen[t], 0) << "trait " << t;
        EXPECT_LT(seen[t], puzzles) << "trait " << t;
    }
}
