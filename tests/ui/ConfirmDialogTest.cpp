/*
 * Drives a two-button question dialog with simulated taps and checks what its callback receives,
 * when it closes and how its parts are laid out. Buttons are found on the panel by tag, 0 for the
 * left and 1 for the right, and the callback gets the same number. Tests that tap first step 0.3
 * seconds, so that the entrance has ended and the button stands where worldCentre finds it. A
 * RefPtr holds each dialog so that it can still be questioned after leaving the stage.
 */
#include "ui/ConfirmDialog.h"

#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/TextButton.h"

using ConfirmDialogTest = UiTest;

namespace {
// Gives null when the panel has no child with that tag, which is how the tests notice a left-out
// button.
TextButton* button(ConfirmDialog* dialog, int tag) {
    return dialog->getPanel()->getChildByTag<TextButton*>(tag);
}
}  // namespace

TEST_F(ConfirmDialogTest, TheCallbackReceivesThePressedButtonsIndex) {
    const struct {
        const char* what;
        std::string left, right;
        int press;
        // Expected x and width on a panel 630 wide. A lone button stands at 630 / 2 = 315; a pair
        // stands at 170 and 460, each 145 from that middle.
        float x, width;
    } cases[] = {
        {"two buttons, left", "NO", "YES", 0, 170, 240},
        {"two buttons, right", "NO", "YES", 1, 460, 240},
        {"right only", "", "OK", 1, 315, 300},
        {"left only", "CANCEL", "", 0, 315, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> got;
        // An empty caption leaves its button out, and the other keeps its own index: "right only"
        // still reports 1, not 0.
        pf::RefPtr<ConfirmDialog> dialog(ConfirmDialog::show("Are you sure?", c.left, c.right,
                                                             [&got](int index) { got.push_back(index); }));
        ASSERT_TRUE(dialog);
        h().stepSeconds(0.3);
        EXPECT_EQ(button(dialog.get(), 0) != nullptr, !c.left.empty());
        EXPECT_EQ(button(dialog.get(), 1) != nullptr, !c.right.empty());
        TextButton* pressed = button(dialog.get(), c.press);
        ASSERT_TRUE(pressed);
        EXPECT_EQ(pressed->getPosition(), pf::Vec2(c.x, 108));
        EXPECT_EQ(pressed->getContentSize(), pf::Size(c.width, 90));
        EXPECT_EQ(pressed->getStyle(), c.press == 0 ? TextButton::kStyleGray : TextButton::kStyleGreen);

        h().tap(worldCentre(pressed));
        h().tap(worldCentre(pressed));  // while it closes: ignored
        // Comparing with a one-element vector checks index and count together; a second tap that
        // got through would add another entry.
        EXPECT_EQ(got, std::vector<int>{c.press});
        h().stepSeconds(0.3);
        EXPECT_FALSE(onStage(dialog.get()));
    }
    // Four cases with two taps each make 4 * 2 = 8 clicks.
    EXPECT_EQ(clickSounds(), 8) << "every tap on a button clicks, the ignored ones too";
    EXPECT_EQ(backTouches(), 0);
}

TEST_F(ConfirmDialogTest, ClosesOnlyThroughItsButtons) {
    int calls = 0;
    pf::RefPtr<ConfirmDialog> dialog(ConfirmDialog::show("Sure?", "NO", "YES", [&calls](int) { ++calls; }));
    h().stepSeconds(0.3);
    EXPECT_FALSE(dialog->isDismissible());
    h().tap(centre() + pf::Vec2(0, 500));
    h().pressBack();
    h().stepSeconds(0.3);
    EXPECT_TRUE(onStage(dialog.get()));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(backTouches(), 0) << "modal even when not dismissible";
}

TEST_F(ConfirmDialogTest, AnEmptyCallbackStillCloses) {
    // This callback holds no function, so the press has to reach the closing step without calling
    // it.
    pf::RefPtr<ConfirmDialog> dialog(ConfirmDialog::show("Sure?", "", "OK", ConfirmDialog::Callback()));
    h().stepSeconds(0.3);
    h().tap(worldCentre(button(dialog.get(), 1)));
    h().stepSeconds(0.3);
    EXPECT_FALSE(onStage(dialog.get()));
}

TEST_F(ConfirmDialogTest, ShortFormsFillTheLabels) {
    pf::RefPtr<ConfirmDialog> single(ConfirmDialog::create("Done", "OK"));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->getParent(), nullptr) << "create does not show";
    EXPECT_EQ(button(single.get(), 0), nullptr);
    EXPECT_EQ(button(single.get(), 1)->getLabel()->getString(), "OK");

    int got = -1;
    pf::RefPtr<ConfirmDialog> fixed(ConfirmDialog::show("Really?", [&got](int i) { got = i; }));
    // The form without captions puts fixed labels on the buttons: cancel on the left, OK on the
    // right.
    EXPECT_EQ(button(fixed.get(), 0)->getLabel()->getString(), "取消");
    EXPECT_EQ(button(fixed.get(), 1)->getLabel()->getString(), "确定");
    h().stepSeconds(0.3);
    h().tap(worldCentre(button(fixed.get(), 0)));
    EXPECT_EQ(got, 0);
}

TEST_F(ConfirmDialogTest, MessageIsWrappedAboveTheButtons) {
    // There is no space to break at, so more than one line proves that wrapping also splits a long
    // word.
    const std::string text(200, 'w');
    pf::RefPtr<ConfirmDialog> dialog(ConfirmDialog::create(text, "NO", "YES", nullptr));
    pf::Label* message = nullptr;
    for (pf::Node* child : dialog->getPanel()->getChildren())
        if (auto* label = dynamic_cast<pf::Label*>(child)) message = label;
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getString(), text);
    EXPECT_EQ(message->getContentSize().width, 480);
    EXPECT_GT(message->getStringNumLines(), 1);
    // The position is the middle of the label, so half the height is added to reach the top. A
    // message 100 high would stand at y = 250, and a longer one grows downwards.
    EXPECT_FLOAT_EQ(message->getPositionY() + message->getContentSize().height / 2, 300) << "its top at 300";
    EXPECT_EQ(dialog->getPanel()->getContentSize(), pf::Size(630, 485));
}
