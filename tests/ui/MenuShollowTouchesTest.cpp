/*
 * Compares a menu that claims every touch with a plain one, which claims only those on its items.
 * The tests tap on and off a single item and count both its activations and the touches that
 * reached whatever lies behind. The menus belong to the scene once added, so their pointers hold
 * only until removal.
 */
#include "ui/MenuShollowTouches.h"

#include "platform/scene/Scene.h"
#include "platform/ui/MenuItemSprite.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/MenuItems.h"

class MenuShollowTouchesTest : public UiTest {
protected:
    // A menu with one 200 x 100 item at the screen centre.
    template <typename M>
    M* addMenu() {
        // Only the menu class varies between the callers, so a difference in what they see comes
        // from the menu and not from the item.
        pf::MenuItemSprite* item =
            createScale9MenuItem("btn_green", pf::Rect(25, 25, 6, 6), pf::Size(200, 100), "OK", 32,
                                 [this](pf::Ref*) { ++activated; });
        M* menu = M::create();
        menu->addChild(item);
        scene()->addChild(menu);
        h().step();
        return menu;
    }
    int activated = 0;
    // The item reaches 100 across and 50 up from the centre, so this offset is well clear of it.
    const pf::Vec2 away = pf::Vec2(300, 400);
};

TEST_F(MenuShollowTouchesTest, ClaimsTouchesWhereItHasNoItem) {
    const struct {
        const char* what;
        bool swallowing;
        int reachedBehind;
    } cases[] = {
        {"a plain menu lets them through", false, 1},
        {"the swallowing menu keeps them", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = backTouches();
        pf::Menu* menu =
            c.swallowing ? static_cast<pf::Menu*>(addMenu<MenuShollowTouches>()) : addMenu<pf::Menu>();
        h().tap(centre() + away);
        EXPECT_EQ(backTouches() - before, c.reachedBehind);
        EXPECT_EQ(activated, 0);
        h().tap(centre());
        EXPECT_EQ(activated, 1) << "items work as in any menu";
        // Both menus take a tap on their item, so the count stays where the first tap left it.
        EXPECT_EQ(backTouches() - before, c.reachedBehind);
        activated = 0;
        menu->removeFromParent();
        h().step();
    }
}

TEST_F(MenuShollowTouchesTest, AnEmptyMenuBlocksEverything) {
    scene()->addChild(MenuShollowTouches::create());
    h().step();
    for (const pf::Vec2& p : {pf::Vec2(1, 1), centre(), pf::Vec2(700, 1300)}) h().tap(p);
    EXPECT_EQ(backTouches(), 0);
}

TEST_F(MenuShollowTouchesTest, ATouchStartedOffTheItemsNeverActivatesOne) {
    MenuShollowTouches* menu = addMenu<MenuShollowTouches>();
    // The start decides: a finger that lands off the item and is then dragged onto it must not
    // activate it.
    h().touchBegin(centre() + away);
    h().touchMove(centre());
    h().touchEnd(centre());
    EXPECT_EQ(activated, 0);
    EXPECT_FALSE(menu->isTrackingTouch());

    h().touchBegin(centre());
    // A touch that begins on the item is tracked, yet lifting it elsewhere must not activate it
    // either.
    EXPECT_TRUE(menu->isTrackingTouch());
    h().touchMove(centre() + away);
    h().touchEnd(centre() + away);
    EXPECT_EQ(activated, 0) << "slid off the item";
    // A normal tap afterwards shows that neither gesture left the menu stuck.
    h().tap(centre());
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(backTouches(), 0);
}
