/*
 * Checks that one busy indicator at most is on the scene, that the style decides whether touches
 * get past it, and that its spinner turns. The tests find and count indicators by tag 103 and use
 * the fixture's back layer to see which taps get through.
 */
#include "ui/WaitingDialog.h"

#include "platform/scene/Scene.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/DownloadingDialog.h"

using WaitingDialogTest = UiTest;

TEST_F(WaitingDialogTest, OneBusyIndicatorAtATime) {
    EXPECT_FALSE(WaitingDialog::isShowing());
    WaitingDialog::show();
    auto* dialog = scene()->getChildByTag<WaitingDialog*>(103);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getLocalZOrder(), 16);
    EXPECT_EQ(dialog->getOpacity(), 76);
    EXPECT_TRUE(WaitingDialog::isShowing());

    // Neither request may add a node or replace the first: the count stays at 1 and the pointer is
    // unchanged.
    WaitingDialog::show(WaitingDialog::kStyleBlocking);
    DownloadingDialog::show();
    EXPECT_TRUE(h().logContains("WaitingDialog is showing"));
    int indicators = 0;
    for (pf::Node* child : scene()->getChildren()) indicators += child->getTag() == 103;
    EXPECT_EQ(indicators, 1);
    EXPECT_EQ(scene()->getChildByTag(103), dialog);

    DownloadingDialog::dismiss();
    EXPECT_TRUE(WaitingDialog::isShowing()) << "the other kind's dismiss leaves it";
    WaitingDialog::dismiss();
    EXPECT_FALSE(WaitingDialog::isShowing());
    EXPECT_EQ(scene()->getChildByTag(103), nullptr);
    WaitingDialog::dismiss();  // nothing to dismiss
}

TEST_F(WaitingDialogTest, OnlyTheBlockingStyleStopsTouches) {
    const struct {
        int style;
        int reached;
    } cases[] = {
        {WaitingDialog::kStyleSpinner, 1},
        {WaitingDialog::kStyleBlocking, 0},
    };
    // The touch counter runs on across the cases, so each compares only the growth: two taps add 2
    // under the spinner style and 0 under the blocking one.
    int before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        WaitingDialog::show(c.style);
        h().step();
        h().tap(centre());
        h().tap(pf::Vec2(10, 10));
        EXPECT_EQ(backTouches() - before, 2 * c.reached);
        before = backTouches();
        WaitingDialog::dismiss();
        h().step();
    }
}

TEST_F(WaitingDialogTest, TheSpinnerTurns) {
    WaitingDialog::show();
    auto* dialog = scene()->getChildByTag<WaitingDialog*>(103);
    pf::Node* spinner = h().findByKind("Sprite", dialog);
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->getPosition(), centre());
    h().stepSeconds(0.75);
    // 180 degrees in 0.75 s means one turn in 1.5 s; the tolerance of 6 degrees equals 0.025 s of
    // turning.
    EXPECT_NEAR(spinner->getRotation(), 180, 6);
}
