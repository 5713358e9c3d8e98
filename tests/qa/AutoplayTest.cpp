// The QA autoplay on the fixture packs: every level solved through real touches (or through
// the paid hint's replay), with the moves the play scene counts.
#include <gtest/gtest.h>

#include <cmath>

#include "game/BlockSprite.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/core/Director.h"
#include "platform/core/TransitionFade.h"
#include "platform/scene/Scene.h"
#include "qa/Autoplay.h"
#include "tests/harness/GameTestEnv.h"

using AutoplayTest = GameTest;

TEST(AutoplayRange, ParsesPackAndNumbers) {
    const struct {
        const char* text;
        bool ok;
        bool senior;
        int first, last;
    } cases[] = {
        {"classic:1-3", true, false, 1, 3},  {"senior:5-5", true, true, 5, 5},
        {"senior:7", true, true, 7, 7},      {"classic:0-3", false, false, 0, 0},
        {"classic:4-2", false, false, 0, 0}, {"easy:1-2", false, false, 0, 0},
        {"classic:", false, false, 0, 0},    {"classic:1-", false, false, 0, 0},
        {"classic:a-b", false, false, 0, 0}, {"1-3", false, false, 0, 0},
        {"classic:-3", false, false, 0, 0},
    };
    for (const auto& c : cases) {
        Autoplay::Range r;
        r.first = r.last = 99;
        EXPECT_EQ(Autoplay::parseRange(c.text, r), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r.senior, c.senior) << c.text;
            EXPECT_EQ(r.first, c.first) << c.text;
            EXPECT_EQ(r.last, c.last) << c.text;
        } else {
            EXPECT_EQ(r.first, 99) << c.text << ": unchanged";
        }
    }
}

TEST_F(AutoplayTest, ARangeMustLieInsideThePack) {
    // The fixture packs have 3 levels each.
    const struct {
        Autoplay::Range range;
        const char* problem;  // a part of the line, or "" for none
    } cases[] = {
        {{false, 1, 3}, ""},
        {{true, 3, 3}, ""},
        {{false, 2, 4}, "classic:2-4 is outside the classic pack, which has levels 1-3"},
        {{true, 4, 4}, "senior:4-4 is outside the senior pack"},
        {{false, 1, 99}, "outside the classic pack"},
    };
    for (const auto& c : cases) {
        const std::string line = Autoplay::checkRange(c.range);
        if (*c.problem == 0)
            EXPECT_EQ(line, "") << c.range.first << "-" << c.range.last;
        else
            EXPECT_NE(line.find(c.problem), std::string::npos) << line;
    }
}

TEST(AutoplayJson, OneLinePerLevel) {
    Autoplay::Result r;
    r.senior = true;
    r.level = 12;
    r.steps = 25;
    r.perfectMoves = 25;
    r.solved = true;
    r.time = 7.25f;
    EXPECT_EQ(Autoplay::toJson(r),
              "{\"level\":12,\"pack\":\"senior\",\"perfect\":25,\"solved\":true,\"steps\":25,\"time\":7.25}");
}

TEST_F(AutoplayTest, SolvesEveryFixtureLevelWithTheCountedMoves) {
    Autoplay autoplay([this] { harness_->step(); }, pftest::TestHarness::kFrameDt);
    std::vector<std::string> lines;
    const auto classic = autoplay.run(
        {false, 1, 99}, [&](const Autoplay::Result& r) { lines.push_back(Autoplay::toJson(r)); });
    ASSERT_EQ(classic.size(), 3u) << "the range is cut at the pack's end";
    EXPECT_EQ(lines.size(), 3u);
    const int classicSteps[] = {0, 1, 0};  // the tutorial counts nothing; the exit move is not counted
    for (size_t i = 0; i < classic.size(); ++i) {
        EXPECT_TRUE(classic[i].solved) << lines[i];
        EXPECT_EQ(classic[i].steps, classicSteps[i]) << lines[i];
        EXPECT_EQ(classic[i].level, static_cast<int>(i) + 1);
        EXPECT_GT(classic[i].time, 0.0f);
    }
    const auto senior = autoplay.run({true, 1, 3});
    ASSERT_EQ(senior.size(), 3u);
    for (const auto& r : senior) {
        EXPECT_TRUE(r.solved) << Autoplay::toJson(r);
        EXPECT_EQ(r.steps, r.perfectMoves) << Autoplay::toJson(r) << ": the exit move counts";
    }
    EXPECT_TRUE(LevelManager::getInstance()->isPerfect(2));
}

TEST_F(AutoplayTest, SolvesThroughTheHintReplay) {
    Autoplay autoplay([this] { harness_->step(); }, pftest::TestHarness::kFrameDt);
    autoplay.setUseHint(true);
    for (bool senior : {false, true}) {
        const auto results = autoplay.run({senior, 1, 3});
        ASSERT_EQ(results.size(), 3u);
        for (const auto& r : results) {
            EXPECT_TRUE(r.solved) << Autoplay::toJson(r);
            // The replay counts its moves in the senior pack, and the level end counts the move
            // out through the exit once more.
            EXPECT_EQ(r.steps, senior ? r.perfectMoves + 1 : 0) << Autoplay::toJson(r);
        }
    }
}

TEST_F(AutoplayTest, SolvesTheRunningPlaySceneFromItsStart) {
    Autoplay autoplay([this] { harness_->step(); }, pftest::TestHarness::kFrameDt);
    ASSERT_EQ(Game::current, nullptr);
    EXPECT_FALSE(autoplay.solveRunning()) << "no play scene";
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    // A move the player made first: the solution (block 0 up 1, fish out) needs the start.
    dragBy(game->getBlocks()[1], 0, 1);
    ASSERT_EQ(game->getSteps(), 1);
    EXPECT_TRUE(autoplay.solveRunning());
    EXPECT_TRUE(game->isSolved());
    EXPECT_EQ(game->getSteps(), 1) << "the board was reset before the solution";
    EXPECT_NE(game->getGameOverLayer(), nullptr);
    EXPECT_TRUE(autoplay.solveRunning()) << "a solved level stays solved";
}

TEST_F(AutoplayTest, SolvesAPlaySceneThatIsStillFadingIn) {
    // The play scene exists (Game::current) from its creation on, but takes no touches until
    // the fade into it has ended.
    const struct {
        int level;
        bool senior;
        int framesBeforeSolve;
    } cases[] = {{0, false, 0}, {0, false, 20}, {1, false, 1}, {2, true, 10}};
    Autoplay autoplay([this] { harness_->step(); }, pftest::TestHarness::kFrameDt);
    for (const auto& c : cases) {
        harness_->runScene(pf::Scene::create());
        pf::Scene* scene = Game::createScene(c.level, c.senior);
        ASSERT_NE(scene, nullptr);
        Game* game = Game::current;
        pf::Director::getInstance()->replaceScene(
            pf::TransitionFade::create(0.5f, scene, pf::Color3B(0, 0, 0)));
        harness_->step(c.framesBeforeSolve);
        EXPECT_TRUE(autoplay.solveRunning())
            << "level " << c.level << " after " << c.framesBeforeSolve << " frames";
        ASSERT_NE(Game::current, nullptr);
        EXPECT_TRUE(Game::current->isSolved()) << "level " << c.level;
        EXPECT_EQ(Game::current, game) << "the same play scene, not a new one";
    }
}

TEST_F(AutoplayTest, SolvesTheTutorialFromAnyState) {
    Autoplay autoplay([this] { harness_->step(); }, pftest::TestHarness::kFrameDt);
    // The guided block dragged along its axis away from the way the tutorial points (it
    // counts no moves, and the guidance stays on its first step), and the tutorial a step on.
    const struct {
        const char* what;
        bool wrongWay;
    } cases[] = {{"guided block off its path", true}, {"first step done", false}};
    for (const auto& c : cases) {
        Game* game = start(0, false);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(game->isTutorial());
        BlockSprite* guided = game->getHelpTargetBlock();
        ASSERT_NE(guided, nullptr);
        const pf::Vec2 at = game->getCurrentTargetPosition() - guided->getPosition();
        // One cell the wrong way, or the whole way to the target.
        const float dx = c.wrongWay ? (at.x > 0.5f    ? -1.0f
                                       : at.x < -0.5f ? 1.0f
                                                      : 0)
                                    : std::round(at.x / 112);
        const float dy = c.wrongWay ? (at.y > 0.5f    ? -1.0f
                                       : at.y < -0.5f ? 1.0f
                                                      : 0)
                                    : std::round(at.y / 112);
        const ILocation before = guided->getLocation();
        dragBy(guided, dx, dy);
        harness_->step(30);
        ASSERT_FALSE(guided->getLocation() == before) << c.what << ": the drag moved the block";
        ASSERT_EQ(game->getSteps(), 0) << c.what;
        EXPECT_TRUE(autoplay.solveRunning()) << c.what;
        ASSERT_NE(Game::current, nullptr);
        EXPECT_TRUE(Game::current->isSolved()) << c.what;
        EXPECT_NE(Game::current->getGameOverLayer(), nullptr) << c.what;
    }
}
