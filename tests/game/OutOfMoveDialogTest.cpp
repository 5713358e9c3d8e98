// The move limit of the senior pack end to end: a level played to its limit, the dialog's
// three ways on (coins, a video, a new start), touched like a player, with the host's video
// answers played as the host would send them.
#include "game/OutOfMoveDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdManager.h"
#include "app/Rovav.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/Label.h"
#include "platform/scene/Scene.h"
#include "platform/ui/MenuItemSprite.h"
#include "shop/IapManager.h"
#include "tests/harness/GameTestEnv.h"
#include "tests/harness/RecordingHost.h"
#include "ui/Strings.h"

namespace {

pf::Vec2 worldOf(const pf::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

}  // namespace

class OutOfMoveTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Rovav::setHost(&host_);
        host_.adReady = false;  // no reward box drifting over the board unless a case wants videos
    }
    void TearDown() override {
        pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
        GameTest::TearDown();
        Rovav::setHost(nullptr);
    }

    // Senior level 1 (the 1x3 block at (4, 1), limit 3) with `coins` coins, played to its
    // limit by dragging the tall block down and up; the dialog's entrance has run.
    Game* playToTheLimit(int coins) {
        IapManager* iap = IapManager::getInstance();
        iap->useCoins(iap->getCoins());
        iap->addCoins(coins, false);
        Game* game = start(1, true);
        if (!game) return nullptr;
        AdManager::getInstance()->reset();  // no reward box drifting over the drags
        BlockSprite* tall = game->getBlocks().at(1);
        dragBy(tall, 0, -1);
        dragBy(tall, 0, 1);
        EXPECT_EQ(dialog(), nullptr) << "one move below the limit";
        dragBy(tall, 0, -1);
        harness_->stepSeconds(0.3);
        return game;
    }
    OutOfMoveDialog* dialog() const {
        return dynamic_cast<OutOfMoveDialog*>(harness_->findByKind("OutOfMoveDialog"));
    }
    void press(OutOfMoveDialog::kTag tag) {
        OutOfMoveDialog* shown = dialog();
        ASSERT_NE(shown, nullptr);
        harness_->tap(worldOf(shown->getButton(tag)));
    }
    int videosAsked() const { return static_cast<int>(host_.callsStartingWith("showAd(2)").size()); }
    // The largest scale of the steps label over the next `seconds` (its pulse).
    float peakStepsScale(Game* game, double seconds) {
        float peak = 0;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            harness_->step();
            peak = std::max(peak, game->getStepsLabel()->getScale());
        }
        return peak;
    }
    int rewardSounds() const {
        int n = 0;
        for (const auto& play : harness_->audio().plays())
            if (play.path.find("sfx/win.mp3") != std::string::npos) ++n;
        return n;
    }

    RecordingHost host_;
};

TEST_F(OutOfMoveTest, TheLimitOpensTheDialogAndFiveMovesForEightCoinsLetThePlayGoOn) {
    Game* game = playToTheLimit(8);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->isOutOfMove());
    OutOfMoveDialog* shown = dialog();
    ASSERT_NE(shown, nullptr) << "opened by the move that reached the limit";
    EXPECT_EQ(shown->getParent(), harness_->runningScene());
    EXPECT_EQ(shown->getTag(), OutOfMoveDialog::kDialogTag);
    EXPECT_EQ(shown->getLocalZOrder(), OutOfMoveDialog::kZOrder);
    EXPECT_EQ(shown->getOpacity(), 102);
    EXPECT_FALSE(shown->getButton(OutOfMoveDialog::kTagVideo)->isEnabled()) << "no video ready: grey";
    EXPECT_EQ(game->getStepsLabel()->getString(), "3/3");

    // The board beneath takes no drag while the dialog is up.
    BlockSprite* tall = game->getBlocks().at(1);
    dragBy(tall, 0, 1);
    EXPECT_EQ(tall->getLocation(), ILocation(4, 0));

    const int soundsBefore = rewardSounds();
    press(OutOfMoveDialog::kTagBuy);
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 0) << "exactly 8 coins buy the moves";
    EXPECT_EQ(game->getMoveLimit(), 8);
    EXPECT_EQ(game->getStepsLabel()->getString(), "3/8");
    EXPECT_FALSE(game->isOutOfMove());
    EXPECT_EQ(rewardSounds(), soundsBefore + 1);
    EXPECT_NE(harness_->findByName(Game::kNameFlash), nullptr) << "the board flashes";
    harness_->stepSeconds(0.3);
    EXPECT_EQ(dialog(), nullptr) << "closed after the purchase";
    EXPECT_NEAR(peakStepsScale(game, 1.0), 1.5f, 0.01f) << "the new limit pulses";
    EXPECT_FLOAT_EQ(game->getStepsLabel()->getScale(), 1.0f);

    dragBy(tall, 0, 1);
    EXPECT_EQ(tall->getLocation(), ILocation(4, 1)) << "drags are taken again";
    EXPECT_EQ(game->getSteps(), 4);
}

TEST_F(OutOfMoveTest, TooFewCoinsOrAFailedSaveBuyNothingAndSaySo) {
    const struct {
        const char* what;
        int coins;
        bool saveFails;
        kString toast;
    } cases[] = {
        {"7 coins", 7, false, kStrNotEnoughCoins},
        {"a save that fails", 20, true, kStrCoinsNotSaved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game* game = playToTheLimit(c.coins);
        ASSERT_NE(game, nullptr);
        if (c.saveFails)
            pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(
                [](const std::string&, const std::string&) { return false; });
        harness_->clearLog();
        press(OutOfMoveDialog::kTagBuy);
        pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
        EXPECT_EQ(IapManager::getInstance()->getCoins(), c.coins) << "the coins stay";
        EXPECT_EQ(game->getMoveLimit(), 3);
        EXPECT_TRUE(game->isOutOfMove());
        EXPECT_TRUE(harness_->logContains("toast:" + STR(c.toast)));
        harness_->stepSeconds(0.5);
        ASSERT_NE(dialog(), nullptr) << "the dialog stays";
        EXPECT_FALSE(dialog()->isDismissing());
    }
    IapManager::getInstance()->invalidateCache();
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 20) << "nothing spent on file either";
}

TEST_F(OutOfMoveTest, AVideoWatchedToTheEndGivesFiveMovesAndOneClosedEarlyNothing) {
    host_.adReady = true;
    Game* game = playToTheLimit(20);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(dialog()->getButton(OutOfMoveDialog::kTagVideo)->isEnabled());
    AdManager* ads = AdManager::getInstance();

    press(OutOfMoveDialog::kTagVideo);
    press(OutOfMoveDialog::kTagVideo);  // a double tap asks once
    EXPECT_EQ(videosAsked(), 1);
    ads->onRewardAdClosed();  // closed before its end
    harness_->stepSeconds(0.3);
    EXPECT_EQ(game->getMoveLimit(), 3);
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 20);
    ASSERT_NE(dialog(), nullptr) << "still offering";

    press(OutOfMoveDialog::kTagVideo);
    EXPECT_EQ(videosAsked(), 2);
    ads->onRewardAdCompleted();
    ads->onRewardAdClosed();
    ads->onRewardAdClosed();  // a second close pays nothing more
    EXPECT_EQ(game->getMoveLimit(), 8);
    EXPECT_EQ(game->getStepsLabel()->getString(), "3/8");
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 20) << "moves, not coins";
    EXPECT_EQ(host_.callsStartingWith("onEvent(rewardSteps)").size(), 1u);
    EXPECT_NEAR(peakStepsScale(game, 1.2), 1.8f, 0.01f) << "a video's moves pulse larger";
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(OutOfMoveTest, ReplayStartsOverAndKeepsTheRaisedLimit) {
    Game* game = playToTheLimit(20);
    ASSERT_NE(game, nullptr);
    BlockSprite* tall = game->getBlocks().at(1);
    press(OutOfMoveDialog::kTagBuy);
    press(OutOfMoveDialog::kTagBuy);  // a double tap buys once
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 12);
    EXPECT_EQ(game->getMoveLimit(), 8);
    harness_->stepSeconds(0.3);

    // Five more moves reach the new limit, and the dialog comes back on the last of them.
    dragBy(tall, 0, 2);
    dragBy(tall, 0, -1);
    dragBy(tall, 0, -1);
    dragBy(tall, 0, 1);
    EXPECT_EQ(dialog(), nullptr);
    dragBy(tall, 0, 1);
    harness_->stepSeconds(0.3);
    ASSERT_EQ(game->getSteps(), 8);
    ASSERT_NE(dialog(), nullptr);

    press(OutOfMoveDialog::kTagReplay);
    harness_->stepSeconds(0.3);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(game->getSteps(), 0);
    EXPECT_EQ(game->getMoveLimit(), 8) << "the bought moves stay for this play";
    EXPECT_EQ(game->getStepsLabel()->getString(), "0/8");
    EXPECT_EQ(tall->getLocation(), ILocation(4, 1)) << "back at the start (from (4, 2))";
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 12);

    // A new play of the level starts from the computed limit again.
    Game* again = start(1, true);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getMoveLimit(), 3);
}

TEST_F(OutOfMoveTest, TheExitDragAtTheLastMoveSolvesWithoutTheDialog) {
    Game* game = start(1, true);
    ASSERT_NE(game, nullptr);
    dragBy(game->getBlocks().at(1), 0, -1);
    dragBy(game->getGoalBlock(), 1, 0);
    ASSERT_EQ(game->getSteps(), 2);
    dragBy(game->getGoalBlock(), 3, 0);
    stepUntilSolved();
    ASSERT_TRUE(game->isSolved());
    EXPECT_EQ(game->getSteps(), 3);
    EXPECT_EQ(dialog(), nullptr);
}
