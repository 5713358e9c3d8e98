// Keyboard play of the play scene end to end: whole levels solved by key presses from their
// stored solutions, undo by Z and Ctrl+Z, R and its question, H, the tutorial's rules, the key
// legend closed for good, and a host without a keyboard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "game/BlockSprite.h"
#include "game/BoardGeometry.h"
#include "game/Game.h"
#include "game/KeyLegend.h"
#include "game/LevelManager.h"
#include "game/model/HintAction.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/GameTestEnv.h"
#include "tests/harness/RecordingHost.h"
#include "ui/Strings.h"

namespace {

using pf::KeyCode;

// What a key player does, on any harness: select a block with Tab, slide it with arrows.
class KeyPlayer {
public:
    // Keeps just a reference, so the harness must outlive the player.
    explicit KeyPlayer(pftest::TestHarness& h) : h_(h) {}

    // Tab until block is selected (the first Tab only shows the selection).
    bool select(BlockSprite* block) {
        Game* game = Game::current;
        // Enough presses for one Tab that shows the selection and then more than a full round:
        // with 4 blocks at most 6. A block that cannot be reached makes the function return false
        // instead of looping on.
        for (size_t i = 0; game && i <= game->getBlocks().size() + 1; ++i) {
            if (game->isShowingSelection() && game->getSelectedBlock() == block) return true;
            h_.pressKey(KeyCode::TAB);
        }
        return game && game->getSelectedBlock() == block;
    }
    // Presses the arrow `cells` times in quick succession (one move), then waits for the stop.
    void slide(KeyCode arrow, int cells) {
        // Nothing waits for the block between presses, which is what makes them count as one move;
        // callers that want separate moves call slide() once for each.
        for (int i = 0; i < cells; ++i) h_.pressKey(arrow);
        settle();
    }
    // Steps until no block is on its way. It also gives up when the level is solved, when there is
    // no current game, or after 240 frames, so a stuck block shows up in the caller's checks and
    // not as a hang.
    void settle() {
        for (int i = 0;
             i < 240 && Game::current && Game::current->isMoveInFlight() && !Game::current->isSolved(); ++i)
            h_.step();
    }
    // Plays a stored solution (block 15 the fish, n element n of the layout's blocks) by keys.
    void play(const std::vector<HintAction>& solution) {
        for (HintAction a : solution) {
            Game* game = Game::current;
            // A failed ASSERT leaves this function only, so callers still have to check that the
            // level was solved.
            ASSERT_NE(game, nullptr);
            const int n = hintBlock(a);
            // The fish comes first in getBlocks(), so layout blocks are shifted by one: block 0 of
            // a solution is element 1, and 15 is element 0.
            BlockSprite* block = game->getBlocks().at(n == 15 ? 0 : static_cast<size_t>(n) + 1);
            ASSERT_TRUE(select(block)) << "block " << n;
            slide(arrowOf(hintDirection(a)), hintDistance(a));
        }
        // The last slide can settle before the fish is counted as out, so this allows up to 180
        // more frames for the level to end.
        for (int i = 0; i < 180 && Game::current && !Game::current->isSolved(); ++i) h_.step();
    }
    // Anything that is not left, right or up is taken as down.
    static KeyCode arrowOf(kMoveDirection d) {
        switch (d) {
            case kMoveLeft:
                return KeyCode::LEFT_ARROW;
            case kMoveRight:
                return KeyCode::RIGHT_ARROW;
            case kMoveUp:
                return KeyCode::UP_ARROW;
            default:
                return KeyCode::DOWN_ARROW;
        }
    }

private:
    pftest::TestHarness& h_;
};

// The play-scene fixture packs (GameTestEnv.h) with a host that has a keyboard.
class GameKeysTest : public GameTest {
protected:
    // The host is set before any test calls start(), because a game decides on its key legend from
    // the host's keyboard.
    void SetUp() override {
        GameTest::SetUp();
        host_.keyboard = true;
        Rovav::setHost(&host_);
    }
    // The base fixture is taken down while the host is still set. The pointer is cleared
    // afterwards, since host_ ends with this object.
    void TearDown() override {
        GameTest::TearDown();
        Rovav::setHost(nullptr);
    }
    KeyPlayer keys() { return KeyPlayer(*harness_); }
    // The result is empty if nothing was loaded, so a caller that relies on a solution must check
    // for that first.
    std::vector<HintAction> solutionOf(int level, bool senior) {
        std::vector<HintAction> solution;
        LevelManager::getInstance()->loadHint(senior, level, solution);
        return solution;
    }
    // Queues one half of a key press, down or up, and steps a frame to deliver it. Ctrl thus stays
    // held across the key pressed in between, and each call with true needs a later one with
    // false.
    void holdCtrl(bool down) {
        harness_->backend().view().queueKey(KeyCode::CTRL, down);
        harness_->step();
    }
    // Looks for the button inside the dialog only. Tag 0 is "START AGAIN" and tag 1 "KEEP
    // PLAYING"; null means that no dialog is open or that it has no such button.
    pf::Node* confirmButton(int tag) {
        pf::Node* dialog = harness_->findByKind("ConfirmDialog");
        if (!dialog) return nullptr;
        for (pf::Node* b : harness_->findAllByKind("TextButton", dialog))
            if (b->getTag() == tag) return b;
        return nullptr;
    }

    // Rovav is given the bare address of this member, so it must not stay set after the fixture is
    // gone.
    RecordingHost host_;
};

// Levels count from 0 within their pack, and senior chooses the pack.
struct SolveCase {
    int level;
    bool senior;
};

class GameKeysSolveTest : public GameKeysTest, public ::testing::WithParamInterface<SolveCase> {};

TEST_P(GameKeysSolveTest, TheStoredSolutionPlayedByKeysSolvesTheLevelInItsMoves) {
    const SolveCase c = GetParam();
    Game* game = start(c.level, c.senior);
    ASSERT_NE(game, nullptr);
    if (game->getSeniorTips()) {
        // The tips are left up for 2.1 s before the key. They have to be gone before the solution
        // starts, and this arrow is not part of it.
        harness_->stepSeconds(2.1);
        harness_->pressKey(KeyCode::RIGHT_ARROW);  // a key dismisses the tips as a touch does
        ASSERT_EQ(game->getSeniorTips(), nullptr);
    }
    const std::vector<HintAction> solution = solutionOf(c.level, c.senior);
    // With an empty solution play() would press nothing, and the classic move count below would be
    // compared with -1.
    ASSERT_FALSE(solution.empty());
    keys().play(solution);
    ASSERT_TRUE(game->isSolved()) << "the fish left by the exit";
    EXPECT_NE(game->getGameOverLayer(), nullptr);
    // Holds both when no block is selected and when the selected one no longer shows its outline.
    EXPECT_FALSE(game->getSelectedBlock() && game->getSelectedBlock()->isSelected())
        << "no outline at the end";
    // The packs count differently: a stored solution of 4 moves gives 4 steps in the senior pack,
    // but 3 in the classic one.
    if (c.senior) {
        EXPECT_EQ(game->getSteps(), static_cast<int>(solution.size())) << "one move per stored move";
        EXPECT_TRUE(game->isPerfect());
    } else {
        EXPECT_EQ(game->getSteps(), static_cast<int>(solution.size()) - 1) << "the exit is not counted";
        EXPECT_GT(LevelManager::getInstance()->getBestTime(c.level), 0.f) << "the time is recorded";
    }
}

INSTANTIATE_TEST_SUITE_P(FixtureLevels, GameKeysSolveTest,
                         ::testing::Values(SolveCase{1, false}, SolveCase{2, false}, SolveCase{0, true},
                                           SolveCase{1, true}, SolveCase{2, true}),
                         [](const ::testing::TestParamInfo<SolveCase>& info) {
                             // Gives names such as Classic1 and Senior0: letters and digits only,
                             // as gtest requires, and different for each pair.
                             return std::string(info.param.senior ? "Senior" : "Classic") +
                                    std::to_string(info.param.level);
                         });

TEST_F(GameKeysTest, ArrowsAlongTheSelectedBlockSlideItAndArrowsAcrossItSelectAnother) {
    // Senior 2: fish (0, 3); 2x1 at (1, 0); 1x2 at (5, 1); 2x1 at (0, 5).
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* fish = game->getBlocks().at(0);
    BlockSprite* low = game->getBlocks().at(1);
    BlockSprite* tall = game->getBlocks().at(2);
    BlockSprite* top = game->getBlocks().at(3);
    EXPECT_FALSE(game->isShowingSelection()) << "no outline before a play key";

    harness_->pressKey(KeyCode::DOWN_ARROW);
    EXPECT_TRUE(game->isShowingSelection()) << "the first key shows the selection";
    EXPECT_EQ(game->getSelectedBlock(), fish);
    EXPECT_TRUE(fish->isSelected());
    EXPECT_EQ(fish->getLocation(), ILocation(0, 3)) << "and moves nothing";

    harness_->pressKey(KeyCode::DOWN_ARROW);  // across the fish: the nearest block below
    EXPECT_EQ(game->getSelectedBlock(), low);
    EXPECT_FALSE(fish->isSelected());
    // The fish is the stop in between. Had the selection gone to the upright block, the second Up
    // would have slid that block instead of moving on to the top one.
    harness_->pressKey(KeyCode::UP_ARROW);
    harness_->pressKey(KeyCode::UP_ARROW);
    EXPECT_EQ(game->getSelectedBlock(), top);
    keys().slide(KeyCode::RIGHT_ARROW, 1);  // along the top block: it slides one cell
    EXPECT_EQ(top->getLocation(), ILocation(1, 5));
    EXPECT_EQ(game->getSteps(), 1);

    ASSERT_TRUE(keys().select(tall));
    keys().slide(KeyCode::UP_ARROW, 2);  // quick presses: one move of two cells
    EXPECT_EQ(tall->getLocation(), ILocation(5, 3));
    EXPECT_EQ(game->getSteps(), 2);
    keys().slide(KeyCode::UP_ARROW, 1);  // the next one is a move of its own
    EXPECT_EQ(tall->getLocation(), ILocation(5, 4));
    EXPECT_EQ(game->getSteps(), 3);
    // The block is two cells tall on a board of six rows, so row 4 is as high as its lower cell
    // can go. A press that moves nothing must not cost a step.
    keys().slide(KeyCode::UP_ARROW, 1);  // against the border: no move
    EXPECT_EQ(tall->getLocation(), ILocation(5, 4));
    EXPECT_EQ(game->getSteps(), 3);
    EXPECT_FALSE(game->isMoveInFlight());
    ASSERT_TRUE(keys().select(low));
    // The second press finds the border, yet the cell already covered still counts as one step.
    keys().slide(KeyCode::LEFT_ARROW, 2);  // one cell free, then the border: one move of one cell
    EXPECT_EQ(low->getLocation(), ILocation(0, 0));
    EXPECT_EQ(game->getSteps(), 4);
}

TEST_F(GameKeysTest, ZAndCtrlZUndoInTheSeniorPack) {
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* low = game->getBlocks().at(1);
    ASSERT_TRUE(keys().select(low));
    // Two cells in one slide make a single history entry, so one Z has to bring the block back
    // from column 3 to column 1.
    keys().slide(KeyCode::RIGHT_ARROW, 2);
    ASSERT_EQ(low->getLocation(), ILocation(3, 0));
    ASSERT_EQ(game->getSteps(), 1);

    harness_->pressKey(KeyCode::Z);
    harness_->stepSeconds(0.6);
    EXPECT_EQ(low->getLocation(), ILocation(1, 0)) << "Z takes the move back";
    EXPECT_EQ(game->getSteps(), 0);
    EXPECT_TRUE(game->getHistory().empty());

    // Each slide waits for the stop, so these are two entries of one cell each, unlike the slide
    // of two cells above.
    keys().slide(KeyCode::RIGHT_ARROW, 1);
    keys().slide(KeyCode::RIGHT_ARROW, 1);
    ASSERT_EQ(game->getSteps(), 2);
    // Ctrl is down before Z arrives and is let go after it, so the game sees Z with Ctrl held.
    holdCtrl(true);
    harness_->pressKey(KeyCode::Z);
    holdCtrl(false);
    harness_->stepSeconds(0.4);
    EXPECT_EQ(low->getLocation(), ILocation(2, 0)) << "Ctrl+Z takes back the newest move only";
    EXPECT_EQ(game->getSteps(), 1);

    // The classic pack has no undo: Z does nothing there.
    Game* classic = start(1, false);
    ASSERT_NE(classic, nullptr);
    BlockSprite* block = classic->getBlocks().at(1);
    ASSERT_TRUE(keys().select(block));
    keys().slide(KeyCode::UP_ARROW, 1);
    harness_->pressKey(KeyCode::Z);
    harness_->stepSeconds(0.4);
    // The block began at (3, 3); had Z worked here it would be back there with no steps.
    EXPECT_EQ(block->getLocation(), ILocation(3, 4));
    EXPECT_EQ(classic->getSteps(), 1);
}

TEST_F(GameKeysTest, TwoBlocksOnTheirWayKeepTheMoveInFlightUntilBothStop) {
    // Senior 2: 2x1 at (1, 0), 1x2 at (5, 1). Both slide; Z waits until both have stopped.
    Game* game = start(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* low = game->getBlocks().at(1);
    BlockSprite* tall = game->getBlocks().at(2);
    ASSERT_TRUE(keys().select(low));
    // A bare key press and not slide(), which would wait for the stop and leave no time with both
    // blocks under way.
    harness_->pressKey(KeyCode::RIGHT_ARROW);
    ASSERT_TRUE(keys().select(tall));
    harness_->pressKey(KeyCode::UP_ARROW);
    // Stops at the first frame in which the lower block rests in its new cell, while the tall one
    // should still be moving.
    for (int i = 0;
         i < 240 && !(low->getLocation() == ILocation(2, 0) && !low->isGliding() && !low->isSnapping()); ++i)
        harness_->step();
    ASSERT_EQ(game->getSteps(), 1) << "the first block has stopped";
    // Without a second block still moving, the checks that follow would prove nothing about a move
    // in flight.
    ASSERT_TRUE(tall->isGliding() || tall->isSnapping()) << "it set off a few frames later";
    EXPECT_TRUE(game->isMoveInFlight()) << "the second is still on its way";
    harness_->pressKey(KeyCode::Z);
    EXPECT_EQ(game->getSteps(), 1) << "no undo while a block is on its way";
    EXPECT_EQ(low->getLocation(), ILocation(2, 0));
    keys().settle();
    // Two steps after both have stopped also shows that the early Z was dropped and not kept for
    // later; a delayed undo would have left 1.
    EXPECT_EQ(game->getSteps(), 2);
    EXPECT_FALSE(game->isMoveInFlight());
    EXPECT_EQ(tall->getLocation(), ILocation(5, 2));
    EXPECT_EQ(low->getLocation(), ILocation(2, 0));
}

TEST_F(GameKeysTest, RStartsAgainAtOnceWithoutAMoveAndAsksAfterOneAndDialogKeysStayInTheDialog) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    BlockSprite* block = game->getBlocks().at(1);
    // Lets the timer run for a second, so that a restart is visible in it.
    harness_->stepSeconds(1.0);
    harness_->pressKey(KeyCode::R);
    EXPECT_EQ(harness_->findByKind("ConfirmDialog"), nullptr) << "nothing to lose: no question";
    EXPECT_LT(game->getTime(), 0.1f) << "R is the replay button: the timer starts over";

    ASSERT_TRUE(keys().select(block));
    keys().slide(KeyCode::UP_ARROW, 1);
    ASSERT_EQ(game->getSteps(), 1);
    harness_->pressKey(KeyCode::R);
    harness_->stepSeconds(0.3);
    ASSERT_NE(harness_->findByKind("ConfirmDialog"), nullptr);
    EXPECT_NE(harness_->dumpScene().find(STR(kStrResetAsk)), std::string::npos);
    pf::FocusNavigator* focus = pf::FocusNavigator::find(harness_->findByKind("ConfirmDialog"));
    ASSERT_NE(focus, nullptr) << "the dialog takes the keyboard focus";

    // The dialog keeps the play keys: no slide, no second question, no hint behind it.
    harness_->pressKey(KeyCode::R);
    harness_->pressKey(KeyCode::H);
    harness_->pressKey(KeyCode::DOWN_ARROW);  // the first key shows the focus
    harness_->step(30);
    EXPECT_EQ(harness_->findAllByKind("ConfirmDialog").size(), 1u);
    EXPECT_EQ(harness_->findByKind("HintPanel"), nullptr);
    EXPECT_EQ(block->getLocation(), ILocation(3, 4));
    ASSERT_TRUE(focus->isShowingFocus());
    // The arrow that first shows the focus must not also move it, so the first button still has
    // it.
    EXPECT_EQ(focus->getFocused(), confirmButton(0)) << "the focus starts on the first button";

    harness_->pressKey(KeyCode::RIGHT_ARROW);
    EXPECT_EQ(focus->getFocused(), confirmButton(1));
    harness_->pressKey(KeyCode::ENTER);  // "KEEP PLAYING"
    harness_->stepSeconds(0.5);
    EXPECT_EQ(harness_->findByKind("ConfirmDialog"), nullptr);
    EXPECT_EQ(game->getSteps(), 1) << "kept";

    harness_->pressKey(KeyCode::R);
    harness_->stepSeconds(0.3);
    // The first dialog is gone and its navigator with it, so the new one has to be looked up
    // again.
    pf::FocusNavigator* again = pf::FocusNavigator::find(harness_->findByKind("ConfirmDialog"));
    ASSERT_NE(again, nullptr);
    harness_->pressKey(KeyCode::TAB);    // shows the focus on "START AGAIN"
    harness_->pressKey(KeyCode::SPACE);  // and presses it
    harness_->stepSeconds(0.5);
    EXPECT_EQ(harness_->findByKind("ConfirmDialog"), nullptr);
    EXPECT_EQ(game->getSteps(), 0);
    // The slide had taken the block to (3, 4); starting again clears both the steps and the
    // position.
    EXPECT_EQ(block->getLocation(), ILocation(3, 3)) << "back at the start";
}

TEST_F(GameKeysTest, OutOfMovesTheDialogTakesTheKeysAndEnterStartsAgain) {
    // Senior 1: fish (1, 3); 1x3 at (4, 1); a solution of 2 gives a limit of 3.
    Game* game = start(1, true);
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getMoveLimit(), 3);
    BlockSprite* bar = game->getBlocks().at(1);
    ASSERT_TRUE(keys().select(bar));
    // Down, up and down again uses up all three moves without freeing the fish, and leaves the bar
    // at (4, 0).
    keys().slide(KeyCode::DOWN_ARROW, 1);
    keys().slide(KeyCode::UP_ARROW, 1);
    keys().slide(KeyCode::DOWN_ARROW, 1);
    ASSERT_TRUE(game->isOutOfMove());
    harness_->stepSeconds(0.3);
    pf::Node* dialog = harness_->findByKind("OutOfMoveDialog");
    ASSERT_NE(dialog, nullptr);
    auto* focus = dynamic_cast<pf::FocusNavigator*>(harness_->findByKind("FocusNavigator", dialog));
    ASSERT_NE(focus, nullptr);

    // Up is free for the bar at this point, so it would slide if the board still received the key.
    keys().slide(KeyCode::UP_ARROW, 1);  // shows the focus; the block stays
    EXPECT_EQ(bar->getLocation(), ILocation(4, 0));
    // Walks down until the button with tag 3 has the focus. The limit of 6 presses turns a missing
    // button into a failed check instead of an endless loop.
    for (int i = 0; i < 6 && !(focus->getFocused() && focus->getFocused()->getTag() == 3); ++i)
        harness_->pressKey(KeyCode::DOWN_ARROW);
    ASSERT_NE(focus->getFocused(), nullptr);
    ASSERT_EQ(focus->getFocused()->getTag(), 3) << "the replay button, at the bottom";
    harness_->pressKey(KeyCode::ENTER);
    harness_->stepSeconds(0.5);
    EXPECT_EQ(harness_->findByKind("OutOfMoveDialog"), nullptr);
    EXPECT_EQ(game->getSteps(), 0);
    EXPECT_EQ(bar->getLocation(), ILocation(4, 1));
}

TEST_F(GameKeysTest, HOpensTheHintPanelWhoseButtonsTakeTheFocus) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    harness_->pressKey(KeyCode::H);
    harness_->stepSeconds(0.5);
    pf::Node* panel = harness_->findByKind("HintPanel");
    ASSERT_NE(panel, nullptr);
    pf::FocusNavigator* focus = pf::FocusNavigator::find(panel);
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(focus->getControls().empty());
    // On the board a first arrow would show the selection, so a selection that stays hidden proves
    // that the key did not get through.
    harness_->pressKey(KeyCode::LEFT_ARROW);
    EXPECT_TRUE(focus->isShowingFocus());
    EXPECT_FALSE(game->isShowingSelection()) << "the arrows stayed in the panel";
    harness_->pressBack();
    harness_->stepSeconds(0.5);
    EXPECT_EQ(harness_->findByKind("HintPanel"), nullptr) << "the back key still closes it";
}

TEST_F(GameKeysTest, TheTutorialByKeysMovesOnlyTheGuidedBlock) {
    // Classic 0: fish (0, 3); 1x2 at (2, 2); 2x1 at (0, 0). Solution: block 0 up 2, fish right 4.
    Game* game = start(0, false);
    ASSERT_NE(game, nullptr);
    BlockSprite* fish = game->getBlocks().at(0);
    BlockSprite* guided = game->getBlocks().at(1);
    BlockSprite* low = game->getBlocks().at(2);
    EXPECT_EQ(game->getMenu(), nullptr);

    // In other levels the first key starts the selection on the fish; here it has to start where
    // the guidance points.
    harness_->pressKey(KeyCode::UP_ARROW);
    EXPECT_EQ(game->getSelectedBlock(), guided) << "the selection starts on the guided block";
    // Another block may be selected but not moved.
    ASSERT_TRUE(keys().select(low));
    // Row 0 is empty to the right of this block, so it is the tutorial's rule and not an obstacle
    // that holds it back.
    keys().slide(KeyCode::RIGHT_ARROW, 1);
    EXPECT_EQ(low->getLocation(), ILocation(0, 0));
    ASSERT_TRUE(keys().select(fish));
    // The guided block still stands in row 3 in front of the fish, so this slide has no room
    // either.
    keys().slide(KeyCode::RIGHT_ARROW, 1);
    EXPECT_EQ(fish->getLocation(), ILocation(0, 3));
    EXPECT_FALSE(game->isMoveInFlight());

    ASSERT_TRUE(keys().select(guided));
    keys().slide(KeyCode::UP_ARROW, 1);  // part of the step: the guidance stays
    harness_->stepSeconds(0.3);
    // The step asks for two cells up. One cell leaves it unfinished, and the guidance must accept
    // the rest as a second slide.
    EXPECT_EQ(game->getHelpState()->step, 0);
    keys().slide(KeyCode::UP_ARROW, 1);
    harness_->stepSeconds(0.3);
    ASSERT_EQ(guided->getLocation(), ILocation(2, 4));
    EXPECT_EQ(game->getHelpState()->step, 1);
    EXPECT_EQ(game->getSelectedBlock(), fish) << "the selection follows the next step";
    // The fish is two cells wide, so four cells bring it to the right edge, columns 4 and 5; from
    // there it leaves by the exit while the loop below waits.
    keys().slide(KeyCode::RIGHT_ARROW, 4);
    for (int i = 0; i < 180 && !game->isSolved(); ++i) harness_->step();
    EXPECT_TRUE(game->isSolved());
}

TEST_F(GameKeysTest, TheLegendListsTheLevelsKeysAndClosedStaysClosedAfterARestart) {
    Game* game = start(1, true);
    ASSERT_NE(game, nullptr);
    auto* legend = dynamic_cast<KeyLegend*>(game->getKeyLegend());
    ASSERT_NE(legend, nullptr);
    // The vectors are compared whole, so the order of the lines counts as well as their text.
    const std::vector<std::string> seniorLines = {STR(kStrKeysSlide), STR(kStrKeysSelect), STR(kStrKeysUndo),
                                                  STR(kStrKeysReset), STR(kStrKeysHint),   STR(kStrKeysBack)};
    EXPECT_EQ(legend->getLines(), seniorLines);
    // In the corner above the board, clear of it.
    const pf::Rect label = legend->getLabel()->getBoundingBox();
    // Leaves more than 24 units between the board's top edge and the label.
    EXPECT_GT(label.getMinY(), getTopRight().y + 24);
    EXPECT_LE(label.getMaxX(), getVisibleWidth());

    Game* intro = start(0, true);
    ASSERT_NE(intro, nullptr);
    ASSERT_NE(intro->getSeniorTips(), nullptr);
    // The legend is read after a frame has run, both here and after the tap that closes the
    // introduction.
    harness_->step();
    ASSERT_NE(intro->getKeyLegend(), nullptr);
    EXPECT_FALSE(intro->getKeyLegend()->isVisible())
        << "it waits while the senior introduction covers its corner";
    harness_->stepSeconds(2.1);
    harness_->tap(pf::Vec2(40, 40));
    harness_->step();
    EXPECT_TRUE(intro->getKeyLegend()->isVisible());

    Game* tutorial = start(0, false);
    ASSERT_NE(tutorial, nullptr);
    // The trailing underscore is needed because short is a keyword.
    auto* short_ = dynamic_cast<KeyLegend*>(tutorial->getKeyLegend());
    ASSERT_NE(short_, nullptr);
    EXPECT_EQ(short_->getLines(),
              (std::vector<std::string>{STR(kStrKeysSlide), STR(kStrKeysSelect), STR(kStrKeysBack)}))
        << "the tutorial has no bar: no R, H or Z";

    const pf::Node* cross = short_->getCloseButton();
    // The button's position is relative to its parent, while a tap is given in world coordinates.
    harness_->tap(cross->getParent()->convertToWorldSpace(cross->getPosition()));
    harness_->stepSeconds(0.5);
    // Both ways of finding it must fail: the game has to forget its pointer, and the node has to
    // be gone from the scene.
    EXPECT_EQ(tutorial->getKeyLegend(), nullptr);
    EXPECT_EQ(harness_->findByKind("KeyLegend"), nullptr);
    EXPECT_TRUE(Settings::getBool(Settings::kDidDismissKeyLegend, false));

    // After the restart the sprite frames and levels are loaded again, in the order
    // ShippedLevelKeysTest uses, before a game can start. What has to survive is the stored
    // setting.
    harness_->simulateRestart();
    pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("res/main.plist"));
    frames->addSpriteFramesWithFile(SkinManager::getInstance()->getSkin().plist);
    frames->addSpriteFramesWithFile("res/en.plist");
    LevelManager::getInstance()->loadLevels();
    // Another level than the tutorial where the legend was closed, so the choice is seen to hold
    // beyond that level.
    Game* later = start(1, false);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->getKeyLegend(), nullptr) << "closed for good";
    EXPECT_EQ(harness_->findByKind("KeyLegend"), nullptr);
}

TEST_F(GameKeysTest, AHostWithoutAKeyboardGetsNoKeyPlayButKeepsTheBackKey) {
    // Set before start(), so that the game is built for a host without keys.
    host_.keyboard = false;
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getKeyLegend(), nullptr);
    BlockSprite* block = game->getBlocks().at(1);
    // With a keyboard these would show the selection, move it or slide a block, open the hint
    // panel and restart. The 60 frames that follow give a late effect time to show.
    for (KeyCode key : {KeyCode::TAB, KeyCode::UP_ARROW, KeyCode::UP_ARROW, KeyCode::H, KeyCode::R})
        harness_->pressKey(key);
    harness_->step(60);
    EXPECT_FALSE(game->isShowingSelection());
    EXPECT_EQ(block->getLocation(), ILocation(3, 3));
    EXPECT_EQ(harness_->findByKind("HintPanel"), nullptr);

    // The move is made by touch, since the keys do nothing here.
    dragBy(block, 0, 1);
    harness_->pressBack();
    harness_->stepSeconds(0.3);
    pf::Node* dialog = harness_->findByKind("ConfirmDialog");
    ASSERT_NE(dialog, nullptr) << "the back key asks as before";
    EXPECT_EQ(pf::FocusNavigator::find(dialog), nullptr) << "no keyboard focus";
    // Searches the whole scene, so a navigator attached anywhere else would be found too.
    EXPECT_EQ(harness_->findByKind("FocusNavigator"), nullptr);
}

TEST_F(GameKeysTest, TheHintMenuAndTheMoreMenuTakeTheFocusWhileShown) {
    // The coins are added before the game starts, because the rest depends on useHint() going
    // through.
    IapManager::getInstance()->addCoins(20, false);
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->useHint());
    harness_->stepSeconds(3.0);
    pf::Menu* hintMenu = game->getHintMenu();
    ASSERT_NE(hintMenu, nullptr);
    pf::FocusNavigator* focus = pf::FocusNavigator::find(hintMenu);
    ASSERT_NE(focus, nullptr);
    harness_->pressKey(KeyCode::RIGHT_ARROW);  // shows "Try again"
    harness_->pressKey(KeyCode::RIGHT_ARROW);  // "Next stage"
    // The focus is checked for null before its tag is read, which would otherwise crash instead of
    // failing.
    ASSERT_NE(focus->getFocused(), nullptr);
    EXPECT_EQ(focus->getFocused()->getTag(), Game::kTagHintNext);
    harness_->pressKey(KeyCode::ENTER);
    for (int i = 0; i < 120 && !game->isSolved(); ++i) harness_->step();
    EXPECT_TRUE(game->isSolved()) << "Next stage by Enter ends the level";

    Game* next = start(1, false);
    ASSERT_NE(next, nullptr);
    // Opened by a direct call and not by a key, so only the focus inside the menu is under test.
    next->showMoreMenu();
    harness_->stepSeconds(0.5);
    pf::FocusNavigator* more = pf::FocusNavigator::find(next->getMoreMenu());
    ASSERT_NE(more, nullptr);
    harness_->pressKey(KeyCode::TAB);
    // The first Tab shows the focus and the second moves it; on the board they would have shown
    // the selection.
    harness_->pressKey(KeyCode::TAB);
    EXPECT_FALSE(next->isShowingSelection()) << "Tab went to the menu's buttons";
    ASSERT_NE(more->getFocused(), nullptr);
    // Puts the focus straight on the close button, so the check does not depend on the order of
    // the menu's buttons.
    more->setFocused(next->getMoreMenu()->getChildByTag(Game::kTagCloseMore));
    harness_->pressKey(KeyCode::SPACE);
    EXPECT_FALSE(next->isMoreMenuShowing());
    harness_->pressKey(KeyCode::TAB);
    EXPECT_TRUE(next->isShowingSelection()) << "closed, the keys play again";
}

// The shipped packs: levels of several blocks whose solutions slide blocks by several cells.
class ShippedLevelKeysTest : public ::testing::TestWithParam<SolveCase> {
protected:
    // The harness comes first, with a design size worked out from its frame size. The stores are
    // reset before the skin is asked for its plist and the levels are loaded, so nothing saved by
    // an earlier test shapes them. The host is set last, but before a game is created.
    void SetUp() override {
        pftest::HarnessOptions options;
        options.designSize =
            AppDelegate::designResolutionFor(options.frameSize.width, options.frameSize.height);
        harness_ = std::make_unique<pftest::TestHarness>(options);
        resetGameStores();
        pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("res/main.plist"));
        frames->addSpriteFramesWithFile(SkinManager::getInstance()->getSkin().plist);
        frames->addSpriteFramesWithFile("res/en.plist");
        LevelManager::getInstance()->loadLevels();
        host_.keyboard = true;
        Rovav::setHost(&host_);
    }
    // The harness goes while the host is still set, then the stores are cleared, and the pointer
    // to host_ is dropped before the fixture ends.
    void TearDown() override {
        harness_.reset();
        resetGameStores();
        Rovav::setHost(nullptr);
    }
    std::unique_ptr<pftest::TestHarness> harness_;
    RecordingHost host_;
};

TEST_P(ShippedLevelKeysTest, TheStoredSolutionPlayedByKeysSolvesTheLevelInItsMoves) {
    const SolveCase c = GetParam();
    LevelManager* levels = LevelManager::getInstance();
    ASSERT_LT(c.level, levels->getNumOfLevels(c.senior));
    std::vector<HintAction> solution;
    levels->loadHint(c.senior, c.level, solution);
    // A shorter solution would hardly exercise a run of several slides, and an empty one would
    // make the step count meaningless.
    ASSERT_GE(solution.size(), 3u);
    pf::Scene* scene = Game::createScene(c.level, c.senior);
    ASSERT_NE(scene, nullptr);
    harness_->runScene(scene);
    Game* game = Game::current;
    ASSERT_NE(game, nullptr);
    if (game->getSeniorTips()) {
        harness_->stepSeconds(2.1);
        // Any play key will do to dismiss the tips. Should this Tab also show the selection,
        // select() copes, because it looks at the selection before it presses.
        harness_->pressKey(KeyCode::TAB);
    }
    KeyPlayer(*harness_).play(solution);
    ASSERT_TRUE(game->isSolved());
    // The exit is counted in the senior pack only: 5 stored moves give 5 steps there and 4 in the
    // classic pack.
    EXPECT_EQ(game->getSteps(), static_cast<int>(solution.size()) - (c.senior ? 0 : 1));
    if (c.senior) {
        EXPECT_TRUE(game->isPerfect());
    }
}

INSTANTIATE_TEST_SUITE_P(Packs, ShippedLevelKeysTest,
                         ::testing::Values(SolveCase{5, false}, SolveCase{40, false}, SolveCase{3, true},
                                           SolveCase{20, true}),
                         [](const ::testing::TestParamInfo<SolveCase>& info) {
                             return std::string(info.param.senior ? "Senior" : "Classic") +
                                    std::to_string(info.param.level);
                         });

}  // namespace
