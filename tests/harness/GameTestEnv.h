#pragma once
// The environment of the play-scene tests: a headless game on a 1080 x 1920 frame with the
// game's design resolution, the build's generated pictures, and small level packs of its own
// (written once per test program into a temporary asset folder that is searched first), so
// that each case knows its boards and solutions exactly.
//
// Fixture packs (x = column from the left, y = row from the bottom; the fish is 2 x 1):
//   classic 0 (the tutorial): fish (0, 3); 1x2 at (2, 2); 2x1 at (0, 0).
//                            solution: block 0 up 2, fish right 4.
//   classic 1: fish (0, 3); 1x2 at (3, 3).            solution: block 0 up 1, fish right 4.
//   classic 2: fish (2, 3).                           solution: fish right 2.
//   senior 0:  fish (0, 3); 1x2 at (2, 3).            solution: block 0 up 1, fish right 4.
//   senior 1:  fish (1, 3); 1x3 at (4, 1).            solution: block 0 down 1, fish right 3.
//   senior 2:  fish (0, 3); 2x1 at (1, 0); 1x2 at (5, 1); 2x1 at (0, 5).
//                            solution: block 0 right 2, block 0 left 2, block 1 down 1,
//                            fish right 4 (longer than it needs, to leave room for moves).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Vec2.h"
#include "tests/harness/TestHarness.h"

class BlockSprite;
class Game;

class GameTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Runs a new play scene of the level and returns it (null when it cannot be built).
    Game* start(int level, bool senior);
    // The block's centre in design (world) coordinates.
    static pf::Vec2 centreOf(const BlockSprite* block);
    // Drags block by cells (along its axis) like a player: touch down at its centre, moves of
    // at most 100 units, a last move that stands still (no glide), release; then steps frames
    // until the block has stopped.
    void dragBy(BlockSprite* block, float cellsX, float cellsY);
    // Steps frames until the play scene shows the level end (at most 3 s).
    void stepUntilSolved();

    std::unique_ptr<pftest::TestHarness> harness_;
    static std::string fixtureDir_;
};
