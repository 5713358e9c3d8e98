/*
 * Checks the life of a modal dialog: its panel slides up from below the screen while the dialog's
 * own opacity rises as a dim, and dismissal runs both backwards before the dialog leaves its
 * parent. Time moves only when a test steps it, so states halfway through a slide can be read.
 * Counters in the shared fixture tell how many touches and back keys got past the dialog, which is
 * how its hold on input is measured.
 */
#include "ui/Dialog.h"

#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/core/TransitionFade.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/scene/Scene.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/ConfirmDialog.h"

using DialogTest = UiTest;

namespace {
// Half of this is 250 x 200, so a point is on the shown panel when it lies within 250 across and
// 200 up or down of the screen centre.
const pf::Size kPanel(500, 400);
}

TEST_F(DialogTest, ShowSlidesThePanelUpAndFadesTheDimIn) {
    pf::RefPtr<Dialog> dialog(Dialog::create(kPanel));
    ASSERT_TRUE(dialog);
    dialog->showDelayed(0);
    EXPECT_EQ(dialog->getParent(), scene());
    EXPECT_EQ(dialog->getLocalZOrder(), 14);
    // No frame has run yet, so the start values must come from the show call itself; otherwise the
    // finished panel could flash up for a frame.
    EXPECT_EQ(dialog->getOpacity(), 0);
    // A full screen height below the centre puts the whole panel under the bottom edge.
    const pf::Vec2 hidden(centre().x, centre().y - visible().height);
    EXPECT_EQ(dialog->getPanel()->getPosition(), hidden);
    EXPECT_EQ(dialog->getPanel()->getContentSize(), kPanel);
    EXPECT_EQ(dialog->getPanel()->getSpriteFrame()->getName(), "dialog_bg.png");

    h().stepSeconds(0.1);
    EXPECT_GT(dialog->getOpacity(), 0);
    EXPECT_LT(dialog->getOpacity(), 102);
    EXPECT_GT(dialog->getPanel()->getPositionY(), hidden.y);
    // 0.1 + 0.12 = 0.22 seconds in all, enough for the entrance to finish. The dim stops at 102 of
    // 255, which is 40 percent.
    h().stepSeconds(0.12);
    EXPECT_EQ(dialog->getOpacity(), 102);
    EXPECT_EQ(dialog->getPanel()->getPosition(), centre());
    EXPECT_EQ(dialog->getPanel()->getOpacity(), 255) << "the dim does not fade the panel";
}

TEST_F(DialogTest, DelayedShowWaitsBeforeTheEntrance) {
    pf::RefPtr<Dialog> dialog(Dialog::create(kPanel));
    dialog->showDelayed(0.5f);
    const pf::Vec2 hidden = dialog->getPanel()->getPosition();
    // Steps around the 0.5 second delay: at 0.45 nothing has moved, at 0.55 the fade has begun,
    // and at 0.75 the entrance is over.
    h().stepSeconds(0.45);
    EXPECT_EQ(dialog->getOpacity(), 0);
    EXPECT_EQ(dialog->getPanel()->getPosition(), hidden);
    h().stepSeconds(0.1);
    EXPECT_GT(dialog->getOpacity(), 0);
    h().stepSeconds(0.2);
    EXPECT_EQ(dialog->getOpacity(), 102);
    EXPECT_EQ(dialog->getPanel()->getPosition(), centre());
}

TEST_F(DialogTest, OnlyATapThatStartsAndEndsOutsideThePanelDismisses) {
    // (200, 150) is within the panel's half size of 250 x 200, while 400 above the centre is well
    // past its top edge.
    const pf::Vec2 inside = centre() + pf::Vec2(200, 150);
    const pf::Vec2 outside = centre() + pf::Vec2(0, 400);
    const struct {
        const char* what;
        pf::Vec2 from, to;
        bool dismissible;
        bool closes;
    } cases[] = {
        {"outside to outside", outside, outside + pf::Vec2(30, 0), true, true},
        {"outside to the panel", outside, inside, true, false},
        {"the panel to outside", inside, outside, true, false},
        {"on the panel", inside, inside, true, false},
        {"outside, not dismissible", outside, outside, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pf::RefPtr<Dialog> dialog(Dialog::create(kPanel));
        dialog->setDismissible(c.dismissible);
        dialog->showDelayed(0);
        h().stepSeconds(0.3);
        // Begin, move and end are sent one by one so that a gesture can start and finish on
        // different sides of the panel's edge. Both ends have to be outside for the dialog to
        // close.
        h().touchBegin(c.from);
        h().touchMove(c.to);
        h().touchEnd(c.to);
        EXPECT_EQ(dialog->isDismissing(), c.closes);
        h().stepSeconds(0.3);
        EXPECT_EQ(onStage(dialog.get()), !c.closes);
        EXPECT_EQ(backTouches(), 0) << "the dialog is modal";
        // A dialog that stayed open would take the touches of the next case, so it is removed by
        // hand first.
        if (onStage(dialog.get())) dialog->removeFromParent();
        h().step();
    }
}

TEST_F(DialogTest, DismissSlidesThePanelDownAndRemovesTheDialog) {
    pf::RefPtr<Dialog> dialog(Dialog::create(kPanel));
    dialog->showDelayed(0);
    h().stepSeconds(0.3);
    dialog->dismiss();
    dialog->dismiss();  // a second call changes nothing
    h().stepSeconds(0.1);
    EXPECT_TRUE(onStage(dialog.get()));
    EXPECT_LT(dialog->getOpacity(), 102);
    // 0.1 + 0.15 = 0.25 seconds after the dismissal the exit must be complete.
    h().stepSeconds(0.15);
    EXPECT_FALSE(onStage(dialog.get()));
    // The RefPtr keeps the removed dialog alive, so its panel can still be asked where it came to
    // rest: the point it started from.
    EXPECT_EQ(dialog->getPanel()->getPosition(), pf::Vec2(centre().x, centre().y - visible().height));
    h().tap(centre());
    EXPECT_EQ(backTouches(), 1) << "listeners go with the dialog";
}

TEST_F(DialogTest, BackKeyClosesADismissibleDialogOnly) {
    const struct {
        const char* what;
        bool confirm;
        bool dismissible;
        bool closes;
    } cases[] = {
        {"plain dialog", false, true, true},
        {"plain, not dismissible", false, false, false},
        {"confirm dialog", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The key counter runs on through all the cases, so each one compares with the value at
        // its own start.
        const int keysBefore = backKeys();
        pf::RefPtr<Dialog> dialog(
            c.confirm ? static_cast<Dialog*>(ConfirmDialog::create("Sure?", "NO", "YES", nullptr))
                      : Dialog::create(kPanel));
        ASSERT_TRUE(dialog);
        // The confirm dialog keeps the setting it was created with; the table's dismissible value
        // is not applied to it.
        if (!c.confirm) dialog->setDismissible(c.dismissible);
        dialog->showDelayed(0);
        h().stepSeconds(0.3);
        h().pressBack();
        h().stepSeconds(0.3);
        EXPECT_EQ(onStage(dialog.get()), !c.closes);
        EXPECT_EQ(backKeys() - keysBefore, c.closes ? 0 : 1) << "a closing dialog keeps the key to itself";
        if (onStage(dialog.get())) dialog->removeFromParent();
        h().step();
    }
}

TEST_F(DialogTest, ShownDuringATransitionItLandsInTheIncomingScene) {
    pf::RefPtr<pf::Scene> next(pf::Scene::create());
    // During the 0.8 second fade the running scene is the transition itself. A dialog attached to
    // that would go away with it, so it has to find the scene that is coming in.
    pf::Director::getInstance()->replaceScene(pf::TransitionFade::create(0.8f, next.get()));
    h().step();
    ASSERT_NE(pf::Director::getInstance()->getRunningScene(), next.get()) << "the transition runs";
    pf::RefPtr<Dialog> dialog(Dialog::create(kPanel));
    dialog->showDelayed(0);
    EXPECT_EQ(dialog->getParent(), next.get());
    h().stepSeconds(1.0);
    ASSERT_EQ(pf::Director::getInstance()->getRunningScene(), next.get());
    EXPECT_TRUE(onStage(dialog.get()));
    EXPECT_EQ(dialog->getOpacity(), 102);
}

TEST_F(DialogTest, WithoutARunningSceneNothingIsShown) {
    // After the reset there is no scene to attach to, and showDelayed has to return leaving the
    // dialog without a parent.
    pf::Director::getInstance()->reset();
    pf::RefPtr<Dialog> dialog(Dialog::create(kPanel));
    dialog->showDelayed(0);
    EXPECT_EQ(dialog->getParent(), nullptr);
}
