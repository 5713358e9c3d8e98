// The hint panel end to end: opened by the play scene's hint button, its buttons touched like
// a player's, the host's video answers played as the host would send them.
#include "shop/HintPanel.h"

#include <gtest/gtest.h>

#include "ads/AdManager.h"
#include "app/Utils.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "platform/core/Application.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "shop/IapManager.h"
#include "tests/shop/RewardTestEnv.h"
#include "ui/Strings.h"

// Plays a level, opens the panel through the real hint button and answers for the host. The
// helpers build on each other: openOver calls play and then open, and a null from any of them is
// passed on so that the case's own ASSERT reports it.
class HintPanelTest : public RewardTest {
protected:
    void SetUp() override {
        RewardTest::SetUp();
        // Set after the base SetUp and before a level starts. A case that needs videos turns it on
        // again.
        host_.adReady = false;  // no reward box over the board unless a case wants videos
    }
    void TearDown() override {
        // The hook sits in a singleton that outlives the case, so it is cleared here as well;
        // otherwise the saves of later cases could fail.
        pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
        RewardTest::TearDown();
    }

    // Empties the balance first, so that the amount given is the exact balance whatever was there
    // before.
    static void setCoins(int coins) {
        IapManager* iap = IapManager::getInstance();
        iap->useCoins(iap->getCoins());
        iap->addCoins(coins, false);
    }
    // Starts the level with no reward box to come over the board.
    Game* play(int level, bool senior) {
        Game* game = start(level, senior);
        if (game) AdManager::getInstance()->reset();
        h().stepSeconds(0.3);  // the scene has faded in
        return game;
    }
    // Opens the panel with the bar's hint button; its entrance has run.
    HintPanel* open(Game* game) {
        // A null game or a missing button ends in a null panel instead of a crash.
        pf::Node* button = game ? game->getMenu()->getChildByTag(Game::kTagHint) : nullptr;
        if (!button) return nullptr;
        // The button's position is relative to its parent, and a tap needs world coordinates.
        h().tap(button->getParent()->convertToWorldSpace(button->getPosition()));
        h().stepSeconds(0.3);
        return panel();
    }
    HintPanel* openOver(int level, bool senior) { return open(play(level, senior)); }
    // Searches the scene anew at each call, so it returns null once the panel has been removed.
    HintPanel* panel() const { return dynamic_cast<HintPanel*>(h().findByKind("HintPanel")); }
    pftest::TestHarness& h() const { return *harness_; }
    // Grey takes three things together: the item is disabled, its disabled picture is shown and
    // its normal one is hidden. Checking isEnabled alone would miss a button that still looks
    // active.
    static bool isGrey(const pf::MenuItem* button) {
        auto* item = dynamic_cast<const pf::MenuItemSprite*>(button);
        return item && !item->isEnabled() && item->getDisabledImage()->isVisible() &&
               !item->getNormalImage()->isVisible();
    }
    // The count runs over the whole case, so a second request is seen as 2 and not as 1 again.
    int videosAsked() const { return static_cast<int>(host_.callsStartingWith("showAd(2)").size()); }
};

TEST_F(HintPanelTest, AHintBoughtForEightCoinsReplaysTheSolutionFromTheStart) {
    setCoins(20);
    Game* game = play(2, true);
    ASSERT_NE(game, nullptr);
    BlockSprite* wide = game->getBlocks().at(1);  // 2x1 at (1, 0)
    // Three cells to the right, from (1, 0) to (4, 0), counted as one step however long the drag
    // is.
    dragBy(wide, 3, 0);                           // off the solution's path
    ASSERT_EQ(game->getSteps(), 1);

    HintPanel* shown = open(game);
    ASSERT_NE(shown, nullptr);
    // On a free board this drag would bring the block back to (1, 0).
    dragBy(wide, -3, 0);
    EXPECT_EQ(wide->getLocation(), ILocation(4, 0)) << "the board beneath takes no drag";
    EXPECT_EQ(shown->getParent(), h().runningScene());
    EXPECT_EQ(shown->getLocalZOrder(), HintPanel::kZOrder);
    EXPECT_EQ(shown->getLevel(), 2);
    EXPECT_EQ(shown->getBalanceLabel()->getString(), "YOU HAVE 20 COINS");
    ASSERT_TRUE(shown->getHintButton()->isEnabled());

    tap(shown->getHintButton());
    tap(shown->getHintButton());  // a double tap buys once
    // 20 - 8. A second purchase would leave 4.
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 12);
    EXPECT_TRUE(game->isReplaying());
    EXPECT_TRUE(game->isHintUsed());
    EXPECT_TRUE(shown->isDismissing());
    h().stepSeconds(0.3);
    EXPECT_EQ(panel(), nullptr) << "closed once the hint is bought";

    // right 2, left 2, down 1, fish right 4, from the start layout.
    h().stepSeconds(2.6);
    EXPECT_FALSE(game->isReplaying());
    EXPECT_EQ(wide->getLocation(), ILocation(1, 0));
    EXPECT_EQ(game->getGoalBlock()->getLocation(), ILocation(4, 3));
    // The player's own drag is not in this count: the replay went back to the start layout and
    // counted its four moves from 0.
    EXPECT_EQ(game->getSteps(), 4);
    EXPECT_NE(game->getHintMenu(), nullptr);
}

TEST_F(HintPanelTest, WithSevenCoinsTheButtonIsGreyUntilAVideoWatchedToTheEndPaysEight) {
    setCoins(7);
    host_.adReady = true;
    HintPanel* shown = openOver(1, false);
    ASSERT_NE(shown, nullptr);
    // openOver returns only the panel, so the game is taken from the global pointer.
    Game* game = Game::current;
    ASSERT_TRUE(isGrey(shown->getHintButton()));
    // With 7 coins against a price of 8, a tap must neither start the replay nor touch the
    // balance.
    tap(shown->getHintButton());
    EXPECT_FALSE(game->isReplaying());
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 7);
    ASSERT_NE(shown->getVideoButton(), nullptr);
    ASSERT_TRUE(shown->getVideoButton()->isEnabled());
    AdManager* ads = AdManager::getInstance();

    // Closed before its end: nothing.
    tap(shown->getVideoButton());
    tap(shown->getVideoButton());  // a double tap asks once
    EXPECT_EQ(videosAsked(), 1);
    // Closed with no completion before it means that the player gave up, so nothing is paid. The
    // button must then be usable again, as the next request shows.
    ads->onRewardAdClosed();
    h().stepSeconds(0.5);
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 7);
    EXPECT_TRUE(isGrey(shown->getHintButton()));
    EXPECT_EQ(panel(), shown);

    // Watched to the end: 8 coins, and the hint can be bought with the panel still open.
    tap(shown->getVideoButton());
    EXPECT_EQ(videosAsked(), 2);
    // The host reports completion first and closing second; the reward belongs to the completion.
    ads->onRewardAdCompleted();
    ads->onRewardAdClosed();
    ads->onRewardAdCompleted();  // late or repeated answers pay nothing more
    ads->onRewardAdClosed();
    // 7 + 8. Paying for the repeated completion as well would give 23.
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 15);
    EXPECT_EQ(shown->getBalanceLabel()->getString(), "YOU HAVE 15 COINS");
    EXPECT_TRUE(shown->getHintButton()->isEnabled());
    // The reward's animation comes and goes over the panel, which has to outlast it.
    h().stepSeconds(2.5);  // the coin animation
    ASSERT_EQ(panel(), shown) << "the panel stayed open";
    EXPECT_FALSE(shown->isDismissing());
    tap(shown->getHintButton());
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 7);
    EXPECT_TRUE(game->isReplaying());
}

TEST_F(HintPanelTest, ButtonsByTheHostsVideos) {
    const float W = getVisibleWidth();
    const struct {
        const char* what;
        bool enabled, ready;
        bool videoButton, videoEnabled;
    } cases[] = {
        {"videos ready", true, true, true, true},
        {"videos not ready", true, false, true, false},
        {"no videos at all", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Coins are reset in each round, so the layout is always checked with an affordable hint.
        setCoins(20);
        // The host's answers are set before the panel opens, since they decide which buttons it is
        // built with.
        host_.adEnabled = c.enabled;
        host_.adReady = c.ready;
        HintPanel* shown = openOver(1, false);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getSheet()->getContentSize(), pf::Size(W, 358));
        EXPECT_EQ(shown->getSheet()->getPosition(), pf::Vec2(0, 0)) << "slid up to the bottom";
        EXPECT_EQ(shown->getOpacity(), 51);
        // Two buttons share the width less a margin of 40 at each side and a gap of 50; a single
        // one takes all but the margins. At a width of 750 that is 310 each, or 670.
        const float t = c.videoButton ? (W - 130) / 2 : W - 80;
        pf::MenuItem* hint = shown->getHintButton();
        EXPECT_EQ(hint->getContentSize(), pf::Size(t, 128));
        // Positions are button centres: the left one starts at the margin of 40, and a lone button
        // sits in the middle.
        EXPECT_FLOAT_EQ(hint->getPositionX(), c.videoButton ? 40 + t / 2 : W / 2);
        // Heights are measured down from the sheet's top edge at 358, so the buttons lie at 154
        // and the balance at 275.
        EXPECT_FLOAT_EQ(hint->getPositionY(), 358 - 204);
        ASSERT_EQ(shown->getVideoButton() != nullptr, c.videoButton);
        if (c.videoButton) {
            EXPECT_FLOAT_EQ(shown->getVideoButton()->getPositionX(), W - 40 - t / 2);
            EXPECT_EQ(shown->getVideoButton()->isEnabled(), c.videoEnabled);
        }
        pf::Label* balance = shown->getBalanceLabel();
        // The label is placed by its centre; taking off half its width gives the left edge, which
        // stays at 122 however long the text is.
        EXPECT_FLOAT_EQ(balance->getPositionX() - getWidth(balance) / 2, 122);
        EXPECT_FLOAT_EQ(balance->getPositionY(), 358 - 83);
        EXPECT_EQ(balance->getTextColor(), pf::Color4B::BLACK);
    }
}

TEST_F(HintPanelTest, ClosingByATapAboveTheSheetAfterASecondOrTheBackKey) {
    HintPanel* shown = openOver(1, false);
    ASSERT_NE(shown, nullptr);
    // The sheet is 358 high, so y = 900 is above it and y = 200 is on it.
    h().tap(pf::Vec2(getVisibleWidth() / 2, 900));
    h().stepSeconds(0.3);
    EXPECT_EQ(panel(), shown) << "open for less than a second";
    h().tap(pf::Vec2(getVisibleWidth() / 2, 200));  // on the sheet
    h().stepSeconds(0.6);
    EXPECT_EQ(panel(), shown);
    // The panel has now been open for at least 1.2 s (0.3 in open, then 0.3 and 0.6), so the same
    // tap that was ignored before closes it.
    h().tap(pf::Vec2(getVisibleWidth() / 2, 900));
    h().stepSeconds(0.3);
    EXPECT_EQ(panel(), nullptr);

    // The back key closes the panel and goes no further: no question about leaving the level.
    Game* game = Game::current;
    dragBy(game->getBlocks().at(1), 0, 1);
    ASSERT_EQ(game->getSteps(), 1);
    ASSERT_NE(open(game), nullptr);
    h().pressBack();
    h().stepSeconds(0.3);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(h().findByKind("ConfirmDialog"), nullptr);
}

TEST_F(HintPanelTest, AHintWhoseCoinsCannotBeSavedKeepsThemAndSaysSo) {
    setCoins(20);
    HintPanel* shown = openOver(1, false);
    ASSERT_NE(shown, nullptr);
    // Returning false stops the save before the new file takes the old one's place, so the
    // purchase cannot be recorded.
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(
        [](const std::string&, const std::string&) { return false; });
    // Cleared just before the tap, so the message found below can only come from this purchase.
    h().clearLog();
    tap(shown->getHintButton());
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 20);
    EXPECT_FALSE(Game::current->isReplaying());
    EXPECT_FALSE(Game::current->isHintUsed());
    EXPECT_TRUE(h().logContains("toast:" + STR(kStrCoinsNotSaved)));
    h().stepSeconds(0.5);
    EXPECT_EQ(panel(), shown) << "open, to try again";
    EXPECT_EQ(shown->getBalanceLabel()->getString(), "YOU HAVE 20 COINS");
    // Without the cache the balance is read from the file again, which shows that the 20 coins are
    // on disk as well as in memory.
    IapManager::getInstance()->invalidateCache();
    EXPECT_EQ(IapManager::getInstance()->getCoins(), 20);
}

TEST_F(HintPanelTest, TheChineseBalance) {
    // The language must be set before the panel opens, because the balance text is made in the
    // current one.
    pf::Application::setCurrentLanguageCode("zh");
    setCoins(20);
    HintPanel* shown = openOver(1, false);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getBalanceLabel()->getString(), "您还有20个Lumo币");
}
