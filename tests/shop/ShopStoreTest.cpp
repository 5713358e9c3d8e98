// The shop as a player meets it, through taps: buying, trying and choosing skins, buying and
// choosing fish, the free coins, the coin box, failed saves, double taps, and every screen
// that leads to the shop and back.
#include <cerrno>

#include "ads/AdManager.h"
#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/GameOverLayer.h"
#include "levels/SplashLayer.h"
#include "platform/base/Clock.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "shop/FishSkinWidget.h"
#include "shop/IapManager.h"
#include "shop/NewFishAnimation.h"
#include "shop/NewSkinAnimation.h"
#include "shop/ShopStore.h"
#include "shop/SkinManager.h"
#include "shop/ThemeWidget.h"
#include "tests/harness/GameStores.h"
#include "tests/shop/ShopTestEnv.h"
#include "ui/ConfirmDialog.h"
#include "ui/KovButton.h"
#include "ui/MenuItemColor.h"
#include "ui/Strings.h"
#include "ui/TextButton.h"

namespace {

// Every write of the coin file fails (the temporary file is written, the rename refused).
void failCoinWrites(bool fail) {
    pf::FileUtils* files = pf::FileUtils::getInstance();
    if (!fail) {
        files->setBeforeRenameHookForTesting(nullptr);
        return;
    }
    files->setBeforeRenameHookForTesting([](const std::string&, const std::string& target) {
        // True lets the rename go on, so files other than the coin file are still saved. The
        // length is tested first because size() - 3 would wrap around for a shorter path and
        // compare() would throw. A target of "data/sp" is refused, while "data/spx" passes.
        return target.size() < 3 || target.compare(target.size() - 3, 3, "/sp") != 0;
    });
}

// The path of the first plain sprite's picture on the scene (the shop's background).
std::string backgroundOf(pf::Scene* scene) {
    // Looks at direct children only, in their order, and skips sprites without a texture. With no
    // match the empty result makes the endsWith() checks fail.
    for (pf::Node* child : scene->getChildren())
        if (auto* sprite = dynamic_cast<pf::Sprite*>(child); sprite && sprite->getTexture())
            return sprite->getTexture()->getPath();
    return "";
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test comes first so that the subtraction cannot wrap around when s is shorter
    // than tail. Comparing the tail leaves the directory in front of "res/" open.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

class ShopStoreTest : public ShopTest {
protected:
    // The rename hook sits in the shared FileUtils instance and would outlive this fixture.
    // Lifting it here also covers a test that a failed assertion ended before its own reset.
    void TearDown() override {
        failCoinWrites(false);
        ShopTest::TearDown();
    }
};

TEST_F(ShopStoreTest, APriceTapBuysTheSkinFor160CoinsAfterTheQuestion) {
    struct Case {
        int coins;
        bool asks;
    };
    // The cases lie one below the price, on it and above it. 159 gets no question, 160 leaves 0
    // coins and 200 leaves 40.
    for (const Case& c : {Case{159, false}, Case{160, true}, Case{200, true}}) {
        // Each pass needs skin 2 locked again, and the pass with 160 coins has just bought it.
        freshInstall();
        setCoins(c.coins);
        ASSERT_TRUE(openShop(ShopStore::kTabSkins));
        ThemeWidget* skin2 = card(2);
        ASSERT_NE(skin2, nullptr);
        EXPECT_EQ(iconOf(skin2->getLeftButton()), "shop/btn_trial.png");
        EXPECT_EQ(iconOf(skin2->getRightButton()), "shop/btn_price.png");
        clearSounds();
        tap(skin2->getRightButton());
        h().stepSeconds(0.3);
        EXPECT_EQ(plays("sfx/start.mp3"), 1) << c.coins << ": the click";
        if (!c.asks) {
            EXPECT_EQ(dialog(), nullptr) << c.coins << ": nothing but the click";
            EXPECT_TRUE(IapManager::getInstance()->isSkinLocked(2));
            continue;
        }
        EXPECT_EQ(message(dialog()), "确定购买皮肤？") << c.coins;
        answer(ConfirmDialog::kRightTag);
        EXPECT_EQ(coins(), c.coins - 160);
        EXPECT_EQ(shop()->getCoinLabel()->getString(), std::to_string(c.coins - 160))
            << "the coin box follows";
        EXPECT_FALSE(IapManager::getInstance()->isSkinLocked(2));
        EXPECT_EQ(countOf("NewSkinAnimation"), 1);
        // skin2 was fetched before the purchase and is read again here, so the purchase has to
        // refresh the card in place. Replacing the card would leave this pointer stale.
        EXPECT_EQ(iconOf(skin2->getLeftButton()), "shop/btn_save.png") << "the wallpaper button";
        EXPECT_EQ(iconOf(skin2->getRightButton()), "shop/btn_use.png");
        EXPECT_EQ(SkinManager::getInstance()->getSkinIndex(), 0) << "bought, not chosen";
    }
}

TEST_F(ShopStoreTest, ACancelledQuestionBuysNothing) {
    // 300 coins cover the price of 160, so it is the cancel, not a lack of coins, that keeps the
    // skin locked.
    setCoins(300);
    ASSERT_TRUE(openShop(ShopStore::kTabSkins));
    tap(card(3));  // the card itself asks as its price does
    answer(ConfirmDialog::kLeftTag);
    EXPECT_EQ(coins(), 300);
    EXPECT_TRUE(IapManager::getInstance()->isSkinLocked(3));
}

TEST_F(ShopStoreTest, DoubleTapsBuyOnce) {
    // 400 coins would pay for two skins at 160, so a second purchase would show up in the balance
    // instead of failing for want of coins.
    setCoins(400);
    ASSERT_TRUE(openShop(ShopStore::kTabSkins));
    host_.calls.clear();
    ThemeWidget* skin3 = card(3);
    tap(skin3->getRightButton());
    tap(skin3->getRightButton());  // the dialog is up: this tap is the dialog's
    h().stepSeconds(0.3);
    EXPECT_EQ(dialogCount(), 1);
    // The button is fetched once and tapped twice. One purchase leaves 400 - 160 = 240, while two
    // would leave 80.
    TextButton* yes = dialog()->getPanel()->getChildByTag<TextButton*>(ConfirmDialog::kRightTag);
    tap(yes);
    tap(yes);
    h().stepSeconds(0.3);
    EXPECT_EQ(coins(), 240);
    EXPECT_EQ(host_.callsStartingWith("buy(skin").size(), 1u);
    EXPECT_EQ(countOf("NewSkinAnimation"), 1);

    // Fish: the second tap of a double tap lands on the rebuilt row's button while the
    // celebration runs, and neither buys again nor leaves the shop.
    ShopStore* store = shop();
    store->changeTab(ShopStore::kTabFish);
    // Longer than the skin's celebration, which is off the stage within 2.35 s, so that its layer
    // is out of the way before the fish is tapped.
    h().stepSeconds(3);
    tap(row(4)->getButton());
    // The row is looked up again because the first tap rebuilt it; a button kept from before would
    // be stale. One fish at 80 takes the balance from 240 to 160.
    tap(row(4)->getButton());
    h().stepSeconds(0.5);
    EXPECT_EQ(coins(), 160);
    EXPECT_EQ(host_.callsStartingWith("buy(fish").size(), 1u);
    EXPECT_EQ(shop(), store) << "the shop stays";
}

TEST_F(ShopStoreTest, ATrialFollowsTheWindowRulesAndSwitchesSceneryAndMusic) {
    const long now = static_cast<long>(pf::now());
    struct Case {
        int count;     // "c_skin"
        long started;  // "t_skin" x 1000
        int left;      // trials offered; 0: the refusal toast
    };
    // Inside the window the trials left are 5 minus the count: a count of 4 leaves 1, and a count
    // of 5 is refused. Once the start is 86401 back, the window is over and a count of 5 offers
    // all 5 again.
    for (const Case& c :
         {Case{0, 0, 5}, Case{4, now - 100, 1}, Case{5, now - 100, 0}, Case{5, now - 86401, 5}}) {
        freshInstall();
        SecureSettings::setInt("c_skin", c.count);
        // The division drops the remainder, so the stored start can stand for a moment up to 999
        // earlier than the one given: 1234567 is stored as 1234 and stands for 1234000. Rounding
        // down makes the start older, so the case of 86401 stays outside the window.
        SecureSettings::setInt("t_skin", static_cast<int>(c.started / 1000));
        ShopStore* first = openShop(ShopStore::kTabSkins);
        ASSERT_TRUE(first);
        tap(card(2)->getLeftButton());
        h().stepSeconds(0.3);
        if (c.left == 0) {
            EXPECT_EQ(dialog(), nullptr) << c.count;
            EXPECT_EQ(toastText(), "今日5次使用机会已用完") << c.count;
            EXPECT_FALSE(SkinManager::getInstance()->isTryingSkin());
            continue;
        }
        EXPECT_EQ(message(dialog()), to_string("今日还剩%d次试用机会\n确定试用？", c.left)) << c.count;
        // Cleared after the question has come up, so that the music counted below was started by
        // the answer.
        clearSounds();
        answer(ConfirmDialog::kRightTag);
        // The answer replaces the scene, so the transition has to finish before shop() is asked
        // for the new one.
        settle();
        ShopStore* second = shop();
        ASSERT_TRUE(second) << c.count;
        // From here on first serves for comparing addresses and is not dereferenced, since the old
        // shop may be gone with its scene.
        EXPECT_NE(second, first) << "the shop is rebuilt for the skin";
        EXPECT_EQ(second->getCurrentTab(), ShopStore::kTabSkins);
        EXPECT_EQ(SkinManager::getInstance()->getSkinIndex(), 2);
        EXPECT_TRUE(SkinManager::getInstance()->isTryingSkin());
        EXPECT_TRUE(endsWith(backgroundOf(second), "res/bg_cherryblossom.png")) << backgroundOf(second);
        EXPECT_EQ(plays("sfx/spring_bg.mp3"), 1) << "the skin's music";
        EXPECT_EQ(second->getTabItem(0)->getNormalColor(), argb(0xBFCB7E84)) << "the skin's tab colours";
        EXPECT_EQ(iconOf(card(2)->getRightButton()), "shop/btn_price.png") << "tried, still for sale";
    }
}

TEST_F(ShopStoreTest, ChoosingAnOwnedSkinStoresItAndRebuildsTheShop) {
    // Ownership is written before the shop opens, so that card 3 is built with the use button
    // instead of the price.
    own("s_3");
    ShopStore* first = openShop(ShopStore::kTabSkins);
    EXPECT_EQ(iconOf(card(0)->getRightButton()), "shop/btn_using.png");
    EXPECT_EQ(iconOf(card(3)->getRightButton()), "shop/btn_use.png");
    clearSounds();
    tap(card(3)->getRightButton());
    tap(card(3)->getRightButton());  // a second tap while the switch runs does nothing more
    settle();
    ASSERT_NE(shop(), nullptr);
    EXPECT_NE(shop(), first);
    EXPECT_EQ(SecureSettings::getInt("skin", 0), 3);
    EXPECT_EQ(SkinManager::getInstance()->getSkinIndex(), 3);
    EXPECT_TRUE(endsWith(backgroundOf(shop()), "res/bg_maple.png"));
    // A single start of the music also shows that the second tap did not switch the skin again.
    EXPECT_EQ(plays("sfx/fall_bg.mp3"), 1);
    EXPECT_EQ(iconOf(card(3)->getRightButton()), "shop/btn_using.png");
    EXPECT_EQ(iconOf(card(0)->getRightButton()), "shop/btn_use.png");
}

TEST_F(ShopStoreTest, TheRebuiltShopKeepsItsTabAndScrollPosition) {
    own("s_3");
    ShopStore* first = openShop(ShopStore::kTabSkins);
    pf::ListView* list = first->getList(ShopStore::kTabSkins);
    // The layout is forced first so that the shift of 100 is applied to a list already laid out.
    // The position is then read back, not computed, so any limit the list puts on scrolling is
    // already part of the expected value.
    list->forceDoLayout();
    list->setInnerContainerPosition(list->getInnerContainerPosition() + pf::Vec2(0, 100));
    const pf::Vec2 at = list->getInnerContainerPosition();
    ShopStore* second = first->recreateScene();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->getCurrentTab(), ShopStore::kTabSkins);
    EXPECT_EQ(second->getList(ShopStore::kTabSkins)->getInnerContainerPosition(), at);
}

TEST_F(ShopStoreTest, BuyingAFishCelebratesAndChoosesItAndAnOwnedFishIsChosenOnTheWayOut) {
    setCoins(100);
    own("f_2");
    // Fish 2 is both owned and chosen before the shop opens, which gives the list all three row
    // states: owned, chosen and for sale.
    SecureSettings::setInt("fish", 2);
    ASSERT_TRUE(openShop(ShopStore::kTabFish));
    EXPECT_EQ(frameOf(row(0)), "btn/unselect.png");
    EXPECT_EQ(row(0)->getStatus()->getString(), "Classic");
    EXPECT_EQ(frameOf(row(2)), "btn/selected.png");
    EXPECT_EQ(frameOf(row(5)), "btn/buy_nor.png");
    EXPECT_EQ(row(5)->getStatus()->getString(), "X80");
    EXPECT_NE(row(5)->getPriceIcon(), nullptr);

    // A fish is bought by this one tap, with no question as for a skin. The balance goes from 100
    // to 20 at a price of 80.
    tap(row(5)->getButton());
    // Short enough that the celebration is still on the stage when it is counted below.
    h().stepSeconds(0.2);
    EXPECT_EQ(coins(), 20);
    EXPECT_EQ(shop()->getCoinLabel()->getString(), "20");
    EXPECT_EQ(countOf("NewFishAnimation"), 1);
    EXPECT_EQ(SkinManager::getInstance()->getFishIndex(), 5);
    EXPECT_EQ(frameOf(row(5)), "btn/selected.png");
    EXPECT_EQ(row(5)->getStatus()->getString(), "Purchased");
    EXPECT_EQ(row(5)->getPriceIcon(), nullptr);
    EXPECT_EQ(frameOf(row(2)), "btn/unselect.png");
    EXPECT_NE(shop(), nullptr) << "the shop stays open";

    h().stepSeconds(2.5);  // the celebration ends
    clearSounds();
    // Row 2 is already owned, so this tap chooses the fish and leaves the shop, whereas the
    // purchase above kept it open. The click is counted before settle() carries the scene change
    // through.
    tap(row(2)->getButton());
    EXPECT_EQ(plays("sfx/start.mp3"), 1);
    settle();
    EXPECT_EQ(SecureSettings::getInt("fish", 0), 2);
    EXPECT_NE(harness_->findByKind("SplashLayer"), nullptr) << "opened from the title, back to it";
}

TEST_F(ShopStoreTest, WithoutTheCoinsAFishIsNotBought) {
    // One coin short of the price of 80. Unlike a skin that is too dear, which gives nothing but
    // the click, a fish brings up a dialog.
    setCoins(79);
    ASSERT_TRUE(openShop(ShopStore::kTabFish));
    tap(row(3)->getButton());
    h().stepSeconds(0.3);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(message(dialog()), "Not enough coins");
    auto* ok = dialog()->getPanel()->getChildByTag<TextButton*>(ConfirmDialog::kRightTag);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getLabel()->getString(), "OK");
    // The notice has a single button, placed under the right tag, so there is nothing to cancel.
    EXPECT_EQ(dialog()->getPanel()->getChildByTag(ConfirmDialog::kLeftTag), nullptr);
    answer(ConfirmDialog::kRightTag);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(coins(), 79);
    EXPECT_TRUE(IapManager::getInstance()->isFishLocked(3));
    EXPECT_EQ(frameOf(row(3)), "btn/buy_nor.png");
}

TEST_F(ShopStoreTest, APurchaseWhoseSaveFailsKeepsTheCoinsAndSaysSo) {
    for (bool skin : {true, false}) {
        freshInstall();
        setCoins(500);
        ASSERT_TRUE(openShop(skin ? ShopStore::kTabSkins : ShopStore::kTabFish));
        host_.calls.clear();
        // The refusal starts after setCoins(), so the 500 coins are in place, and ends straight
        // after the purchase attempt. 500 covers either price, which leaves the failed save as the
        // one thing that can stop the sale.
        failCoinWrites(true);
        if (skin) {
            tap(card(2)->getRightButton());
            answer(ConfirmDialog::kRightTag);
        } else {
            tap(row(3)->getButton());
            h().stepSeconds(0.1);
        }
        failCoinWrites(false);
        EXPECT_EQ(toastText(), STR(kStrPurchaseNotSaved)) << skin;
        EXPECT_EQ(coins(), 500) << skin;
        EXPECT_EQ(shop()->getCoinLabel()->getString(), "500") << skin;
        EXPECT_TRUE(skin ? IapManager::getInstance()->isSkinLocked(2)
                         : IapManager::getInstance()->isFishLocked(3));
        EXPECT_EQ(countOf(skin ? "NewSkinAnimation" : "NewFishAnimation"), 0) << skin;
        EXPECT_TRUE(host_.callsStartingWith("buy(").empty()) << skin << ": nothing was sold";
        if (skin)
            EXPECT_EQ(iconOf(card(2)->getRightButton()), "shop/btn_price.png");
        else
            EXPECT_EQ(frameOf(row(3)), "btn/buy_nor.png");
        // The first reading could come from memory alone. Moving the clock on makes the second
        // come from the file, so a balance that differed between the two would be noticed.
        pf::Clock::advance(61);  // the file is read again
        EXPECT_EQ(coins(), 500) << skin;
    }
}

TEST_F(ShopStoreTest, TheFreeCoinsTabPlaysAVideoThatPays8) {
    struct Case {
        bool enabled, ready;
    };
    // A video ready to play, one enabled but not ready, and videos switched off. The first pays,
    // the second shows a toast and the third leaves the tab without a row.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        freshInstall();
        // The host's answers are set before the shop opens, because the tab's rows depend on
        // whether videos are enabled.
        host_.adEnabled = c.enabled;
        host_.adReady = c.ready;
        setCoins(10);
        ShopStore* store = openShop(ShopStore::kTabCoins);
        ASSERT_TRUE(store);
        pf::ListView* list = store->getList(ShopStore::kTabCoins);
        EXPECT_TRUE(list->isVisible());
        EXPECT_FALSE(store->getList(ShopStore::kTabSkins)->isVisible());
        if (!c.enabled) {
            EXPECT_TRUE(list->getItems().empty()) << "no videos, an empty tab";
            continue;
        }
        ASSERT_EQ(list->getItems().size(), 1u);
        auto* get = dynamic_cast<pf::Button*>(harness_->findByKind("Button", list));
        ASSERT_NE(get, nullptr);
        EXPECT_EQ(get->getTitleText(), "GET");
        host_.calls.clear();
        tap(get);
        if (!c.ready) {
            EXPECT_EQ(toastText(), "没有视频了，请稍后重试");
            EXPECT_TRUE(host_.callsStartingWith("showAd(").empty());
            continue;
        }
        // The prefix also matches calls such as showAd(20), so comparing the whole list demands
        // exactly one call, with the argument 2.
        EXPECT_EQ(host_.callsStartingWith("showAd(2"), std::vector<std::string>{"showAd(2)"});
        // The recording host plays no video, so the test reports its end itself: completed first,
        // then closed. After one more frame the 8 coins are in, 10 + 8 = 18.
        AdManager::getInstance()->onRewardAdCompleted();
        AdManager::getInstance()->onRewardAdClosed();
        h().step();
        EXPECT_EQ(coins(), 18);
        EXPECT_EQ(store->getCoinLabel()->getString(), "18");
    }
}

TEST_F(ShopStoreTest, TheTabBarAndTheCoinBox) {
    setCoins(1234);
    ShopStore* store = openShop(ShopStore::kTabSkins);
    // Indexed by tab number, so the order has to match the shop's tabs and there must be a text
    // for each one up to kNumOfTabs.
    const char* texts[] = {"COINS", "SKIN", "FISH"};
    for (int tab = 0; tab < ShopStore::kNumOfTabs; ++tab) {
        tap(store->getTabItem(tab));
        EXPECT_EQ(store->getCurrentTab(), tab);
        for (int other = 0; other < ShopStore::kNumOfTabs; ++other) {
            EXPECT_EQ(store->getTabItem(other)->isFocus(), other == tab);
            EXPECT_EQ(store->getList(other)->isVisible(), other == tab);
        }
        EXPECT_EQ(store->getTabItem(tab)->getLabel()->getString(), texts[tab]);
        EXPECT_EQ(store->getTabItem(tab)->getColorLayer()->getColor(), pf::Color3B(0x6C, 0xEA, 0xDB));
    }
    // The loop ended on tab 2, which is why that one is focused here and tab 0 is not.
    EXPECT_EQ(store->getTabItem(0)->getLabel()->getTextColor(), argb(0xFF2E7A68)) << "not focused";
    EXPECT_EQ(store->getTabItem(2)->getLabel()->getTextColor(), pf::Color4B::WHITE) << "focused";

    pf::Label* label = store->getCoinLabel();
    EXPECT_EQ(label->getString(), "1234");
    // No frame is stepped before the label is read, so the coin box has to follow within the call
    // itself: 1234 + 6 = 1240.
    IapManager::getInstance()->addCoins(6, false);
    EXPECT_EQ(label->getString(), "1240");
    // Icon and number sit centred as a group in the 368-wide box.
    const float left = getLeft(store->getCoinBox()->getChildren().at(0));
    const float right = label->getPositionX() + label->getContentSize().width / 2;
    EXPECT_NEAR(left, 368 - right, 0.5f);
}

TEST_F(ShopStoreTest, EveryWayInOpensTheRightTabAndBackLeadsWhereItCameFrom) {
    // From the title screen: the skin button; back (key) returns to the title.
    h().runScene(SplashLayer::createScene());
    h().step();
    auto* title = dynamic_cast<SplashLayer*>(harness_->findByKind("SplashLayer"));
    ASSERT_NE(title, nullptr);
    auto* skinButton = title->getMenu()->getChildByTag(SplashLayer::kTagSkin);
    ASSERT_NE(skinButton, nullptr);
    tap(skinButton);
    settle();
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getCurrentTab(), ShopStore::kTabSkins);
    EXPECT_FALSE(shop()->isFromPlay());
    h().pressBack();
    settle();
    EXPECT_NE(harness_->findByKind("SplashLayer"), nullptr);

    // From a senior level's more menu (no move made: no question); the level counts as left,
    // and back returns to the pack's current level.
    ASSERT_TRUE(start(1, true));
    AdManager::getInstance()->onBeginLevel(1);
    // The timer has to be running at this point, or finding it gone after the shop opens would
    // prove nothing.
    ASSERT_TRUE(AdManager::getInstance()->isScheduled("checkRewardAd"));
    Game::current->showMoreMenu();
    // Gives the menu time to open before its skin button is tapped.
    h().stepSeconds(0.6);
    tap(Game::current->getMoreMenu()->getChildByTag(Game::kTagSkin));
    settle();
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getCurrentTab(), ShopStore::kTabSkins);
    EXPECT_TRUE(shop()->isFromPlay());
    EXPECT_TRUE(shop()->isSenior());
    EXPECT_FALSE(AdManager::getInstance()->isScheduled("checkRewardAd")) << "onCancelLevel";
    // This leg goes back through the shop's own button, where the title leg used the back key, so
    // both ways out are covered.
    tap(harness_->findByTag(ShopStore::kTagBack));
    settle();
    ASSERT_NE(Game::current, nullptr);
    EXPECT_TRUE(Game::current->isSenior());
    EXPECT_EQ(Game::current->getLevel(), LevelManager::getInstance()->getCurrentLevel(true));

    // From the level-complete screen: its skin button.
    ASSERT_TRUE(start(2, false));
    // Moving the goal block by 2 solves this level. The complete screen comes later, hence the
    // further 1.5 s before it is looked for.
    dragBy(Game::current->getGoalBlock(), 2, 0);
    stepUntilSolved();
    h().stepSeconds(1.5);
    auto* over = dynamic_cast<GameOverLayer*>(harness_->findByKind("GameOverLayer"));
    ASSERT_NE(over, nullptr);
    tap(harness_->findByTag(GameOverLayer::kTagSkin, over));
    settle();
    ASSERT_NE(shop(), nullptr);
    EXPECT_EQ(shop()->getCurrentTab(), ShopStore::kTabSkins);
    EXPECT_TRUE(shop()->isFromPlay());
    // An ordinary level this time, so isSenior() is seen to follow the level the player came from
    // and not merely isFromPlay().
    EXPECT_FALSE(shop()->isSenior());
}

TEST_F(ShopStoreTest, TheEndOfATrialOffersTheShopOnTheTrialsTab) {
    for (bool skin : {true, false}) {
        freshInstall();
        SkinManager* skins = SkinManager::getInstance();
        if (skin)
            ASSERT_TRUE(skins->trySkin(4));
        else
            skins->tryFish(6);
        // The trial is over after two solved levels, so the dialog is looked for after the second,
        // 0.8 s past its solution.
        for (int solve = 0; solve < 2; ++solve) {
            ASSERT_TRUE(start(2, false));
            dragBy(Game::current->getGoalBlock(), 2, 0);
            stepUntilSolved();
            h().stepSeconds(0.5);
        }
        h().stepSeconds(0.3);
        ASSERT_EQ(message(dialog()), skin ? "皮肤试用结束\n喜欢就买下吧" : "小鱼试用结束\n喜欢就买下吧");
        answer(ConfirmDialog::kRightTag);
        settle();
        ASSERT_NE(shop(), nullptr) << skin;
        // The dialog leads to the tab of the thing that was tried: skins for skin 4, fish for fish
        // 6.
        EXPECT_EQ(shop()->getCurrentTab(), skin ? ShopStore::kTabSkins : ShopStore::kTabFish);
        EXPECT_FALSE(skins->isTryingSkin());
        EXPECT_FALSE(skins->isTryingFish());
        // In the skin pass this shows that skin 4's scenery has gone. In the fish pass the scenery
        // was never changed, so the same picture is expected.
        EXPECT_TRUE(endsWith(backgroundOf(shop()), "res/bg_default.png")) << "the stored skin is back";
    }
}
