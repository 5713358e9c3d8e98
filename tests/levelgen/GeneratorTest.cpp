/*
 * Runs the level generator on a small job and checks the packs it returns: sizes, rising
 * difficulty, no repeated layout, and solutions that hold under the board rules. Several tests
 * share one four-worker result made on first use; one of them makes the packs again with a single
 * worker and compares, another sends them through the file encoders and back. The last test asks
 * for more levels than its tiny search can supply.
 */
#include "tools/levelgen/Generator.h"

#include <gtest/gtest.h>

#include <set>

#include "game/model/BoardRules.h"
#include "game/model/LevelCodec.h"
#include "tools/levelgen/PackVerifier.h"
#include "tools/levelgen/Solver.h"

namespace {

Generator::Options smallRun(int jobs) {
    Generator::Options o;
    o.seed = 7;
    o.classicCount = 24;
    o.seniorCount = 8;
    o.jobs = jobs;
    o.climbs = 6;
    o.climbSteps = 100;
    o.clusterLimit = 20000;
    return o;
}

// The static local runs the generator once per process, on the first call, and later calls return
// the same packs. The const reference keeps one test from changing what another reads. A failure
// is reported with EXPECT because ASSERT needs a function that returns void.
const Generator::Packs& generated() {
    static const Generator::Packs packs = [] {
        Generator::Packs p;
        std::string why;
        EXPECT_TRUE(Generator::generate(smallRun(4), p, &why)) << why;
        return p;
    }();
    return packs;
}

}  // namespace

TEST(Generator, PacksHaveTheAskedSizesAndRise) {
    const Generator::Packs& p = generated();
    ASSERT_EQ(p.classic.size(), 24u);
    ASSERT_EQ(p.senior.size(), 8u);
    EXPECT_EQ(p.classic[0].layout, Generator::tutorialLevel().layout);
    // Compares neighbours by solution length, then by explored when the lengths match: (4, 120)
    // before (5, 10) passes, (4, 120) before (4, 100) fails, and equal pairs pass. The classic
    // pack is checked from index 1 because the tutorial has the fixed place 0 and takes no part in
    // the ordering.
    auto rising = [](const std::vector<Generator::Level>& levels, size_t from) {
        for (size_t i = from + 1; i < levels.size(); ++i) {
            const auto& a = levels[i - 1];
            const auto& b = levels[i];
            if (a.solution.size() > b.solution.size()) return false;
            if (a.solution.size() == b.solution.size() && a.explored > b.explored) return false;
        }
        return true;
    };
    EXPECT_TRUE(rising(p.classic, 1));
    EXPECT_TRUE(rising(p.senior, 0));
    EXPECT_GE(p.senior.back().solution.size(), p.classic.back().solution.size());
    EXPECT_EQ(static_cast<int>(p.senior.back().solution.size()), p.hardestFound);
    std::set<std::string> forms;
    for (const auto* pack : {&p.classic, &p.senior})
        for (const auto& l : *pack) {
            EXPECT_TRUE(forms.insert(canonicalForm(l.layout)).second) << "a layout appears twice";
            EXPECT_EQ(l.layout.goalY, kExitRow);
            EXPECT_LE(l.layout.blocks.size(), 15u);
            EXPECT_FALSE(BoardRules::isSolved(l.layout));
            EXPECT_TRUE(BoardRules::checkSolution(l.layout, l.solution));
        }
}

TEST(Generator, SameSeedSameResultWhateverTheThreads) {
    Generator::Packs one;
    std::string why;
    ASSERT_TRUE(Generator::generate(smallRun(1), one, &why)) << why;
    const Generator::Packs& four = generated();
    // The loops below index both results with one counter, so unequal sizes must end the test
    // here.
    ASSERT_EQ(one.classic.size(), four.classic.size());
    ASSERT_EQ(one.senior.size(), four.senior.size());
    for (size_t i = 0; i < one.classic.size(); ++i) {
        EXPECT_EQ(one.classic[i].layout, four.classic[i].layout) << i;
        EXPECT_EQ(one.classic[i].solution, four.classic[i].solution) << i;
    }
    for (size_t i = 0; i < one.senior.size(); ++i)
        EXPECT_EQ(one.senior[i].layout, four.senior[i].layout) << i;
}

TEST(Generator, PacksRoundTripThroughTheFileCodec) {
    const Generator::Packs& p = generated();
    for (const auto* pack : {&p.classic, &p.senior}) {
        std::vector<GameState> layouts;
        std::vector<std::vector<HintAction>> hints;
        for (const auto& l : *pack) {
            layouts.push_back(l.layout);
            hints.push_back(l.solution);
        }
        std::string levelBytes, hintBytes;
        ASSERT_TRUE(encodeLevelFile(layouts, levelBytes));
        ASSERT_TRUE(encodeHintFile(hints, hintBytes));
        EXPECT_EQ(decodeLevelFile(levelBytes), layouts);
        EXPECT_EQ(decodeHintFile(hintBytes), hints);
        // decodeHint takes a single solution out of the same bytes by its index, and has to agree
        // with decoding the whole file.
        for (size_t i = 0; i < hints.size(); ++i) {
            std::vector<HintAction> one;
            decodeHint(hintBytes, static_cast<int>(i), one);
            EXPECT_EQ(one, hints[i]);
        }
    }
}

// One climb of five steps cannot fill 5000 classic places, and generate must then return false
// with a reason.
TEST(Generator, TooFewPuzzlesIsAnErrorNotAShortPack) {
    Generator::Options o = smallRun(2);
    o.climbs = 1;
    o.climbSteps = 5;
    o.classicCount = 5000;
    Generator::Packs p;
    std::string why;
    EXPECT_FALSE(Generator::generate(o, p, &why));
    EXPECT_NE(why.find("not enough"), std::string::npos) << why;
}
