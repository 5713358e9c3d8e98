// The QA autoplay on the fixture packs: every level solved through real touches (or through
// the paid hint's replay), with the moves the play scene counts.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ads/RewardAd.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/TransitionFade.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "qa/Autoplay.h"
#include "shop/IapManager.h"
#include "tests/harness/GameTestEnv.h"
#include "ui/AboutLayer.h"
#include "ui/RateDialog.h"
#include "ui/SettingLayer.h"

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

TEST_F(AutoplayTest, SolvesFromWhateverStateThePlayerLeftTheLevelIn) {
    // Each state is one a player (or the monkey) can leave a running level in. The solve must
    // end at the level-complete screen with the moves of the stored solution from the start:
    // senior levels count every move (and the exit), classic levels all but the exit.
    Autoplay autoplay([this] { harness_->step(); }, pftest::TestHarness::kFrameDt);
    pftest::TestHarness& h = *harness_;
    auto block = [](int n) { return Game::current->getBlocks()[static_cast<size_t>(n)]; };
    // The host's own overlay (as the desktop program's ads are): a layer above everything
    // that swallows every touch, closed only by the host's function.
    const char* const kHostOverlay = "hostOverlay";
    autoplay.setHostOverlays([kHostOverlay] {
        pf::Node* overlay = pf::Director::getInstance()->getRunningScene()->getChildByName(kHostOverlay);
        if (overlay) overlay->removeFromParent();
        return overlay == nullptr;
    });
    const struct {
        const char* what;
        int level;
        bool senior;
        std::function<void()> leave;
    } cases[] = {
        {"settings panel open over the more menu", 1, false,
         [&] {
             Game::current->showMoreMenu();
             h.step(30);
             SettingLayer::show();
             h.step(2);
         }},
        {"more menu opening (its buttons on their way out from under the close button)", 1, true,
         [&] {
             // 14 frames in, the Levels button sliding out still covers the close button.
             Game::current->showMoreMenu();
             h.step(14);
         }},
        {"quit dialog after a move", 1, false,
         [&] {
             dragBy(block(1), 0, 1);
             Game::current->confirmQuit([] {});
             h.step(5);
         }},
        {"rate dialog and the reward box", 2, true,
         [&] {
             RateDialog::show();
             RewardAd::show();
             h.step(20);
         }},
        {"an overlay of the host", 2, true,
         [&] {
             pf::Layer* overlay = pf::Layer::create();
             overlay->setName(kHostOverlay);
             auto* swallow = pf::EventListenerTouchOneByOne::create();
             swallow->setSwallowTouches(true);
             swallow->onTouchBegan = [](pf::Touch*, pf::Event*) { return true; };
             pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
                 swallow, overlay);
             h.runningScene()->addChild(overlay, 10000);
             h.step(1);
         }},
        {"a finger holding a block half way", 1, false,
         [&] {
             const pf::Vec2 at = centreOf(block(1));
             h.touchBegin(at);
             h.touchMove(at + pf::Vec2(0, 60));
         }},
        {"a finger down on the water", 1, true,
         [&] {
             h.touchBegin(pf::Vec2(30, 30));
             h.touchMove(pf::Vec2(40, 60));
         }},
        {"a block gliding after a quick release", 2, true,
         [&] {
             const pf::Vec2 at = centreOf(block(1));
             h.touchBegin(at);
             for (int i = 1; i <= 3; ++i) h.touchMove(at + pf::Vec2(40.0f * i, 0));
             h.touchEnd(at + pf::Vec2(120, 0));
         }},
        {"an undo under way", 2, true,
         [&] {
             dragBy(block(1), 2, 0);
             Game::current->undo();
             h.step(2);
             ASSERT_TRUE(Game::current->isUndoing());
         }},
        {"the senior move limit reached", 2, true,
         [&] {
             for (int i = 0; i < 12 && !Game::current->isOutOfMove(); ++i)
                 dragBy(block(1), i % 2 ? -1.0f : 1.0f, 0);
             ASSERT_TRUE(Game::current->isOutOfMove());
         }},
        {"replay pressed a frame ago (a block on its way back)", 1, false,
         [&] {
             // Away from where the solution takes it: a drag from where it is now would stop
             // a cell short.
             dragBy(block(1), 0, -1);
             Game::current->reset();
             h.step(1);
         }},
        {"a hint replay under way", 1, false,
         [&] {
             IapManager::getInstance()->addCoins(8, false);
             Game::current->useHint();
             h.step(10);
             ASSERT_TRUE(Game::current->isReplaying());
         }},
        {"the hint menu after a replay", 1, true,
         [&] {
             IapManager::getInstance()->addCoins(8, false);
             Game::current->useHint();
             for (int i = 0; i < 600 && !Game::current->getHintMenu(); ++i) h.step();
             ASSERT_NE(Game::current->getHintMenu(), nullptr);
         }},
        {"the About page pushed from the settings panel, on its way in", 1, false,
         [&] {
             SettingLayer::show();
             h.step(20);
             pf::Director::getInstance()->pushScene(
                 pf::TransitionFade::create(1.0f, AboutLayer::createScene(), pf::Color3B(0, 0, 0)));
             h.step(10);
         }},
        {"the About page on stage", 2, true,
         [&] {
             pf::Director::getInstance()->pushScene(AboutLayer::createScene());
             h.step(2);
         }},
    };
    for (const auto& c : cases) {
        harness_->clearLog();
        ASSERT_NE(start(c.level, c.senior), nullptr) << c.what;
        c.leave();
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_TRUE(autoplay.solveRunning()) << c.what;
        Game* game = Game::current;
        ASSERT_NE(game, nullptr) << c.what;
        EXPECT_TRUE(game->isSolved()) << c.what;
        EXPECT_NE(game->getGameOverLayer(), nullptr) << c.what;
        std::vector<HintAction> solution;
        LevelManager::getInstance()->loadHint(c.senior, c.level, solution);
        EXPECT_EQ(game->getSteps(), static_cast<int>(solution.size()) - (c.senior ? 0 : 1))
            << c.what << ": the stored solution from the start";
        EXPECT_TRUE(pf::Director::getInstance()->getEventDispatcher()->getTouchesInProgress().empty())
            << c.what;
        EXPECT_EQ(harness_->findByKind("SettingLayer"), nullptr) << c.what;
        EXPECT_EQ(harness_->findByKind("Dialog"), nullptr) << c.what;
    }
}

TEST_F(AutoplayTest, ALevelOnItsWayOutIsNoLongerInPlay) {
    // The player left the level (home, the chooser): the play scene is still shown by the
    // fade out, but there is nothing to solve any more; a level already solved stays solved.
    Autoplay autoplay([this] { harness_->step(); }, pftest::TestHarness::kFrameDt);
    for (bool solvedFirst : {false, true}) {
        Game* game = start(1, false);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(Autoplay::levelInPlay(), game);
        if (solvedFirst) {
            ASSERT_TRUE(autoplay.solveRunning());
        }
        pf::Director::getInstance()->replaceScene(
            pf::TransitionFade::create(0.5f, pf::Scene::create(), pf::Color3B(0, 0, 0)));
        harness_->step(5);
        ASSERT_EQ(Game::current, game) << "still shown by the transition";
        EXPECT_EQ(Autoplay::levelInPlay(), nullptr);
        harness_->clearLog();
        EXPECT_EQ(autoplay.solveRunning(), solvedFirst);
        if (!solvedFirst) {
            EXPECT_TRUE(harness_->logContains("is being left")) << "says why";
        }
        harness_->step(60);
    }
}
