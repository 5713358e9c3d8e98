/*
 * Checks a button that shows the coin balance: its width is settled when it is built, while its
 * text follows IapManager only between entering and leaving the stage. The balance is shared
 * through the IapManager singleton, so a case sets it before creating an item. The second case
 * walks one item through its whole life: created, entered, updated, removed and destroyed.
 */
#include "shop/CoinsMenuItem.h"

#include <algorithm>

#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/ui/Menu.h"
#include "shop/IapManager.h"
#include "tests/shop/RewardTestEnv.h"

using CoinsMenuItemTest = RewardTest;

namespace {
// Spends whatever is there before adding, so the result does not depend on earlier balances.
// Starting from 0 also keeps 2000000000 within the range of an int.
void setBalance(int coins) {
    IapManager* iap = IapManager::getInstance();
    iap->useCoins(iap->getCoins());
    iap->addCoins(coins, false);
}
}  // namespace

TEST_F(CoinsMenuItemTest, WidthFollowsTheBalanceWhenBuilt) {
    struct Case {
        int coins;
        const char* text;
    };
    for (const Case& c : {Case{5, "5"}, Case{0, "0"}, Case{2000000000, "2000000000"}}) {
        setBalance(c.coins);
        CoinsMenuItem* item = CoinsMenuItem::create(nullptr);
        ASSERT_TRUE(item);
        pf::Label* label = item->getChildByTag<pf::Label*>(CoinsMenuItem::kLabelTag);
        ASSERT_EQ(label, item->getLabel());
        EXPECT_EQ(label->getString(), c.text);
        EXPECT_EQ(label->getSystemFontSize(), 36);
        // The text gets 144 units of room around it, but the button is never narrower than 225: a
        // text of up to 81 units leaves it at 225.
        const float width = std::max(225.0f, label->getContentSize().width + 144);
        EXPECT_EQ(item->getContentSize(), pf::Size(width, 64)) << c.coins;
        EXPECT_EQ(label->getPosition(), pf::Vec2(width / 2, 32));
        auto* normal = dynamic_cast<pf::Scale9Sprite*>(item->getNormalImage());
        auto* pressed = dynamic_cast<pf::Scale9Sprite*>(item->getSelectedImage());
        ASSERT_TRUE(normal && pressed);
        EXPECT_EQ(normal->getContentSize(), item->getContentSize());
        EXPECT_EQ(pressed->getContentSize(), item->getContentSize());
        // The insets leave a 5 by 4 patch to stretch in the middle of a 225 by 64 picture: 110 + 5
        // + 110 and 30 + 4 + 30.
        EXPECT_EQ(normal->getCapInsets(), pf::Rect(110, 30, 5, 4));
    }
    // These two checks do not use the width formula, and prove that the balances above reach both
    // sides of the minimum.
    setBalance(5);
    EXPECT_EQ(CoinsMenuItem::create(nullptr)->getContentSize().width, 225);
    setBalance(2000000000);
    EXPECT_GT(CoinsMenuItem::create(nullptr)->getContentSize().width, 225);
}

TEST_F(CoinsMenuItemTest, FollowsTheBalanceOnlyWhileOnStageAndKeepsItsWidth) {
    runEmptyScene();
    setBalance(5);
    int clicks = 0;
    // The RefPtr keeps the item alive after its menu is gone, so its label can be read off stage.
    pf::RefPtr<CoinsMenuItem> item(CoinsMenuItem::create([&clicks](pf::Ref*) { ++clicks; }));
    ASSERT_TRUE(item);
    IapManager* iap = IapManager::getInstance();
    iap->addCoins(3, false);
    EXPECT_EQ(item->getLabel()->getString(), "5") << "not yet in a scene";

    pf::Menu* menu = pf::Menu::create();
    menu->addChild(item.get());
    h().runningScene()->addChild(menu);
    h().step();
    EXPECT_EQ(item->getLabel()->getString(), "8") << "entering shows the balance of now";
    iap->addCoins(123456, false);
    // 8 + 123456. The longer text arrives through the listener, while the width is still that of
    // the single digit.
    EXPECT_EQ(item->getLabel()->getString(), "123464");
    EXPECT_EQ(item->getContentSize().width, 225) << "the width stays";
    ASSERT_TRUE(iap->useCoins(64));
    EXPECT_EQ(item->getLabel()->getString(), "123400");

    tap(item.get());
    EXPECT_EQ(clicks, 1);

    menu->removeFromParent();
    iap->addCoins(1, false);
    EXPECT_EQ(item->getLabel()->getString(), "123400") << "off the stage it no longer listens";
    // Drops the last reference held here. A listener left registered would make the next addCoins
    // call into freed memory.
    item = nullptr;  // destroyed: the store must not call it any more
    h().step();
    iap->addCoins(1, false);
    EXPECT_EQ(iap->getCoins(), 123402);
}
