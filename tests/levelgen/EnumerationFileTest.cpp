/*
 * Checks the text file that keeps enumeration reports between runs: units appended through one
 * object are read back, an interrupted write is resumed, and unacceptable content is refused
 * untouched. The fixture gives each test its own directory and builds predictable reports. Reports
 * are compared through their formatted text, so a field the format leaves out would not be
 * noticed.
 */
#include "tools/levelgen/EnumerationFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tools/levelgen/PackVerifier.h"
#include "tools/levelgen/PackedBoard.h"

namespace {

class EnumerationFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array is needed because mkdtemp replaces the trailing X characters in place.
        char pattern[] = "/tmp/lumo_enumfile_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Only the name is set here. No file exists yet, so a test's first open also covers
        // starting from nothing.
        path_ = dir_ + "/enumeration.txt";
    }
    void TearDown() override {
        // The file must go first, since rmdir removes only an empty directory.
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
    }
    // The result depends on the arguments alone, so a test can call this again for the expected
    // value instead of keeping the original. The cluster figures agree with each other: 2 of
    // length 0 and 3 of length 7 make 5.
    static PlacementSearch::UnitReport unit(uint32_t u, int puzzles) {
        PlacementSearch::UnitReport r;
        r.unit = u;
        r.classes = 3 + u;
        r.clusters = 5;
        r.states = 99;
        r.clustersByLength[0] = 2;
        r.clustersByLength[7] = 3;
        // Puzzles alternate between two extremes: even ones hold the fish alone with no traits,
        // odd ones the 51-move board with all traits. unit(4, 2) therefore has one of each, with
        // cluster sizes 10 and 11.
        for (int i = 0; i < puzzles; ++i) {
            PlacementSearch::Puzzle p;
            parseBoardText(
                i % 2 ? "GBB.L.GHI.LMGHIAAMCCCK.M..JKDDEEJFF." : "............AA......................",
                p.layout);
            p.length = i % 2 ? 51 : 1;
            p.clusterSize = 10 + static_cast<uint32_t>(i);
            p.traits = static_cast<uint8_t>(i % 2 ? PlacementSearch::kAllTraits : 0);
            r.minimal.push_back(p);
        }
        return r;
    }
    std::string dir_, path_;
};

}  // namespace

TEST_F(EnumerationFileTest, UnitsRoundTrip) {
    std::vector<PlacementSearch::UnitReport> done;
    std::string why;
    {
        EnumerationFile f;
        ASSERT_TRUE(f.open(path_, done, why)) << why;
        EXPECT_TRUE(done.empty());
        ASSERT_TRUE(f.append(unit(4, 2)));
        // A unit without puzzles, and with a lower number than the one before it: the file must
        // keep the order of appending, not sort by unit.
        ASSERT_TRUE(f.append(unit(1, 0)));
    }
    std::vector<PlacementSearch::UnitReport> units;
    ASSERT_TRUE(EnumerationFile::read(path_, units, why)) << why;
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(EnumerationFile::format(units[0]), EnumerationFile::format(unit(4, 2)));
    EXPECT_EQ(EnumerationFile::format(units[1]), EnumerationFile::format(unit(1, 0)));
    EXPECT_EQ(units[0].minimal[1].length, 51);
    EXPECT_EQ(units[0].clustersByLength[7], 3u);
}

// A run killed in the middle of writing a unit: the finished units are kept, the unfinished
// block is cut off, and the run appends after them.
TEST_F(EnumerationFileTest, ResumesAfterAKillMidFile) {
    std::vector<PlacementSearch::UnitReport> done;
    std::string why;
    {
        EnumerationFile f;
        ASSERT_TRUE(f.open(path_, done, why)) << why;
        ASSERT_TRUE(f.append(unit(0, 1)));
        ASSERT_TRUE(f.append(unit(9, 2)));
    }
    std::string whole;
    ASSERT_TRUE(readWholeFile(path_, whole));
    const std::string partial = EnumerationFile::format(unit(5, 3));
    // The cuts leave one byte, half the block, and all but its last byte.
    for (size_t cut : {size_t{1}, partial.size() / 2, partial.size() - 1}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(writeWholeFile(path_, whole + partial.substr(0, cut)));
        EnumerationFile f;
        ASSERT_TRUE(f.open(path_, done, why)) << why;
        // The vector still holds the previous pass's two units, so a count of 2 also shows that
        // open replaces its contents.
        ASSERT_EQ(done.size(), 2u);
        EXPECT_EQ(done[0].unit, 0u);
        EXPECT_EQ(done[1].unit, 9u);
        ASSERT_TRUE(f.append(unit(5, 3)));
        f.close();
        std::string after;
        ASSERT_TRUE(readWholeFile(path_, after));
        EXPECT_EQ(after, whole + partial);
    }
}

// A file that is not an enumeration of this version is refused and left as it was.
TEST_F(EnumerationFileTest, ForeignOrDamagedFilesAreKept) {
    // An existing empty file is refused, while a missing one is accepted. Lacking an end line does
    // not by itself make a block an interrupted write: "classes x" must be refused, not cut off.
    const std::string cases[] = {
        "",
        "some other file\n",
        "lumo-levelgen-enumeration 1\n",
        "lumo-levelgen-enumeration 3\n",
        "lumo-levelgen-enumeration 2\nunit 3 classes x\n",
        "lumo-levelgen-enumeration 2\nend 3\n",
        "lumo-levelgen-enumeration 2\nunit 3 classes 1 clusters 1 states 1 lengths 1:1\np 1 3 NOTABOARD "
        "0\nend "
        "3\n",
        // A puzzle line of the first version: no traits.
        "lumo-levelgen-enumeration 2\nunit 3 classes 1 clusters 1 states 1 lengths 1:1\n"
        "p 1 5 ............AA......................\nend 3\n",
        "lumo-levelgen-enumeration 2\nunit 3 classes 1 clusters 1 states 1 lengths 1:1\n"
        "p 1 5 ............AA...................... 99\nend 3\n",
        "lumo-levelgen-enumeration 2\nunit 3 classes 1 clusters 1 states 1 lengths\nend 4\n",
        "lumo-levelgen-enumeration 2\nunit 999999 classes 1 clusters 1 states 1 lengths\nend 999999\n",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(writeWholeFile(path_, text));
        EnumerationFile f;
        std::vector<PlacementSearch::UnitReport> done;
        std::string why;
        EXPECT_FALSE(f.open(path_, done, why));
        EXPECT_FALSE(why.empty());
        std::string after;
        ASSERT_TRUE(readWholeFile(path_, after));
        EXPECT_EQ(after, text);
    }
}
