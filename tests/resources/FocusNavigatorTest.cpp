// Keyboard focus: which control the arrows and Tab reach, what Enter and Space press, which
// keys go on to the screen behind, and the ring around the focused control.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/Texture2D.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "platform/ui/Widget.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

// A 3 x 2 grid of menu items (tags 1 2 3 on the top row, 4 5 6 below, 200 apart), a
// widget button (tag 9) below them, and a listener behind that records the keys it hears.
class FocusNavigatorTest : public ::testing::Test {
protected:
    // Builds two layers under one scene: the recording listener belongs to the lower one, the
    // controls to the overlay above it. The navigator is attached to the overlay later by each
    // test, so heardBehind shows just the keys that got past it.
    void SetUp() override {
        scene = Scene::create();
        auto* behind = Layer::create();
        scene->addChild(behind, 0);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { heardBehind.push_back(keyCodeName(k)); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, behind);

        overlay = Layer::create();
        scene->addChild(overlay, 1);
        menu = Menu::create();
        overlay->addChild(menu);
        Texture2D* tex = Texture2D::createBlank(120, 80, Color4B::WHITE);
        for (int tag = 1; tag <= 6; ++tag) {
            auto* item = MenuItemSprite::create(
                Sprite::createWithTexture(tex), Sprite::createWithTexture(tex),
                [this](Ref* sender) { pressed.push_back(static_cast<Node*>(sender)->getTag()); });
            item->setTag(tag);
            // Tag 5 gives column 1, row 1 and so position (0, -200); tag 1 gives (-200, 0). Rows
            // go down because y grows upwards.
            const int col = (tag - 1) % 3, row = (tag - 1) / 3;
            item->setPosition(static_cast<float>(col - 1) * 200, static_cast<float>(-row) * 200);
            menu->addChild(item);
        }
        button = Widget::create();
        button->setContentSize(Size(300, 80));
        button->setPosition(540, 500);
        button->setTouchEnabled(true);
        button->setTag(9);
        button->addClickEventListener(
            [this](Ref* sender) { pressed.push_back(static_cast<Node*>(sender)->getTag()); });
        overlay->addChild(button);
        fx.harness().runScene(scene);
    }

    // Steps one frame after attaching, so a test starts with a navigator that has already lived
    // through a frame. The scene must be running by then, which SetUp sees to.
    FocusNavigator* attach(bool modal) {
        FocusNavigator* navigator = FocusNavigator::attach(overlay, modal);
        fx.harness().step();
        return navigator;
    }
    // Gives -1 when nothing has the focus; the controls here use tags 1 to 6 and 9, so the two
    // can't be confused.
    int focusedTag(FocusNavigator* navigator) const {
        Node* focused = navigator->getFocused();
        return focused ? focused->getTag() : -1;
    }
    void press(KeyCode key) { fx.harness().pressKey(key); }

    restest::Fixture fx;
    Scene* scene = nullptr;
    Layer* overlay = nullptr;
    Menu* menu = nullptr;
    Widget* button = nullptr;
    // Tags in the order of the presses. Menu items and the button add to the same list, so a
    // control that fired twice would show up as an extra entry.
    std::vector<int> pressed;
    std::vector<std::string> heardBehind;
};

TEST_F(FocusNavigatorTest, TheFirstKeyOnlyShowsTheFocusThenArrowsMoveToTheNearestControlThatWay) {
    FocusNavigator* nav = attach(true);
    EXPECT_FALSE(nav->isShowingFocus());
    EXPECT_FALSE(nav->getRing()->isVisible());

    press(KeyCode::ENTER);  // shows the first control in reading order, presses nothing
    EXPECT_TRUE(nav->isShowingFocus());
    EXPECT_TRUE(nav->getRing()->isVisible());
    EXPECT_EQ(focusedTag(nav), 1);
    EXPECT_TRUE(pressed.empty());

    struct Step {
        KeyCode key;
        int focused;
    };
    // Each row starts from the focus the row before left, so the order matters. Going up from the
    // button (9) lands on 5, the middle item of the lower row, and not on 4 or 6.
    const Step steps[] = {
        {KeyCode::RIGHT_ARROW, 2}, {KeyCode::RIGHT_ARROW, 3},
        {KeyCode::RIGHT_ARROW, 3},  // no control further
        {KeyCode::DOWN_ARROW, 6},  {KeyCode::LEFT_ARROW, 5},
        {KeyCode::DOWN_ARROW, 9},  // the widget below
        {KeyCode::UP_ARROW, 5},    {KeyCode::UP_ARROW, 2},
        {KeyCode::LEFT_ARROW, 1},
    };
    for (const Step& s : steps) {
        press(s.key);
        EXPECT_EQ(focusedTag(nav), s.focused) << "after " << keyCodeName(s.key);
    }
    // Arrows and Enter were all kept by the modal navigator, even the right arrow that had nowhere
    // to go.
    EXPECT_TRUE(heardBehind.empty());
}

TEST_F(FocusNavigatorTest, TabAndShiftTabCycleInReadingOrderAndWrap) {
    FocusNavigator* nav = attach(true);
    // The first Tab only shows the focus on item 1. The seven that follow go through the other six
    // controls and then wrap, which is why the expected list ends in 1 again.
    press(KeyCode::TAB);
    EXPECT_EQ(focusedTag(nav), 1);
    std::vector<int> order;
    for (int i = 0; i < 7; ++i) {
        press(KeyCode::TAB);
        order.push_back(focusedTag(nav));
    }
    EXPECT_EQ(order, (std::vector<int>{2, 3, 4, 5, 6, 9, 1}));

    // Shift is queued as pressed with no release, and the step delivers it, so it stays held for
    // the Tabs below. Backwards from 1 wraps to 9, then goes to 6; once Shift is let go, Tab runs
    // forwards again from 6 to 9.
    fx.harness().backend().view().queueKey(KeyCode::SHIFT, true);
    fx.harness().step();
    press(KeyCode::TAB);
    EXPECT_EQ(focusedTag(nav), 9);
    press(KeyCode::TAB);
    EXPECT_EQ(focusedTag(nav), 6);
    fx.harness().backend().view().queueKey(KeyCode::SHIFT, false);
    fx.harness().step();
    press(KeyCode::TAB);
    EXPECT_EQ(focusedTag(nav), 9);
}

TEST_F(FocusNavigatorTest, EnterAndSpacePressMenuItemsAndWidgetsOnce) {
    FocusNavigator* nav = attach(true);
    // Without this Tab, Enter would be the first key and would only show the focus, pressing
    // nothing.
    press(KeyCode::TAB);  // shows item 1
    press(KeyCode::ENTER);
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    // Moves the focus directly, with no arrow keys. The list is not cleared in between, so {1, 9}
    // also shows that Space did not press item 1 again.
    nav->setFocused(button);
    press(KeyCode::SPACE);
    EXPECT_EQ(pressed, (std::vector<int>{1, 9}));
}

TEST_F(FocusNavigatorTest, DisabledControlsAndDisabledMenusAreSkippedAndAFocusThatGoesMovesOn) {
    FocusNavigator* nav = attach(true);
    static_cast<MenuItem*>(menu->getChildByTag(2))->setEnabled(false);
    press(KeyCode::TAB);
    press(KeyCode::RIGHT_ARROW);
    EXPECT_EQ(focusedTag(nav), 3);  // past the disabled item 2

    // The focus is on item 3 when its whole menu goes dead. No key is pressed: the frame alone has
    // to move the focus to the button, and the focus stays shown, so the Enter after it presses at
    // once.
    menu->setEnabled(false);  // only the widget is left
    fx.harness().step();
    EXPECT_EQ(focusedTag(nav), 9);
    press(KeyCode::ENTER);
    EXPECT_EQ(pressed, (std::vector<int>{9}));

    button->setEnabled(false);  // nothing left: the ring hides and keys pass (modal: not play keys)
    fx.harness().step();
    EXPECT_FALSE(nav->getRing()->isVisible());
    EXPECT_TRUE(nav->getControls().empty());
}

TEST_F(FocusNavigatorTest, AModalNavigatorKeepsPlayKeysFromTheScreenBehindButNotTheBackKey) {
    attach(true);
    // R, Z, 1 and the left arrow stop at the navigator; the last three keys get through, in the
    // order they were pressed.
    for (KeyCode key : {KeyCode::R, KeyCode::Z, KeyCode::DIGIT_1, KeyCode::LEFT_ARROW, KeyCode::BACK,
                        KeyCode::SHIFT, KeyCode::F5})
        press(key);
    EXPECT_EQ(heardBehind, (std::vector<std::string>{"BACK", "SHIFT", "F5"}));
}

TEST_F(FocusNavigatorTest, ANonModalNavigatorPassesWhatItDoesNotUseAndEverythingWhenItHasNoControl) {
    FocusNavigator* nav = attach(false);
    // A letter is of no use to the navigator, so without the modal flag it goes on to the layer
    // behind.
    press(KeyCode::R);
    press(KeyCode::RIGHT_ARROW);  // used: shows the focus
    EXPECT_EQ(heardBehind, (std::vector<std::string>{"R"}));
    EXPECT_TRUE(nav->isShowingFocus());

    // With both the menu and the button disabled, the navigator has no control after the next
    // frame, and even the arrow and Enter pass. R is still first in the list because heardBehind
    // keeps adding up over the test.
    menu->setEnabled(false);
    button->setEnabled(false);
    fx.harness().step();
    press(KeyCode::RIGHT_ARROW);
    press(KeyCode::ENTER);
    EXPECT_EQ(heardBehind, (std::vector<std::string>{"R", "RIGHT_ARROW", "ENTER"}));
}

TEST_F(FocusNavigatorTest, OneNavigatorPerPartOfTheTreeAndTheRingFollowsAMovingControl) {
    FocusNavigator* nav = attach(true);
    // Attaching inside a part that already has a navigator gives that one back, even though this
    // call asks for a non-modal one. The search goes up the tree from the node: it finds the
    // overlay's from the button, but nothing from the scene, which lies above the overlay.
    EXPECT_EQ(FocusNavigator::attach(menu, false), nav);  // the overlay's covers its menu
    EXPECT_EQ(FocusNavigator::find(button), nav);
    EXPECT_EQ(FocusNavigator::find(scene), nullptr);

    press(KeyCode::TAB);
    nav->setFocused(button);
    // The button is a direct child of the overlay, so its bounding box is in the overlay's space,
    // the one the ring's rectangle is compared in.
    EXPECT_TRUE(nav->getRingRect().equals(button->getBoundingBox()));
    button->setPosition(button->getPosition() + Vec2(0, 300));
    // The ring catches up with the moved button during a frame, so the step has to come before the
    // check.
    fx.harness().step();
    EXPECT_TRUE(nav->getRingRect().equals(button->getBoundingBox()));
    EXPECT_TRUE(nav->getRing()->isVisible());
}

TEST_F(FocusNavigatorTest, TheDispatcherKnowsWhichKeysAreHeld) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    EXPECT_FALSE(d->isKeyDown(KeyCode::CTRL));
    // Queuing a key changes nothing by itself; the dispatcher's state is read after a step has
    // delivered the press, and again after the release.
    fx.harness().backend().view().queueKey(KeyCode::CTRL, true);
    fx.harness().step();
    EXPECT_TRUE(d->isKeyDown(KeyCode::CTRL));
    fx.harness().backend().view().queueKey(KeyCode::CTRL, false);
    fx.harness().step();
    EXPECT_FALSE(d->isKeyDown(KeyCode::CTRL));
}

}  // namespace
