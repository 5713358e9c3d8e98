// The floating reward box in the play scene, touched like a player would: its drift, its
// taps, the video it opens and the interstitial it falls back to when videos are off.

#include <string>

#include "ads/AdBox.h"
#include "ads/AdManager.h"
#include "ads/RewardAd.h"
#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "platform/core/Director.h"
#include "platform/resources/SpriteFrame.h"
#include "shop/IapManager.h"
#include "tests/ads/AdsTestEnv.h"
#include "tests/harness/GameStores.h"

namespace {

class RewardAdTest : public AdsTest {
protected:
    // The chest's centre in world coordinates.
    static pf::Vec2 chestCentre(const AdBox* box) {
        return box->convertToWorldSpace(box->getBase()->getPosition());
    }
    static std::string frameOf(const pf::Sprite* s) {
        return s && s->getSpriteFrame() ? s->getSpriteFrame()->getName() : "";
    }
};

}  // namespace

TEST_F(RewardAdTest, TheBoxComesTwoSecondsIntoALevelDriftsThirtySecondsAndComesAgain) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    harness_->stepSeconds(1.9);
    EXPECT_EQ(RewardAd::current(), nullptr);
    harness_->stepSeconds(0.2);
    RewardAd* layer = RewardAd::current();
    ASSERT_NE(layer, nullptr) << "2 s after the level began";
    EXPECT_EQ(layer->getParent(), game->getParent()) << "a child of the play scene";
    EXPECT_EQ(layer->getLocalZOrder(), 11) << "skin 0";
    AdBox* box = layer->getBox();
    const float w = box->getContentSize().width;
    EXPECT_NEAR(box->getPositionX(), -w / 2, 6) << "from just outside the left edge";
    EXPECT_EQ(frameOf(box->getBase()), "ad_base_nor.png");
    EXPECT_EQ(frameOf(box->getCover()), "ad_box_cover.png");
    EXPECT_TRUE(RewardAd::isShowing());

    // Halfway it is mid-screen; a second show changes nothing while it drifts.
    harness_->stepSeconds(15);
    const float mid = box->getPositionX();
    EXPECT_NEAR(mid, getVisibleWidth() / 2, 10);
    RewardAd::show();
    EXPECT_FLOAT_EQ(box->getPositionX(), mid);
    // After 30 s it has passed the right edge and no longer counts.
    harness_->stepSeconds(15.2);
    EXPECT_FALSE(RewardAd::isShowing());
    EXPECT_EQ(RewardAd::current(), layer) << "the layer stays";
    // The next offer comes 40 s after the level began, from the left again.
    harness_->stepSeconds(40 - 32.3 + 0.1);
    EXPECT_TRUE(RewardAd::isShowing());
    EXPECT_LT(box->getPositionX(), 0);
}

TEST_F(RewardAdTest, NoBoxWhenTheHostHasNothingReady) {
    host_.adReady = false;
    start(1, false);
    harness_->stepSeconds(45);
    EXPECT_EQ(RewardAd::current(), nullptr);
}

TEST_F(RewardAdTest, TouchesOffTheBoxReachThePlaySceneAndADragOffItDoesNotOpenIt) {
    Game* game = start(1, false);
    harness_->stepSeconds(2.5);
    RewardAd* layer = RewardAd::current();
    ASSERT_NE(layer, nullptr);
    AdBox* box = layer->getBox();
    // A touch on the board is the play scene's: the block moves.
    dragBy(game->getBlocks()[1], 0, 1);
    EXPECT_EQ(game->getSteps(), 1);
    // Pressed on the chest, released off it: the normal frames again, nothing opens.
    const pf::Vec2 at = chestCentre(box);
    harness_->touchBegin(at);
    EXPECT_EQ(frameOf(box->getBase()), "ad_base_click.png");
    EXPECT_EQ(frameOf(box->getWater()), "ad_water_click.png");
    harness_->touchMove(at + pf::Vec2(0, 400));
    harness_->touchEnd(at + pf::Vec2(0, 400));
    EXPECT_EQ(frameOf(box->getBase()), "ad_base_nor.png");
    EXPECT_EQ(frameOf(box->getWater()), "ad_water_nor.png");
    harness_->stepSeconds(0.5);
    EXPECT_EQ(adsShown(2), 0);
    EXPECT_EQ(box->getCover()->getPosition(), box->coverRestPosition());
}

TEST_F(RewardAdTest, ATapLiftsTheLidOpensTheVideoAndAWatchedVideoPaysEight) {
    start(1, false);
    harness_->stepSeconds(3);
    AdBox* box = RewardAd::current()->getBox();
    const int coins = IapManager::getInstance()->getCoins();
    harness_->tap(chestCentre(box));
    harness_->tap(chestCentre(box));  // a double tap opens once
    harness_->stepSeconds(0.3);
    EXPECT_NEAR(box->getCover()->getPositionY(), box->coverRestPosition().y + 50, 0.5) << "the lid lifted";
    EXPECT_EQ(adsShown(2), 1);
    EXPECT_EQ(host_.callsStartingWith("onEvent(adbox)").size(), 1u);
    harness_->stepSeconds(1.1);
    EXPECT_EQ(RewardAd::current(), nullptr) << "the box faded and went";

    AdManager::getInstance()->onRewardAdCompleted();
    AdManager::getInstance()->onRewardAdClosed();
    EXPECT_EQ(IapManager::getInstance()->getCoins(), coins + AdManager::kRewardCoins);
    EXPECT_EQ(host_.callsStartingWith("onEvent(rewardHint)").size(), 1u);
}

TEST_F(RewardAdTest, WithVideosOffTheBoxPaysOneCoinAndAnInterstitialFollows) {
    host_.adEnabled = false;  // every unit reported off: the box falls back to unit 1...
    start(1, false);
    harness_->stepSeconds(2.5);
    // ...and shows only because the host, asked whether that unit is ready, says yes.
    ASSERT_NE(RewardAd::current(), nullptr);
    AdBox* box = RewardAd::current()->getBox();
    EXPECT_EQ(frameOf(box->getBase()), "iad_base_nor.png");
    EXPECT_EQ(frameOf(box->getCover()), "iad_box_cover.png");
    const int coins = IapManager::getInstance()->getCoins();
    harness_->touchBegin(chestCentre(box));
    EXPECT_EQ(frameOf(box->getBase()), "iad_base_click.png");
    harness_->touchEnd(chestCentre(box));
    harness_->stepSeconds(0.3);
    EXPECT_EQ(IapManager::getInstance()->getCoins(), coins + 1) << "at once";
    EXPECT_EQ(adsShown(1), 0);
    harness_->stepSeconds(2.5);
    EXPECT_EQ(adsShown(1), 1) << "2.5 s later";
    EXPECT_EQ(adsShown(2), 0);
    // The next offers (every 40 s of the level) wait 120 s after the interstitial: none at
    // 40, 80 and 120 s, one at 160 s.
    harness_->stepSeconds(121 - 5.6);
    EXPECT_EQ(RewardAd::current(), nullptr);
    harness_->stepSeconds(40);
    EXPECT_NE(RewardAd::current(), nullptr);
}

TEST_F(RewardAdTest, ThePlaySceneClosesTheBoxWhenTheLevelIsSolvedOrAHintIsUsed) {
    for (bool hint : {false, true}) {
        SCOPED_TRACE(hint ? "hint" : "solved");
        resetGameStores();
        Game* game = start(1, false);
        harness_->stepSeconds(2.5);
        ASSERT_TRUE(RewardAd::isShowing());
        if (hint) {
            IapManager::getInstance()->addCoins(8, false);
            game->useHint();
        } else {
            dragBy(game->getBlocks()[1], 0, 1);
            dragBy(game->getGoalBlock(), 4, 0);
        }
        harness_->stepSeconds(1.2);
        EXPECT_EQ(RewardAd::current(), nullptr);
    }
}

TEST_F(RewardAdTest, TheTrackFollowsTheSkinAndTheScreen) {
    const struct {
        int skin;
        float tall;  // visible height
        float y;
    } cases[] = {{0, 1334, 132}, {2, 1334, 172}, {8, 1334, 132}, {0, 1624, 252},
                 {2, 1624, 292}, {8, 1624, 272}, {1, 1624, 272}};
    for (const auto& c : cases) {
        SecureSettings::setInt("skin", c.skin);
        // A design space of the frame's (9:16) aspect, so that all of it is visible.
        pf::Director::getInstance()->setDesignResolutionSize(c.tall * 1080 / 1920, c.tall,
                                                             pf::ResolutionPolicy::Cover);
        EXPECT_FLOAT_EQ(RewardAd::getOffsetY(), c.y) << c.skin << " " << c.tall;
    }
}
