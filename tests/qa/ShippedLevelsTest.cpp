// The QA autoplay over every shipped level of both packs: each one is solved by real drags
// built from its stored solution, and the play scene counts what the rules say it counts —
// the solution's length in the senior pack (the move out through the exit counts there), one
// less in the classic pack (it does not), nothing on the tutorial level. Prints the figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/AppDelegate.h"
#include "game/LevelManager.h"
#include "qa/Autoplay.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/TestHarness.h"

namespace {

std::unique_ptr<pftest::TestHarness> startHarness() {
    pftest::HarnessOptions options;
    options.designSize = AppDelegate::designResolutionFor(options.frameSize.width, options.frameSize.height);
    auto harness = std::make_unique<pftest::TestHarness>(options);
    resetGameStores();
    LevelManager::getInstance()->loadLevels();
    return harness;
}

void playPack(bool senior) {
    std::unique_ptr<pftest::TestHarness> owner = startHarness();
    pftest::TestHarness& harness = *owner;
    LevelManager* levels = LevelManager::getInstance();
    const int count = levels->getNumOfLevels(senior);
    if (count == 0) GTEST_SKIP() << "no shipped level files in the build's asset folder";

    Autoplay autoplay([&harness] { harness.step(); }, pftest::TestHarness::kFrameDt);
    int solved = 0;
    long moves = 0;
    const auto start = std::chrono::steady_clock::now();
    autoplay.run({senior, 1, count}, [&](const Autoplay::Result& r) {
        const int expected = senior ? r.perfectMoves : (r.level == 1 ? 0 : r.perfectMoves - 1);
        EXPECT_TRUE(r.solved) << Autoplay::toJson(r);
        EXPECT_EQ(r.steps, expected) << Autoplay::toJson(r);
        if (senior) {
            EXPECT_TRUE(LevelManager::getInstance()->isPerfect(r.level - 1)) << Autoplay::toJson(r);
        }
        solved += r.solved ? 1 : 0;
        moves += r.perfectMoves;
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(solved, count);
    EXPECT_EQ(levels->getNumOfFinishedLevels(senior), count) << "every solve opened the next level";
    std::printf("[ figures  ] %s pack: %d of %d levels solved, %ld moves, %.1f s wall time\n",
                senior ? "senior" : "classic", solved, count, moves, seconds);
}

}  // namespace

TEST(ShippedLevels, TheClassicPackIsSolvedByDrags) {
    playPack(false);
}

TEST(ShippedLevels, TheSeniorPackIsSolvedByDrags) {
    playPack(true);
}

// The hint's replay and its "Next stage" button solve every level as well; in the senior pack
// the replay counts each move and the level end counts the move out once more.
TEST(ShippedLevels, TheHintReplaySolvesEveryLevel) {
    std::unique_ptr<pftest::TestHarness> harness = startHarness();
    if (LevelManager::getInstance()->getNumOfLevels(false) == 0) GTEST_SKIP() << "no shipped level files";
    Autoplay autoplay([&harness] { harness->step(); }, pftest::TestHarness::kFrameDt);
    autoplay.setUseHint(true);
    for (bool senior : {false, true}) {
        const auto start = std::chrono::steady_clock::now();
        const auto results = autoplay.run({senior, 1, LevelManager::getInstance()->getNumOfLevels(senior)});
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("[ figures  ] %s pack by the hint: %zu levels, %.1f s wall time\n",
                    senior ? "senior" : "classic", results.size(), seconds);
        for (const Autoplay::Result& r : results) {
            EXPECT_TRUE(r.solved) << Autoplay::toJson(r);
            EXPECT_EQ(r.steps, senior ? r.perfectMoves + 1 : 0) << Autoplay::toJson(r);
        }
    }
}
