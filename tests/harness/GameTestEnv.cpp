/*
 * Builds the world of a play-scene test and drives it like a player. The suite set-up writes small
 * level packs into a temporary folder; each test then creates a harness that is given this folder,
 * resets the stores, loads the sprite frames and reads the packs. After that, start() runs a
 * scene, dragBy() turns a move in cells into touches, and stepUntilSolved() advances frames up to
 * the level end.
 */
#include "tests/harness/GameTestEnv.h"

#include "tests/harness/GameStores.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app/AppDelegate.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/core/Director.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "shop/SkinManager.h"

std::string GameTest::fixtureDir_;

namespace {

// Appending byte by byte keeps zero bytes, which a string built from a C literal would end at.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

void writeFile(const std::string& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

}  // namespace

void GameTest::SetUpTestSuite() {
    if (!fixtureDir_.empty()) return;
    char pattern[] = "/tmp/lumo-game-levels-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // mkdtemp has replaced the X's in place, so pattern now holds the real path. The slash lets
    // file names be appended directly.
    fixtureDir_ = std::string(pattern) + "/";
    writeFile(fixtureDir_ + "levels.dat", bytes({0, 0, 3, 0, 2, 0x30, 0x48, 0x02, 1, 0x30, 0x6C, 0, 0x32}));
    writeFile(fixtureDir_ + "hints.dat", bytes({0, 0, 3, 0, 2, 0x60, 0xDF, 2, 0x20, 0xDF, 1, 0x5F}));
    writeFile(fixtureDir_ + "senior.dat",
              bytes({0, 0, 3, 0, 1, 0x30, 0x68, 1, 0x31, 0x31, 3, 0x30, 0x06, 0x34, 0xA2}));
    writeFile(fixtureDir_ + "shints.dat",
              bytes({0, 0, 3, 0, 2, 0x20, 0xDF, 2, 0x30, 0x9F, 4, 0x50, 0x40, 0x31, 0xDF}));
}

void GameTest::TearDownTestSuite() {
    if (fixtureDir_.empty()) return;
    const std::string cmd = "rm -rf '" + fixtureDir_ + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << fixtureDir_;
    // An empty name tells the next SetUpTestSuite() to write a new folder.
    fixtureDir_.clear();
}

void GameTest::SetUp() {
    pftest::HarnessOptions options;
    options.assetDirs = {fixtureDir_};
    options.designSize = AppDelegate::designResolutionFor(options.frameSize.width, options.frameSize.height);
    harness_ = std::make_unique<pftest::TestHarness>(options);

    // Needs the harness to exist already, and must come before the skin and the levels are read
    // below.
    resetGameStores();
    pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("res/main.plist"));
    frames->addSpriteFramesWithFile(SkinManager::getInstance()->getSkin().plist);
    frames->addSpriteFramesWithFile("res/en.plist");

    LevelManager* levels = LevelManager::getInstance();
    levels->loadLevels();
    // Three levels in both packs match what SetUpTestSuite() wrote; another count stops the test
    // here.
    ASSERT_EQ(levels->getNumOfLevels(false), 3);
    ASSERT_EQ(levels->getNumOfLevels(true), 3);
}

void GameTest::TearDown() {
    // The game's scene goes with the harness before the stores it uses are reset.
    harness_.reset();
    resetGameStores();
}

Game* GameTest::start(int level, bool senior) {
    pf::Scene* scene = Game::createScene(level, senior);
    if (!scene) return nullptr;
    harness_->runScene(scene);
    return Game::current;
}

pf::Vec2 GameTest::centreOf(const BlockSprite* block) {
    return block->getParent()->convertToWorldSpace(block->getPosition());
}

void GameTest::dragBy(BlockSprite* block, float cellsX, float cellsY) {
    const pf::Vec2 from = centreOf(block);
    const pf::Vec2 to = from + pf::Vec2(cellsX * 112, cellsY * 112);
    const float distance = from.distance(to);
    // Example: 4 cells are 448 units, 448 / 100 rounds up to 5, so there are five moves of 89.6
    // units. A drag of no distance still gets one move.
    const int moves = std::max(1, static_cast<int>(std::ceil(distance / 100)));
    harness_->touchBegin(from);
    for (int i = 1; i <= moves; ++i) harness_->touchMove(from.lerp(to, static_cast<float>(i) / moves));
    harness_->touchMove(to);
    harness_->touchEnd(to);
    // Gives up after 120 frames. Game::current is checked again before each step, as a step may
    // end the scene.
    for (int i = 0; i < 120 && Game::current && Game::current->isMoveInFlight() && !Game::current->isSolved();
         ++i)
        harness_->step();
}

void GameTest::stepUntilSolved() {
    for (int i = 0; i < 180 && Game::current && !Game::current->isSolved(); ++i) harness_->step();
}
