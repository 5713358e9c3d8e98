/*
 * Checks the dialog that asks before leaving the game: it drops in from above, its buttons call
 * the host or close it, and it keeps touches and the back key to itself. The contents sit in a
 * container that slides, while the dialog's own opacity is the dim. Buttons are found by tag
 * through the menus in that container. A recording host stands in for the platform, so quitting
 * and rating show up as text in host_.calls.
 */
#include "ui/QuitDialog.h"

#include "platform/base/RefPtr.h"
#include "platform/core/Application.h"
#include "platform/nodes/Label.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "tests/ui/UiTestEnv.h"
#include "ui/Strings.h"

class QuitDialogTest : public UiTest {
protected:
    QuitDialog* shown() {
        QuitDialog::show();
        // The dialog is looked up in the scene by kind. It may come back null, so callers assert
        // on it before use.
        auto* dialog = dynamic_cast<QuitDialog*>(h().findByKind("QuitDialog"));
        h().stepSeconds(0.2);
        return dialog;
    }
    // The menu items of the dialog with that tag, front-most last.
    static std::vector<pf::MenuItem*> items(QuitDialog* dialog, int tag) {
        // Two items share kTagNo, the No button and the close corner. Keeping the menus' child
        // order lets the tests tell them apart by index 0 and 1.
        std::vector<pf::MenuItem*> out;
        for (pf::Node* child : dialog->getContainer()->getChildren())
            if (auto* menu = dynamic_cast<pf::Menu*>(child))
                for (pf::Node* item : menu->getChildren())
                    if (item->getTag() == tag) out.push_back(dynamic_cast<pf::MenuItem*>(item));
        return out;
    }
};

TEST_F(QuitDialogTest, DropsInFromAboveAndFadesTheDimIn) {
    QuitDialog::show();
    pf::RefPtr<QuitDialog> dialog(dynamic_cast<QuitDialog*>(h().findByKind("QuitDialog")));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getParent(), scene());
    EXPECT_EQ(dialog->getLocalZOrder(), 14);
    // One screen height above its resting place at (0, 0), so it starts out of sight.
    EXPECT_EQ(dialog->getContainer()->getPosition(), pf::Vec2(0, visible().height));
    EXPECT_EQ(dialog->getOpacity(), 0);
    h().stepSeconds(0.16);
    EXPECT_EQ(dialog->getContainer()->getPosition(), pf::Vec2(0, 0));
    EXPECT_EQ(dialog->getOpacity(), 102);
}

TEST_F(QuitDialogTest, EachButtonDoesItsPart) {
    const struct {
        const char* what;
        int tag;
        size_t index;
        bool closes;
        const char* hostCall;
    } cases[] = {
        {"give us 5 stars", QuitDialog::kTagRate, 0, false, "rateApp()"},
        {"no", QuitDialog::kTagNo, 0, true, nullptr},
        {"the close corner", QuitDialog::kTagNo, 1, true, nullptr},
        {"quit", QuitDialog::kTagQuit, 0, true, "exit()"},
    };
    int sounds = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases leave their calls in the list, so it is emptied to make the exact
        // comparison below possible.
        host_.calls.clear();
        pf::RefPtr<QuitDialog> dialog(shown());
        ASSERT_TRUE(dialog);
        std::vector<pf::MenuItem*> found = items(dialog.get(), c.tag);
        // Has to stop the test here, because found[c.index] does no range check of its own.
        ASSERT_GT(found.size(), c.index);
        h().tap(worldCentre(found[c.index]));
        // The click count runs on through the cases, one per tap: 1, 2, 3, 4.
        EXPECT_EQ(clickSounds(), ++sounds);
        h().stepSeconds(0.2);
        EXPECT_EQ(onStage(dialog.get()), !c.closes);
        if (c.hostCall)
            EXPECT_EQ(host_.calls, std::vector<std::string>{c.hostCall});
        else
            EXPECT_TRUE(host_.calls.empty());
        // Rating leaves the dialog open, and it would cover the one shown by the next case.
        if (onStage(dialog.get())) dialog->removeFromParent();
        h().step();
    }
    EXPECT_EQ(backTouches(), 0);
}

TEST_F(QuitDialogTest, ButtonsAreWhereThePanelShowsThem) {
    pf::RefPtr<QuitDialog> dialog(shown());
    const struct {
        int tag;
        size_t index;
        // Measured from the screen centre. The close corner is at 624 / 2 - 4 = 308 and 706 / 2 -
        // 4 = 349.
        pf::Vec2 offset;
    } cases[] = {
        {QuitDialog::kTagRate, 0, {0, 129}},
        {QuitDialog::kTagNo, 0, {0, -45}},
        {QuitDialog::kTagQuit, 0, {0, -219}},
        {QuitDialog::kTagNo, 1, {624 / 2 - 4, 706 / 2 - 4}},
    };
    for (const auto& c : cases) {
        pf::MenuItem* item = items(dialog.get(), c.tag).at(c.index);
        EXPECT_EQ(item->getPosition(), c.offset) << c.tag;
        // The position above is relative to the menu; this also catches a menu or container that
        // is itself out of place. The tolerance covers float rounding.
        EXPECT_LT((worldCentre(item) - (centre() + c.offset)).length(), 0.01f);
    }
    EXPECT_EQ(items(dialog.get(), QuitDialog::kTagQuit)[0]->getContentSize(), pf::Size(486, 114));
}

TEST_F(QuitDialogTest, BlocksEveryTouchAndKeepsTheBackKey) {
    pf::RefPtr<QuitDialog> dialog(shown());
    h().tap(pf::Vec2(20, 20));
    // 40 above the centre falls between the Rate button at 129 and the No button at -45.
    h().tap(centre() + pf::Vec2(0, 40));
    EXPECT_EQ(backTouches(), 0);
    EXPECT_TRUE(onStage(dialog.get())) << "taps outside do not close it";

    h().pressBack();
    EXPECT_TRUE(dialog->isDismissing());
    h().pressBack();  // while it goes: still its own
    EXPECT_EQ(backKeys(), 0);
    h().stepSeconds(0.2);
    EXPECT_FALSE(onStage(dialog.get()));
    // It leaves the way it came, back up by one screen height.
    EXPECT_EQ(dialog->getContainer()->getPosition(), pf::Vec2(0, visible().height));
    h().pressBack();
    EXPECT_EQ(backKeys(), 1);
}

TEST_F(QuitDialogTest, ChineseDevicesSeeTheChineseLabels) {
    // Set before the dialog is shown, so that its captions are built in Chinese.
    pf::Application::setCurrentLanguageCode("zh-Hans");
    pf::RefPtr<QuitDialog> dialog(shown());
    std::vector<std::string> captions;
    // An item without a label adds nothing, which leaves the list too short and fails the
    // comparison.
    for (int tag : {QuitDialog::kTagRate, QuitDialog::kTagNo, QuitDialog::kTagQuit})
        if (auto* label = dynamic_cast<pf::Label*>(h().findByKind("Label", items(dialog.get(), tag).at(0))))
            captions.push_back(label->getString());
    EXPECT_EQ(captions, (std::vector<std::string>{STR(kStrGiveUs5Stars), "再玩会儿", "退出游戏"}));
}
