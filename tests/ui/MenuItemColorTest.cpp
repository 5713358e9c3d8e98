/*
 * Checks a menu item drawn as a coloured rectangle that changes colour while it is selected or
 * focused. Two tests read and set its state directly; the last puts it in a menu and presses it
 * with simulated touches. The colour shown is read from the layer inside the item.
 */
#include "ui/MenuItemColor.h"

#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "tests/ui/UiTestEnv.h"

class MenuItemColorTest : public UiTest {
protected:
    // The layer holds colour and opacity apart, so {10, 20, 30, 200} is compared as colour (10,
    // 20, 30) and opacity 200.
    static void expectFill(const MenuItemColor* item, const pf::Color4B& c) {
        const pf::LayerColor* layer = item->getColorLayer();
        EXPECT_EQ(layer->getColor(), pf::Color3B(c.r, c.g, c.b));
        EXPECT_EQ(layer->getOpacity(), c.a);
    }
    // The two colours differ in every component, alpha included, so a colour that is only partly
    // applied fails the check.
    const pf::Color4B normal{10, 20, 30, 200};
    const pf::Color4B select{250, 100, 0, 255};
};

TEST_F(MenuItemColorTest, StartsInItsOneColour) {
    pf::RefPtr<MenuItemColor> item(MenuItemColor::create(normal, 200, 80));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), pf::Size(200, 80));
    EXPECT_EQ(item->getColorLayer()->getContentSize(), pf::Size(200, 80));
    // Until they are set, the select and disable colours equal the first one, so a press would
    // change nothing to see.
    EXPECT_EQ(item->getSelectColor(), normal);
    EXPECT_EQ(item->getDisableColor(), normal);
    expectFill(item.get(), normal);
    EXPECT_EQ(item->getLabel(), nullptr);
    EXPECT_TRUE(item->isCascadeOpacityEnabled());
}

TEST_F(MenuItemColorTest, StatesPickTheirColours) {
    pf::RefPtr<MenuItemColor> item(MenuItemColor::create(normal, 200, 80));
    item->setSelectColor(select);
    expectFill(item.get(), normal);  // stored only
    const struct {
        const char* what;
        bool selected, focus, enabled;
        // Focus wins over being disabled. Disabled alone shows the normal colour here because no
        // disable colour was set.
        bool showsSelect;
    } cases[] = {
        {"selected", true, false, true, true},
        {"focused", false, true, true, true},
        {"focused and disabled", false, true, false, true},
        {"disabled", false, false, false, false},
        {"plain", false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One item serves the whole table, so each case sets all three states again; selected() or
        // unselected() comes last and settles the colour.
        item->setEnabled(c.enabled);
        item->setFocus(c.focus);
        if (c.selected)
            item->selected();
        else
            item->unselected();
        expectFill(item.get(), c.showsSelect ? select : normal);
    }
}

TEST_F(MenuItemColorTest, PressColoursAndReleaseRestores) {
    MenuItemColor* item = MenuItemColor::create(normal, 300, 100);
    item->setSelectColor(select);
    item->setText("TAB", "", 30);
    int activated = 0;
    item->setCallback([&activated](pf::Ref*) { ++activated; });
    pf::Menu* menu = pf::Menu::create(item);
    scene()->addChild(menu);
    h().step();
    ASSERT_TRUE(item->getLabel());
    // The middle of the 300 x 100 item, in the item's own coordinates.
    EXPECT_EQ(item->getLabel()->getPosition(), pf::Vec2(150, 50));
    EXPECT_EQ(item->getLabel()->getTextColor(), pf::Color4B::WHITE);

    h().touchBegin(centre());
    expectFill(item, select);
    h().touchEnd(centre());
    expectFill(item, normal);
    EXPECT_EQ(activated, 1);

    item->setText("TAB 2", "", 30);
    EXPECT_EQ(item->getLabel()->getString(), "TAB 2");
    // The two children are the colour layer and the label; a second label would make three.
    EXPECT_EQ(item->getChildrenCount(), 2u) << "the caption is reused";
}
