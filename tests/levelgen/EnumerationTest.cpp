#include "tools/levelgen/Enumeration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "tools/levelgen/EnumerationFile.h"
#include "tools/levelgen/PackVerifier.h"

namespace {

// A range of small units: columns 2 and 4 hold blocks, column 0 takes each of its 8 choices.
constexpr uint32_t kFirst = (3u << 12) | (2u << 6);
constexpr uint32_t kCount = 8;

std::string tempPath() {
    char pattern[] = "/tmp/lumo_enum_XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    std::remove(pattern);
    return pattern;
}

std::string sortedPuzzles(const std::string& path) {
    std::vector<PlacementSearch::UnitReport> units;
    std::string why;
    EXPECT_TRUE(EnumerationFile::read(path, units, why)) << why;
    std::string all;
    for (const PlacementSearch::Puzzle& p : Enumeration::puzzles(units))
        all += std::to_string(p.length) + " " + std::to_string(p.clusterSize) + "\n";
    return all;
}

}  // namespace

// The same units give the same population on one thread or several, and a run stopped after
// some units (the file cut in the middle of a block) continues to the same result.
TEST(Enumeration, ThreadsAndResumeDoNotChangeTheResult) {
    Enumeration::Options one;
    one.jobs = 1;
    one.first = kFirst;
    one.units = kCount;
    one.out = tempPath();
    Enumeration::Summary a;
    std::string why;
    ASSERT_TRUE(Enumeration::run(one, a, why)) << why;
    EXPECT_EQ(a.unitsDone, kCount);
    uint64_t minimal = 0;
    for (uint64_t n : a.minimalByLength) minimal += n;
    EXPECT_GT(minimal, 0u);

    Enumeration::Options four = one;
    four.jobs = 4;
    four.out = tempPath();
    // The first half, then a kill in the middle of the next unit's block.
    four.units = kCount / 2;
    Enumeration::Summary b;
    ASSERT_TRUE(Enumeration::run(four, b, why)) << why;
    EXPECT_EQ(b.unitsDone, kCount / 2);
    std::string text;
    ASSERT_TRUE(readWholeFile(four.out, text));
    ASSERT_TRUE(
        writeWholeFile(four.out, text + "unit 77 classes 1 clusters 1 states 1 lengths 1:1\np 1 3 ..."));
    four.units = kCount;
    ASSERT_TRUE(Enumeration::run(four, b, why)) << why;
    EXPECT_EQ(b.unitsDone, kCount);
    EXPECT_EQ(b.minimalByLength, a.minimalByLength);
    EXPECT_EQ(b.clustersByLength, a.clustersByLength);
    EXPECT_EQ(b.states, a.states);
    EXPECT_EQ(sortedPuzzles(four.out), sortedPuzzles(one.out));

    // A finished file: nothing left to do, the same summary.
    Enumeration::Summary c;
    ASSERT_TRUE(Enumeration::run(four, c, why)) << why;
    EXPECT_EQ(c.minimalByLength, a.minimalByLength);
    std::remove(one.out.c_str());
    std::remove(four.out.c_str());
}
