/*
 * Checks the request for a rating: the Yes button opens the rating page through the host and
 * stores that the user has rated, while the close button in the corner does neither. The dialog is
 * reached through its scene after the entrance has been stepped through. The back key and taps
 * outside leave it open.
 */
#include "ui/RateDialog.h"

#include "app/SecureSettings.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/KovButton.h"
#include "ui/TextButton.h"

class RateDialogTest : public UiTest {
protected:
    RateDialog* shown() {
        RateDialog::show();
        h().stepSeconds(0.3);
        return dynamic_cast<RateDialog*>(h().findByKind("RateDialog"));
    }
    static KovButton* closeButton(RateDialog* dialog) {
        // Takes the first KovButton directly on the panel; the Yes button is a TextButton and is
        // found by its tag instead.
        for (pf::Node* child : dialog->getPanel()->getChildren())
            if (auto* b = dynamic_cast<KovButton*>(child)) return b;
        return nullptr;
    }
};

TEST_F(RateDialogTest, YesOpensTheRatingPageAndRemembersIt) {
    pf::RefPtr<RateDialog> dialog(shown());
    ASSERT_TRUE(dialog);
    // There is no left button, so the corner is the only way to decline.
    EXPECT_EQ(dialog->getPanel()->getChildByTag(0), nullptr);
    auto* yes = dialog->getPanel()->getChildByTag<TextButton*>(1);
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->getLabel()->getString(), "YES, OF COURSE");
    EXPECT_FALSE(SecureSettings::isRated());
    h().tap(worldCentre(yes));
    EXPECT_EQ(host_.callsStartingWith("rateApp"), std::vector<std::string>{"rateApp()"});
    // Read before the closing time is stepped, so the flag has to be stored by the press itself
    // and not at the end of the exit.
    EXPECT_TRUE(SecureSettings::isRated());
    h().stepSeconds(0.3);
    EXPECT_FALSE(onStage(dialog.get()));
}

TEST_F(RateDialogTest, CloseButtonOnlyCloses) {
    pf::RefPtr<RateDialog> dialog(shown());
    KovButton* close = closeButton(dialog.get());
    ASSERT_TRUE(close);
    const pf::Size& panel = dialog->getPanel()->getContentSize();
    // The button's position is 8 in from the panel's right and top edges.
    EXPECT_EQ(close->getPosition(), pf::Vec2(panel.width - 8, panel.height - 8));
    EXPECT_EQ(close->getNormalFrame(), "btn/close_nor.png");
    h().tap(worldCentre(close));
    h().stepSeconds(0.3);
    EXPECT_FALSE(onStage(dialog.get()));
    EXPECT_TRUE(host_.callsStartingWith("rateApp").empty());
    EXPECT_FALSE(SecureSettings::isRated());
}

TEST_F(RateDialogTest, BackKeyAndOutsideTapsLeaveItOpen) {
    pf::RefPtr<RateDialog> dialog(shown());
    h().pressBack();
    h().tap(centre() + pf::Vec2(0, -500));
    h().stepSeconds(0.3);
    EXPECT_TRUE(onStage(dialog.get()));
    // The dialog does not use the key, so it goes on to whatever is behind.
    EXPECT_EQ(backKeys(), 1);
}
