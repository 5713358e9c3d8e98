// The play scene end to end: a headless game driven by touches, as a player would play it.
#include <gtest/gtest.h>

#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "game/BlockSprite.h"
#include "game/BoardGeometry.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/ui/Menu.h"
#include "shop/IapManager.h"
#include "tests/harness/GameTestEnv.h"
#include "ui/Strings.h"

namespace {

// Buttons sit inside menus and dialogs, so their own position is relative to that parent, while a
// tap needs a point in world space.
pf::Vec2 worldOf(const pf::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// The centre of a block whose lower-left cell is (x, y).
pf::Vec2 cellCentre(const BlockSprite* block, int x, int y) {
    // cellPosition() gives the corner of the cell, and adding half the block's size gives the
    // point at which a block resting there has its centre. The ghost is compared with this point.
    return cellPosition(ILocation(x, y)) + block->getHalfSize();
}

}  // namespace

using GameSceneTest = GameTest;

TEST_F(GameSceneTest, TheTutorialTeachesOneStepAtATime) {
    Game* game = start(0, false);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isTutorial());
    EXPECT_EQ(game->getMenu(), nullptr) << "no button bar on the tutorial level";
    EXPECT_EQ(game->getCoinDisplay(), nullptr);
    // The pointer is fetched once and read through to the end of the test, so the later checks on
    // step, text and ghost see the state as the game changes it.
    const HelpState* help = game->getHelpState();
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->actions.size(), 2u);
    BlockSprite* tall = game->getBlocks().at(1);  // 1x2 at (2, 2), the first step's block
    BlockSprite* wide = game->getBlocks().at(2);  // 2x1 at (0, 0)
    BlockSprite* fish = game->getBlocks().at(0);
    EXPECT_EQ(game->getHelpTargetBlock(), tall);
    ASSERT_NE(help->text, nullptr);
    EXPECT_EQ(help->text->getString(), STR(kStrTutorialMove));
    EXPECT_EQ(help->text->getString(), "Move the block in the arrow direction");
    ASSERT_NE(help->ghost, nullptr);
    EXPECT_EQ(help->ghost->getPosition(), cellCentre(tall, 2, 4)) << "the ghost waits at the destination";
    EXPECT_EQ(game->getCurrentTargetPosition(), cellCentre(tall, 2, 4));

    // The water answers a touch with the click sound; another block does not move, and the
    // touch is no move in flight.
    harness_->audio().clear();
    harness_->tap(pf::Vec2(40, 40));
    ASSERT_EQ(harness_->audio().plays().size(), 1u);
    EXPECT_NE(harness_->audio().plays()[0].path.find("start.mp3"), std::string::npos);
    harness_->audio().clear();
    // The first step belongs to the tall block, so a drag of any other block is refused, even
    // though this one is a normal movable block.
    dragBy(wide, 2, 0);
    EXPECT_TRUE(harness_->audio().plays().empty()) << "no move sound for a refused block";
    EXPECT_EQ(wide->getLocation(), ILocation(0, 0));
    EXPECT_FALSE(game->isMoveInFlight());

    // One cell of the two-cell step keeps the guidance where it is.
    dragBy(tall, 0, 1);
    EXPECT_EQ(tall->getLocation(), ILocation(2, 3));
    harness_->stepSeconds(0.5);
    EXPECT_EQ(help->step, 0);
    EXPECT_EQ(game->getHelpTargetBlock(), tall);
    EXPECT_TRUE(help->ghost->isVisible());

    dragBy(tall, 0, 1);
    EXPECT_EQ(tall->getLocation(), ILocation(2, 4));
    EXPECT_FALSE(help->ghost->isVisible()) << "the reached target hides the guidance";
    // The ghost is checked before this wait and the step after it: the guidance hides first, and
    // the next step with its new text and target is in place within 0.3 s.
    harness_->stepSeconds(0.3);
    EXPECT_EQ(help->step, 1);
    EXPECT_EQ(game->getHelpTargetBlock(), fish);
    EXPECT_EQ(help->text->getString(), "Blocks can only move in its direction");
    EXPECT_TRUE(help->textPanel->isVisible());
    EXPECT_EQ(game->getSteps(), 0) << "the tutorial counts nothing";

    dragBy(fish, 4, 0);
    // The release does not solve the level by itself. The fish first swims off through the exit,
    // so frames must pass before isSolved() turns true.
    stepUntilSolved();
    EXPECT_TRUE(game->isSolved());
    EXPECT_EQ(game->getSteps(), 0);
    EXPECT_FALSE(help->textPanel->isVisible());
    EXPECT_TRUE(LevelManager::getInstance()->isFinished(false, 0));
}

TEST_F(GameSceneTest, AClassicSolveRecordsTheTimeAndOpensTheNextLevel) {
    // With this setting at 1, level 2 is still locked when level 1 starts, so the unlocked state
    // found at the end is the work of the solve.
    SecureSettings::setInt("unlock", 1);
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getMenu(), nullptr);
    EXPECT_EQ(LevelManager::getInstance()->getCurrentLevel(false), 1) << "starting a level makes it current";
    EXPECT_TRUE(LevelManager::getInstance()->isLocked(false, 2));
    harness_->stepSeconds(1.0);

    BlockSprite* tall = game->getBlocks().at(1);
    dragBy(tall, 0, 1);
    EXPECT_EQ(game->getSteps(), 1);
    dragBy(tall, 0, 1);  // already at the top: released where it started
    EXPECT_EQ(game->getSteps(), 1) << "a release in the start cell is no move";
    dragBy(game->getBlocks().at(0), 4, 0);
    stepUntilSolved();
    ASSERT_TRUE(game->isSolved());
    EXPECT_EQ(game->getSteps(), 1) << "the move out through the exit is not counted in the classic pack";
    const float time = game->getTime();
    EXPECT_GT(time, 1.0f);
    // The exact comparison below is meant: a stopped timer keeps the very same float, while a
    // running one would have gained about 0.5.
    harness_->stepSeconds(0.5);
    EXPECT_EQ(game->getTime(), time) << "the timer stops at the solve";

    LevelManager* levels = LevelManager::getInstance();
    EXPECT_FLOAT_EQ(levels->getBestTime(1), time);
    EXPECT_TRUE(levels->isFinished(false, 1));
    EXPECT_FALSE(levels->isLocked(false, 2));
    EXPECT_EQ(levels->getCurrentLevel(false), 2);
    EXPECT_NE(game->getGameOverLayer(), nullptr) << "the level-complete screen is shown";
    // The solve has moved the current level from 1 to 2, and the next scene must be buildable from
    // that state. The scene is only created here, not run.
    EXPECT_NE(Game::createNextScene(), nullptr);
    harness_->pressBack();
    harness_->step(20);
    EXPECT_EQ(harness_->dumpScene().find(STR(kStrQuitLevelAsk)), std::string::npos)
        << "solved: the back key does nothing";
}

TEST_F(GameSceneTest, ASeniorPerfectSolveCountsTheExitAndPaysTheBonusOnce) {
    // Read once before both rounds. The final check expects coins + 2 in either round, so the
    // first perfect solve pays 2 and the second adds nothing.
    const int coins = IapManager::getInstance()->getCoins();
    for (int round = 0; round < 2; ++round) {
        Game* game = start(1, true);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getPerfectMoves(), 2);
        EXPECT_EQ(game->getMoveLimit(), 3);
        ASSERT_NE(game->getStepsLabel(), nullptr);
        EXPECT_EQ(game->getStepsLabel()->getString(), "0/3");

        dragBy(game->getBlocks().at(1), 0, -1);
        EXPECT_EQ(game->getSteps(), 1);
        EXPECT_EQ(game->getStepsLabel()->getString(), "1/3");
        ASSERT_EQ(game->getHistory().size(), 1u);
        // The history holds the move that takes a step back, not the move made. The block went
        // down 1, so the entry is up 1 and undo can play it as it stands.
        EXPECT_EQ(game->getHistory()[0], makeHintAction(1, kMoveUp, 1)) << "the inverse of block 1 down 1";

        dragBy(game->getBlocks().at(0), 3, 0);
        stepUntilSolved();
        ASSERT_TRUE(game->isSolved());
        EXPECT_EQ(game->getSteps(), 2) << "the exit move counts in the senior pack";
        EXPECT_EQ(game->getStepsLabel()->getString(), "2/3");
        EXPECT_TRUE(game->isPerfect());
        EXPECT_EQ(game->isPerfectBonus(), round == 0) << "round " << round;
        EXPECT_TRUE(LevelManager::getInstance()->isPerfect(1));
        EXPECT_EQ(IapManager::getInstance()->getCoins(), coins + 2) << "round " << round;
    }
}

// Each row starts from the board the row before left behind. That works because every undo
// restores the cell, the count and the empty history, so a failed row would also upset those after
// it.
TEST_F(GameSceneTest, UndoTakesBackEveryDirectionAndWaitsForTheSnap) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* wide = game->getBlocks().at(1);  // 2x1 at (1, 0)
    BlockSprite* tall = game->getBlocks().at(2);  // 1x2 at (5, 1)
    const struct {
        BlockSprite* block;
        int index;
        float cx, cy;
        HintAction inverse;
    } cases[] = {
        {wide, 1, 2, 0, makeHintAction(1, kMoveLeft, 2)},
        {wide, 1, -1, 0, makeHintAction(1, kMoveRight, 1)},
        {tall, 2, 0, 2, makeHintAction(2, kMoveDown, 2)},
        {tall, 2, 0, -1, makeHintAction(2, kMoveUp, 1)},
    };
    for (const auto& c : cases) {
        const ILocation before = c.block->getLocation();
        dragBy(c.block, c.cx, c.cy);
        ASSERT_EQ(game->getHistory().size(), 1u);
        EXPECT_EQ(game->getHistory().back(), c.inverse);
        // The inverse offset is the drag with its sign turned: for the first row, 2 cells right
        // become -2 x 112 = -224 on x. On the other axis -0 compares equal to 0.
        EXPECT_EQ(getMoveOffset(c.inverse).x, -c.cx * 112);
        EXPECT_EQ(getMoveOffset(c.inverse).y, -c.cy * 112);
        game->undo();
        EXPECT_TRUE(game->isUndoing());
        // The count drops as soon as the undo starts, while the block is still on its way. Its
        // location and the emptied history are checked only after the wait.
        EXPECT_EQ(game->getSteps(), 0);
        harness_->stepSeconds(1.0);
        EXPECT_FALSE(game->isUndoing());
        EXPECT_EQ(c.block->getLocation(), before);
        EXPECT_TRUE(game->getHistory().empty());
    }

    // Undo right after a release, before the block has snapped, does nothing.
    dragBy(wide, 1, 0);
    ASSERT_EQ(game->getSteps(), 1);
    const pf::Vec2 from = centreOf(wide);
    // Dragged by hand so that undo() can be called in the very moment after the release, with the
    // move still in flight.
    harness_->touchBegin(from);
    harness_->touchMove(from + pf::Vec2(112, 0));
    harness_->touchMove(from + pf::Vec2(112, 0));
    harness_->touchEnd(from + pf::Vec2(112, 0));
    ASSERT_TRUE(game->isMoveInFlight());
    game->undo();
    EXPECT_FALSE(game->isUndoing());
    EXPECT_EQ(game->getSteps(), 1);
    harness_->stepSeconds(0.5);
    // A move is counted at the snap and not at the release: the count was still 1 after the
    // release and is 2 now. An undo accepted in between would have taken back the earlier move
    // instead.
    EXPECT_EQ(game->getSteps(), 2);
    EXPECT_EQ(wide->getLocation(), ILocation(3, 0));
    game->undo();
    harness_->stepSeconds(0.5);
    EXPECT_EQ(wide->getLocation(), ILocation(2, 0));
    EXPECT_EQ(game->getSteps(), 1);
}

TEST_F(GameSceneTest, TheBackKeyAsksBeforeQuittingAfterAMove) {
    const std::string question = STR(kStrQuitLevelAsk);
    // Looks the dialog up afresh on each call, because the first one closes with NO and a later
    // press opens another. Returns null when no dialog is open or no button has the tag; 1 is NO
    // and 0 is QUIT.
    auto button = [this](int tag) -> pf::Node* {
        pf::Node* dialog = harness_->findByKind("ConfirmDialog");
        if (!dialog) return nullptr;
        for (pf::Node* b : harness_->findAllByKind("TextButton", dialog))
            if (b->getTag() == tag) return b;
        return nullptr;
    };

    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    // The question depends on a counted move. Without this drag the back key would leave the level
    // at once.
    dragBy(game->getBlocks().at(1), 0, 1);
    ASSERT_EQ(game->getSteps(), 1);
    harness_->pressBack();
    harness_->stepSeconds(0.3);
    EXPECT_NE(harness_->dumpScene().find(question), std::string::npos);
    harness_->pressBack();
    harness_->stepSeconds(0.3);
    EXPECT_EQ(harness_->findAllByKind("ConfirmDialog").size(), 1u) << "a second press asks no second time";
    pf::Node* no = button(1);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(harness_->dumpScene().find(STR(kStrQuitLevelNo)) != std::string::npos, true);
    harness_->tap(worldOf(no));
    harness_->stepSeconds(0.5);
    EXPECT_EQ(harness_->findByKind("ConfirmDialog"), nullptr) << "NO closes the question";
    EXPECT_EQ(Game::current, game) << "and stays in the level";

    harness_->pressBack();
    harness_->stepSeconds(0.3);
    pf::Node* quit = button(0);
    ASSERT_NE(quit, nullptr);
    harness_->tap(worldOf(quit));
    // Time for the change of scene. The game pointer is not used from here on, since nothing in
    // this test retains it.
    harness_->stepSeconds(1.0);
    EXPECT_NE(harness_->findByKind("SplashLayer"), nullptr) << "QUIT goes to the title screen";
}

TEST_F(GameSceneTest, WithoutAMoveTheBackKeyLeavesAtOnce) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    // Two moves are made on purpose and then wiped by the replay button. What decides about the
    // question is the count since the last start, not whether the player has ever touched a block.
    dragBy(game->getBlocks().at(1), 0, 1);
    dragBy(game->getBlocks().at(1), 0, -1);
    ASSERT_EQ(game->getSteps(), 2);
    pf::Node* replay = game->getMenu()->getChildByTag(Game::kTagReplay);
    harness_->tap(worldOf(replay));
    // The board is given some frames to start over before the count is read and the back key
    // pressed.
    harness_->step(10);
    EXPECT_EQ(game->getSteps(), 0) << "the replay button starts over";
    harness_->pressBack();
    harness_->stepSeconds(1.0);
    EXPECT_EQ(harness_->findByKind("ConfirmDialog"), nullptr);
    EXPECT_NE(harness_->findByKind("SplashLayer"), nullptr);
}

TEST_F(GameSceneTest, ThePaidHintReplaysFromTheStartAndOffersTheNextStage) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    const int coins = IapManager::getInstance()->getCoins();
    // The hint costs 8 coins, so the starting balance must cover it or the rest of the test would
    // prove nothing.
    ASSERT_GE(coins, 8);
    BlockSprite* wide = game->getBlocks().at(1);
    dragBy(wide, 3, 0);  // off the solution's path
    ASSERT_EQ(game->getSteps(), 1);

    game->useHint();
    EXPECT_TRUE(game->isReplaying());
    EXPECT_TRUE(game->isHintUsed());
    EXPECT_EQ(IapManager::getInstance()->getCoins(), coins - 8);
    EXPECT_EQ(game->getSteps(), 0) << "the hint starts over";
    // Neither this undo nor the tap on replay may disturb the running hint; both come while
    // isReplaying() is true.
    game->undo();
    pf::Node* replay = game->getMenu()->getChildByTag(Game::kTagReplay);
    harness_->tap(worldOf(replay));
    EXPECT_TRUE(game->isReplaying()) << "buttons do nothing while the replay runs";

    // right 2, left 2, down 1, fish right 4: 9 cells x 0.2 s + 4 x 0.2 s + 0.1 s
    harness_->stepSeconds(2.8);
    EXPECT_FALSE(game->isReplaying());
    EXPECT_EQ(game->getSteps(), 4) << "the counter followed the replay";
    // The drag had taken this block away from (1, 0). Right 2 and left 2 cancel out, so it ends
    // there only if the replay began from the starting board.
    EXPECT_EQ(wide->getLocation(), ILocation(1, 0));
    EXPECT_EQ(game->getBlocks().at(0)->getLocation(), ILocation(4, 3));
    EXPECT_FALSE(game->isSolved()) << "the replay itself ends nothing";
    pf::Menu* hintMenu = game->getHintMenu();
    ASSERT_NE(hintMenu, nullptr);
    EXPECT_FALSE(game->getMenu()->isEnabled());
    pf::Node* next = hintMenu->getChildByTag(Game::kTagHintNext);
    ASSERT_NE(next, nullptr);
    harness_->step(15);  // the menu has faded in
    harness_->tap(worldOf(next));
    stepUntilSolved();
    EXPECT_TRUE(game->isSolved());
    EXPECT_FALSE(game->isPerfectBonus()) << "no bonus after a hint";

    // With fewer than 8 coins the hint changes nothing.
    Game* again = start(2, true);
    ASSERT_NE(again, nullptr);
    // Leaves 7 coins, one short of the price, which is the highest balance that must still be
    // refused.
    IapManager::getInstance()->useCoins(IapManager::getInstance()->getCoins() - 7);
    again->useHint();
    EXPECT_FALSE(again->isReplaying());
    EXPECT_FALSE(again->isHintUsed());
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 7);
}

TEST_F(GameSceneTest, TheHintMenuTryAgainStartsOver) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    // Half a second of play before the hint makes the last check count: a timer that was not reset
    // could not read below 0.5 after try again.
    harness_->stepSeconds(0.5);
    game->useHint();
    harness_->stepSeconds(2.5);
    ASSERT_NE(game->getHintMenu(), nullptr);
    pf::Node* again = game->getHintMenu()->getChildByTag(Game::kTagHintReplay);
    harness_->step(15);
    harness_->tap(worldOf(again));
    // Try again needs a few frames to put the board back and remove the menu. The fish at (0, 3),
    // its starting cell, shows that the replay's moves are gone.
    harness_->step(12);
    EXPECT_EQ(game->getHintMenu(), nullptr);
    EXPECT_TRUE(game->getMenu()->isEnabled());
    EXPECT_EQ(game->getBlocks().at(0)->getLocation(), ILocation(0, 3));
    EXPECT_LT(game->getTime(), 0.5f) << "try again resets the timer";
}

TEST_F(GameSceneTest, TheSeniorTipsStayAtLeastTwoSeconds) {
    Game* game = start(0, true);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getSeniorTips(), nullptr);
    BlockSprite* tall = game->getBlocks().at(1);
    harness_->stepSeconds(1.5);
    // This touch ends after about 1.5 s, too early to close the tips, and it is not passed on to
    // the block beneath.
    dragBy(tall, 0, 1);
    EXPECT_NE(game->getSeniorTips(), nullptr) << "a touch ending before 2 s leaves the tips";
    EXPECT_EQ(tall->getLocation(), ILocation(2, 3)) << "no block moves under the tips";
    // 1.5 s and 0.6 s make at least 2.1 s since the start, so the next touch may close the tips.
    // Only the drag after that one moves the block, and it is the first to be counted.
    harness_->stepSeconds(0.6);
    harness_->tap(pf::Vec2(40, 40));
    EXPECT_EQ(game->getSeniorTips(), nullptr);
    dragBy(tall, 0, 1);
    EXPECT_EQ(tall->getLocation(), ILocation(2, 4));
    EXPECT_EQ(game->getSteps(), 1);
}

TEST_F(GameSceneTest, TheMoreMenuFoldsOutAndBack) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    pf::Node* more = game->getMenu()->getChildByTag(Game::kTagMore);
    ASSERT_NE(more, nullptr);
    harness_->tap(worldOf(more));
    ASSERT_TRUE(game->isMoreMenuShowing());
    EXPECT_FALSE(game->getMenu()->isEnabled());
    // The buttons travel while the menu folds out, so the position is compared only when they have
    // come to rest.
    harness_->stepSeconds(0.5);
    pf::Node* levels = game->getMoreMenu()->getChildByTag(Game::kTagLevels);
    ASSERT_NE(levels, nullptr);
    const float W = getVisibleWidth();
    // The sum comes to W / 2 for every width. At W = 720 the quotient is (720 - 68 - 520) / 4 =
    // 33, and 86 + 2 x (33 + 104) = 360.
    EXPECT_FLOAT_EQ(worldOf(levels).x, 86 + 2 * ((W - 68 - 520) / 4 + 104));

    // A touch on the board while the more menu shows only folds it back.
    BlockSprite* tall = game->getBlocks().at(1);
    // The touch is used up by folding the menu, so the block stays at (3, 3), although the same
    // drag moves it when the menu is closed.
    dragBy(tall, 0, 1);
    EXPECT_FALSE(game->isMoreMenuShowing());
    EXPECT_EQ(tall->getLocation(), ILocation(3, 3));
    EXPECT_TRUE(game->getMenu()->isEnabled());
}

TEST_F(GameSceneTest, SeniorCountingHistoryAndTheMoveLimit) {
    Game* game = start(1, true);  // 1x3 at (4, 1); limit 3
    ASSERT_NE(game, nullptr);
    BlockSprite* tall = game->getBlocks().at(1);
    const pf::Vec2 from = centreOf(tall);

    // Away and back in one drag: released in the start cell, nothing counted or recorded.
    harness_->touchBegin(from);
    // 100 units is less than a cell of 112, and the way back ends exactly at the start. The
    // repeated last point lets the finger rest before the release.
    harness_->touchMove(from + pf::Vec2(0, 100));
    harness_->touchMove(from);
    harness_->touchMove(from);
    harness_->touchEnd(from);
    harness_->stepSeconds(0.3);
    EXPECT_EQ(game->getSteps(), 0);
    EXPECT_TRUE(game->getHistory().empty());

    // A tap on the water does not hold up the undo button.
    harness_->tap(pf::Vec2(40, 40));
    dragBy(tall, 0, 2);
    ASSERT_EQ(game->getSteps(), 1);
    EXPECT_EQ(game->getHistory().back(), makeHintAction(1, kMoveDown, 2));
    // Undo waits for a move in flight, so a tap on the water must not be taken for one, or the
    // button after it would do nothing.
    harness_->tap(pf::Vec2(40, 40));
    pf::Node* undo = game->getMenu()->getChildByTag(Game::kTagUndo);
    ASSERT_NE(undo, nullptr);
    harness_->tap(worldOf(undo));
    harness_->stepSeconds(0.6);
    EXPECT_EQ(game->getSteps(), 0);
    EXPECT_EQ(tall->getLocation(), ILocation(4, 1));

    // Three counted moves reach the limit: the board takes no more drags.
    dragBy(tall, 0, 2);
    dragBy(tall, 0, -1);
    dragBy(tall, 0, -1);
    ASSERT_EQ(game->getSteps(), 3);
    EXPECT_TRUE(game->isOutOfMove());
    EXPECT_EQ(game->getStepsLabel()->getString(), "3/3");
    dragBy(tall, 0, -1);
    EXPECT_EQ(tall->getLocation(), ILocation(4, 1)) << "no drag at the limit";
    EXPECT_EQ(game->getSteps(), 3);
    ASSERT_NE(game->getPerfectBadge(), nullptr);
}

TEST_F(GameSceneTest, CatchingAGlidingBlockContinuesTheSameMove) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* wide = game->getBlocks().at(1);  // 2x1 at (1, 0)
    const pf::Vec2 from = centreOf(wide);
    harness_->touchBegin(from);
    harness_->touchMove(from + pf::Vec2(20, 0));
    // One move of 20 units, with no resting move after it, leaves the finger with speed at the
    // release, and that speed sends the block gliding.
    harness_->touchEnd(from + pf::Vec2(20, 0));  // released with 20 units per frame
    harness_->step(3);
    ASSERT_TRUE(wide->isGliding());
    const pf::Vec2 caught = centreOf(wide);
    // The second touch falls on the block's present centre, not on the point of the first, because
    // the block has moved on in the three frames between.
    harness_->touchBegin(caught);
    EXPECT_FALSE(wide->isGliding()) << "the finger stops the glide";
    harness_->touchMove(caught);
    harness_->touchEnd(caught);
    harness_->stepSeconds(0.5);
    EXPECT_EQ(game->getSteps(), 1) << "one move, however often it was caught";
    ASSERT_EQ(game->getHistory().size(), 1u);
    const ILocation now = wide->getLocation();
    // The resting cell is read rather than fixed, as it depends on the glide. If the block rests
    // at x = 3, the entry must be left 3 - 1 = 2, measured from the first touch and not from where
    // it was caught.
    EXPECT_EQ(game->getHistory()[0], makeHintAction(1, kMoveLeft, now.x - 1))
        << "back to the cell it started in";
}

TEST_F(GameSceneTest, TheCoinDisplayFollowsTheBalance) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->getCoinLabel(), nullptr);
    EXPECT_EQ(game->getCoinLabel()->getString(), std::to_string(IapManager::getInstance()->getCoins()));
    // A large amount makes the number longer, so the display has to be laid out again and not just
    // given a new text.
    IapManager::getInstance()->addCoins(1000, false);
    EXPECT_EQ(game->getCoinLabel()->getString(), std::to_string(IapManager::getInstance()->getCoins()));
    const float w = getWidth(game->getCoinLabel());
    EXPECT_EQ(game->getCoinDisplay()->getContentSize(), pf::Size(w + 110, 56));
    // The position minus half the width stays 18 for any text. With w = 90 the display is 200 wide
    // and sits at 18 + 100 = 118.
    EXPECT_FLOAT_EQ(game->getCoinDisplay()->getPositionX(), 18 + (w + 110) / 2);
}

TEST_F(GameSceneTest, TheReplayButtonResetsTheTimerAndTheHintsButtonsWaitForTheReplay) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    harness_->stepSeconds(1.0);
    dragBy(game->getBlocks().at(1), 1, 0);
    // Called directly to tell it apart from the button: both put the count back to 0, but only the
    // button also resets the timer.
    game->reset();
    harness_->step(10);
    EXPECT_EQ(game->getSteps(), 0);
    EXPECT_GT(game->getTime(), 1.0f) << "reset() alone keeps the timer";
    harness_->tap(worldOf(game->getMenu()->getChildByTag(Game::kTagReplay)));
    EXPECT_LT(game->getTime(), 0.1f) << "the replay button resets it";

    dragBy(game->getBlocks().at(1), 1, 0);
    game->useHint();
    harness_->tap(worldOf(game->getMenu()->getChildByTag(Game::kTagUndo)));
    // Shorter than the replay, which takes 2.7 s on this level, so the hint must still be running
    // after the ignored tap.
    harness_->stepSeconds(0.3);
    EXPECT_FALSE(game->isUndoing());
    EXPECT_TRUE(game->isReplaying());
}

TEST_F(GameSceneTest, APlaySceneThatCannotBeBuiltLeavesTheRunningOneCurrent) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(Game::current, game);
    // One number below the range and one far above it, the latter for both packs. A scene that is
    // built does become Game::current before it runs, so a failed build must leave that pointer
    // alone.
    for (const auto& bad :
         {std::make_pair(-1, false), std::make_pair(1000, false), std::make_pair(1000, true)}) {
        EXPECT_EQ(Game::createScene(bad.first, bad.second), nullptr) << bad.first;
        EXPECT_EQ(Game::current, game) << "level " << bad.first << " must not take the running scene's place";
    }
    // A few more frames show that the failed builds leave nothing behind that changes the pointer
    // later.
    harness_->step(2);
    EXPECT_EQ(Game::current, game);
}
