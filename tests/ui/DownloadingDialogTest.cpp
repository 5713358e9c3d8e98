/*
 * Checks that the downloading notice blocks touches while it is up and that a waiting notice
 * cannot open on top of it.
 */
#include "ui/DownloadingDialog.h"

#include "platform/nodes/Label.h"
#include "platform/scene/Scene.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/WaitingDialog.h"

using DownloadingDialogTest = UiTest;

TEST_F(DownloadingDialogTest, ShowsAloneAndBlocksTouches) {
    DownloadingDialog::show();
    auto* dialog = scene()->getChildByTag<DownloadingDialog*>(103);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getLocalZOrder(), 16);
    EXPECT_EQ(dialog->getOpacity(), 76);
    auto* text = dynamic_cast<pf::Label*>(h().findByKind("Label", dialog));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "下载中，请稍候...");
    EXPECT_EQ(text->getPosition(), centre() + pf::Vec2(0, 68));

    WaitingDialog::show(WaitingDialog::kStyleBlocking);
    // The log line names WaitingDialog although the downloading one is on screen; the two
    // isShowing checks tell which is really up.
    EXPECT_TRUE(h().logContains("WaitingDialog is showing"));
    EXPECT_TRUE(DownloadingDialog::isShowing());
    EXPECT_FALSE(WaitingDialog::isShowing());

    h().step();
    h().tap(pf::Vec2(30, 30));
    EXPECT_EQ(backTouches(), 0);

    // Dismissing the notice that never opened must leave the other in place.
    WaitingDialog::dismiss();
    EXPECT_TRUE(DownloadingDialog::isShowing());
    DownloadingDialog::dismiss();
    EXPECT_FALSE(DownloadingDialog::isShowing());
    h().step();
    // The same point was blocked before, so one touch behind shows that the block has ended.
    h().tap(pf::Vec2(30, 30));
    EXPECT_EQ(backTouches(), 1);
}
