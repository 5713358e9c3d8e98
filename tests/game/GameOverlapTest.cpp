// The play scene when two things meet: a paid hint on a level whose solution cannot be read,
// the replay button pressed while the fish swims off, a drag while an undo carries a block
// back, and the coin display of a scene that enters or has left the screen. A headless game
// driven by touches, as in GameTest.cpp.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/BlockSprite.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/nodes/Label.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "shop/IapManager.h"
#include "tests/harness/GameTestEnv.h"

namespace {

// A position is measured in the parent's space, so the node must already hang under a parent.
pf::Vec2 worldOf(const pf::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Takes ints so that values such as 0xDF need no cast, and pushes them singly to keep the zeros at
// which a C string would end.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}

// Gives a file of the fixture packs other contents for one case and puts the original back.
class ReplacedFile {
public:
    ReplacedFile(const std::string& path, const std::string& contents) : path_(path) {
        // Read before the truncating open below, or nothing would be left to put back. The writing
        // stream is a temporary that closes with its statement, so the new contents are complete
        // before a scene reads them.
        std::ifstream in(path_, std::ios::binary);
        original_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << contents;
    }
    ~ReplacedFile() { std::ofstream(path_, std::ios::binary | std::ios::trunc) << original_; }
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

private:
    std::string path_;
    std::string original_;
};

}  // namespace

using GameOverlapTest = GameTest;

TEST_F(GameOverlapTest, APaidHintIsOfferedAndChargedOnlyWithAPlayableSolution) {
    // The cut classic row is the first nine of the intact row's twelve bytes, and the row with the
    // unknown block differs from the intact one in a single byte.
    const struct {
        const char* what;
        bool senior;
        int level;
        const char* file;
        std::string contents;
        bool playable;
    } cases[] = {
        {"intact", false, 1, "hints.dat", bytes({0, 0, 3, 0, 2, 0x60, 0xDF, 2, 0x20, 0xDF, 1, 0x5F}), true},
        {"cut inside the level's record", false, 1, "hints.dat", bytes({0, 0, 3, 0, 2, 0x60, 0xDF, 2, 0x20}),
         false},
        {"empty", false, 1, "hints.dat", "", false},
        {"moves a block the level lacks", false, 1, "hints.dat",
         bytes({0, 0, 3, 0, 2, 0x60, 0xDF, 2, 0x25, 0xDF, 1, 0x5F}), false},
        {"senior, cut inside the level's record", true, 1, "shints.dat",
         bytes({0, 0, 3, 0, 2, 0x20, 0xDF, 2, 0x30}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Stands before start() because the bar's hint button is already decided when start()
        // returns. It dies with the iteration, so the next case finds the original file.
        ReplacedFile hints(fixtureDir_ + c.file, c.contents);
        // Several cases look for the same file name, so an entry from the case before could
        // satisfy the check.
        harness_->clearLog();
        Game* game = start(c.level, c.senior);
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->getMenu(), nullptr);
        EXPECT_NE(game->getMenu()->getChildByTag(Game::kTagReplay), nullptr);
        EXPECT_EQ(game->getMenu()->getChildByTag(Game::kTagHint) != nullptr, c.playable)
            << "the bar offers a hint only when there is one to play";
        EXPECT_EQ(harness_->logContains(c.file), !c.playable) << "an unusable hint file is named in the log";

        IapManager* iap = IapManager::getInstance();
        // With the price of 8 in hand, a refused hint is not for want of coins. The balance is
        // read after this.
        if (iap->getCoins() < 8) iap->addCoins(8, false);
        const int coins = iap->getCoins();
        game->useHint();
        EXPECT_EQ(IapManager::getInstance()->getCoins(), c.playable ? coins - 8 : coins);
        EXPECT_EQ(game->isReplaying(), c.playable);
        EXPECT_EQ(game->isHintUsed(), c.playable);
        // Long enough for the intact replay to finish, so a missing menu in the other cases is not
        // merely late.
        harness_->stepSeconds(3.0);
        EXPECT_EQ(game->getHintMenu() != nullptr, c.playable) << "no next-stage button without a replay";
        EXPECT_FALSE(game->isSolved());
        EXPECT_FALSE(LevelManager::getInstance()->isFinished(c.senior, c.level)) << "no record made";
    }
}

TEST_F(GameOverlapTest, ReplayPressedWhileTheFishSwimsOffStillEndsTheLevel) {
    const struct {
        bool senior;
        int level;
        float blockCellsY;  // the move of block 1 that opens the way
        float fishCells;
        ILocation blockAfter;
    } cases[] = {
        {false, 1, 1, 4, ILocation(3, 4)},
        {true, 1, -1, 3, ILocation(4, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.senior ? "senior" : "classic");
        Game* game = start(c.level, c.senior);
        ASSERT_NE(game, nullptr);
        // This second must still be in the classic record at the end; a timer reset by the press
        // would lose it.
        harness_->stepSeconds(1.0);
        BlockSprite* block = game->getBlocks().at(1);
        dragBy(block, 0, c.blockCellsY);
        ASSERT_EQ(block->getLocation(), c.blockAfter);

        BlockSprite* fish = game->getBlocks().at(0);
        const pf::Vec2 from = centreOf(fish);
        // A cell is 112 units: the classic fish is pulled 4 x 112 = 448 units to the right, the
        // senior one 336.
        const pf::Vec2 to = from + pf::Vec2(c.fishCells * 112, 0);
        harness_->touchBegin(from);
        for (int i = 1; i <= 5; ++i) harness_->touchMove(from.lerp(to, i / 5.0f));
        // Repeats the end point so that the finger rests before the release. Single steps then
        // stop as soon as the fish leaves.
        harness_->touchMove(to);
        harness_->touchEnd(to);
        for (int i = 0; i < 10 && !fish->isLeaving(); ++i) harness_->step();
        ASSERT_TRUE(fish->isLeaving());

        const pf::Vec2 replay = worldOf(game->getMenu()->getChildByTag(Game::kTagReplay));
        harness_->touchBegin(replay);
        ASSERT_TRUE(fish->isLeaving());
        ASSERT_FALSE(game->isSolved()) << "the press must fall inside the swim-off";
        harness_->touchEnd(replay);
        stepUntilSolved();
        EXPECT_TRUE(game->isSolved());
        EXPECT_NE(game->getGameOverLayer(), nullptr) << "the level-complete screen is shown";
        EXPECT_EQ(block->getLocation(), c.blockAfter) << "the board is not put back under the solve";
        LevelManager* levels = LevelManager::getInstance();
        EXPECT_EQ(levels->getCurrentLevel(c.senior), c.level + 1) << "the solve is recorded";
        if (c.senior) {
            EXPECT_EQ(game->getSteps(), 2) << "both moves counted, nothing reset";
            EXPECT_TRUE(levels->isPerfect(c.level));
        } else {
            EXPECT_GT(levels->getBestTime(c.level), 1.0f)
                << "the recorded time is the play's, not the press's";
        }
    }
}

TEST_F(GameOverlapTest, WhileAnUndoRunsOnlyItsBlockIsRefusedAndItsWayStaysClear) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* wide = game->getBlocks().at(1);  // 2x1 at (1, 0)
    BlockSprite* tall = game->getBlocks().at(2);  // 1x2 at (5, 1)
    // From (5, 1) down to (5, 0), then up to (5, 3). The long second move makes an undo long
    // enough for both touches below.
    dragBy(tall, 0, -1);
    dragBy(tall, 0, 3);
    ASSERT_EQ(tall->getLocation(), ILocation(5, 3));
    ASSERT_EQ(game->getSteps(), 2);

    // The undo carries the tall block down three cells, back to (5, 0), over 0.6 s.
    harness_->tap(worldOf(game->getMenu()->getChildByTag(Game::kTagUndo)));
    ASSERT_TRUE(game->isUndoing());
    harness_->touchBegin(centreOf(tall));
    EXPECT_FALSE(tall->isHeld()) << "the block the undo carries is not taken from it";
    harness_->touchEnd(centreOf(tall));

    // Another block moves, but not into the cells the undo is taking back.
    dragBy(wide, 3, 0);
    EXPECT_TRUE(game->isUndoing()) << "the drag fell inside the undo";
    EXPECT_EQ(wide->getLocation(), ILocation(3, 0));
    // The undo took the count from 2 to 1, and the wide block's move brings it back to 2.
    EXPECT_EQ(game->getSteps(), 2);

    harness_->stepSeconds(1.0);
    EXPECT_FALSE(game->isUndoing());
    EXPECT_EQ(tall->getLocation(), ILocation(5, 0));
    for (BlockSprite* block : game->getBlocks()) EXPECT_FALSE(game->checkCollsion(block)) << "no overlap";
    // What remains is the tall block's first move and the wide block's, which went from x = 1 to 3
    // and so is taken back by left 2.
    ASSERT_EQ(game->getHistory().size(), 2u);
    EXPECT_EQ(game->getHistory().back(), makeHintAction(1, kMoveLeft, 2));
}

TEST_F(GameOverlapTest, TheCoinDisplayFollowsTheBalanceOnlyWhileItsSceneIsIn) {
    IapManager* iap = IapManager::getInstance();

    // A play scene built but not yet shown shows the balance it finds when it enters.
    pf::Scene* scene = Game::createScene(1, false);
    ASSERT_NE(scene, nullptr);
    Game* game = Game::current;
    // Added between building and entering: a label filled only at build time would show 3 coins
    // too few.
    iap->addCoins(3, false);
    harness_->runScene(scene);
    ASSERT_NE(game->getCoinLabel(), nullptr);
    EXPECT_EQ(game->getCoinLabel()->getString(), std::to_string(iap->getCoins()));

    // Home, through the more menu; the scene that left no longer follows the balance.
    game->retain();
    harness_->tap(worldOf(game->getMenu()->getChildByTag(Game::kTagMore)));
    harness_->stepSeconds(0.5);
    harness_->tap(worldOf(game->getMoreMenu()->getChildByTag(Game::kTagHome)));
    harness_->stepSeconds(1.5);
    EXPECT_FALSE(game->isRunning());
    const std::string shown = game->getCoinLabel()->getString();
    iap->addCoins(5, false);
    EXPECT_EQ(game->getCoinLabel()->getString(), shown);
    game->release();
}
