#include "tools/levelgen/PlacementSearch.h"

#include <gtest/gtest.h>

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
