// Menus: which touches press, unpress and activate an item, and which they swallow.

#include <gtest/gtest.h>

#include "platform/nodes/Sprite.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemLabel.h"
#include "platform/ui/MenuItemSprite.h"
#include "platform/ui/Widget.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

// Puts a one-item menu above a full-screen widget, sends simulated touches through the harness and
// reads two counters: activations, raised by the item's callback, and behindTouches, raised by the
// widget. Together they tell a touch the menu claimed from one it let through. googletest builds
// the fixture anew for each test, so both counters start at zero. The label item test at the end
// stands alone and calls the item directly, without touches.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        // Behind the menu, a full-screen widget that hears what the menu does not claim.
        behind = Widget::create();
        behind->setContentSize(Size(1080, 1920));
        behind->setPosition(540, 960);
        behind->setTouchEnabled(true);
        behind->addTouchEventListener([this](Ref*, Widget::TouchEventType t) {
            // Counting BEGAN alone makes one tap add one, whatever move or end events follow it.
            if (t == Widget::TouchEventType::BEGAN) ++behindTouches;
        });
        scene->addChild(behind, 0);

        // onItem and offItem rely on this size: half of 200 × 100 on each side of (540, 960) gives
        // the item's bounds.
        Texture2D* tex = Texture2D::createBlank(200, 100, Color4B::WHITE);
        item = MenuItemSprite::create(Sprite::createWithTexture(tex), Sprite::createWithTexture(tex),
                                      [this](Ref* sender) {
                                          ++activations;
                                          lastSender = sender;
                                      });
        item->setTag(7);
        menu = Menu::create(item);
        // The higher order puts the menu over the widget, so it gets the first chance to claim a
        // touch.
        scene->addChild(menu, 1);
        fx.harness().runScene(scene);
    }

    // The item is at the menu's origin, which is the screen centre: it spans 440..640 × 910..1010.
    const Vec2 onItem{540, 960};
    // This is 390 units above the item's top edge at 1010, yet still inside the widget behind.
    const Vec2 offItem{540, 1400};

    restest::Fixture fx;
    Scene* scene = nullptr;
    Widget* behind = nullptr;
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    int activations = 0;
    int behindTouches = 0;
    Ref* lastSender = nullptr;
};

TEST_F(MenuTest, TapOnItemActivatesItWithItselfAsSender) {
    fx.harness().tap(onItem);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(behindTouches, 0);  // swallowed
}

TEST_F(MenuTest, SlidingOffUnselectsAndReleaseDoesNothing) {
    auto& h = fx.harness();
    h.touchBegin(onItem);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    h.touchMove(offItem);
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    h.touchEnd(offItem);
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, SlidingBackOnSelectsAgainAndActivates) {
    auto& h = fx.harness();
    h.touchBegin(onItem);
    h.touchMove(offItem);
    // x becomes 590, short of the right edge at 640, so the finger returns to a different point of
    // the item than it first pressed.
    h.touchMove(onItem + Vec2(50, 0));
    EXPECT_TRUE(item->isSelected());
    h.touchEnd(onItem + Vec2(50, 0));
    EXPECT_EQ(activations, 1);
}

TEST_F(MenuTest, TouchOutsideItemsIsNotClaimed) {
    fx.harness().tap(offItem);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(behindTouches, 1);
}

TEST_F(MenuTest, DisabledMenuOrItemDoesNothing) {
    auto& h = fx.harness();
    menu->setEnabled(false);
    h.tap(onItem);
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(behindTouches, 1);
    EXPECT_FALSE(item->isSelected());

    menu->setEnabled(true);
    item->setEnabled(false);
    h.tap(onItem);
    EXPECT_EQ(activations, 0);
    item->activate();  // a disabled item ignores activation too
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, InvisibleItemIsNotHit) {
    item->setVisible(false);
    fx.harness().tap(onItem);
    EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    // Replaces the callback from SetUp, so it has to count for itself. The menu leaves the scene
    // while the touch that led here is still being handled.
    item->setCallback([this](Ref*) {
        ++activations;
        menu->removeFromParent();
    });
    fx.harness().tap(onItem);
    EXPECT_EQ(activations, 1);
    fx.harness().step(2);
    // Same spot after two more frames: with the menu gone, the count has to stay at 1.
    fx.harness().tap(onItem);
    EXPECT_EQ(activations, 1);
}

TEST(MenuItemLabelTest, SelectedZoomsAndDisabledGreys) {
    restest::Fixture fx;
    Node* content = Node::create();
    content->setContentSize(Size(100, 40));
    MenuItemLabel* item = MenuItemLabel::create(content);
    EXPECT_EQ(item->getContentSize(), Size(100, 40));
    item->selected();
    EXPECT_FLOAT_EQ(item->getScale(), 1.2f);
    item->unselected();
    EXPECT_FLOAT_EQ(item->getScale(), 1.0f);
    item->setEnabled(false);
    // The grey goes to the content node, whereas the zoom above is read from the item itself.
    EXPECT_EQ(content->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(content->getColor(), Color3B::WHITE);
}

}  // namespace
