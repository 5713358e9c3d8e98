// The end of a skin or fish trial as the player meets it: on the level-complete screen of the
// second solved level the confirm dialog offers to buy, and the trial ends when it is answered.
#include "app/SecureSettings.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "shop/SkinManager.h"
#include "tests/shop/RewardTestEnv.h"
#include "ui/ConfirmDialog.h"
#include "ui/TextButton.h"

// Reaches the end of a trial by solving real levels, so the counting, the dialog and its buttons
// are tested together instead of calling checkExpired alone. Each trial needs two calls of
// solveALevel: the first only counts, the second brings the offer.
class SkinManagerTrialEndTest : public RewardTest {
protected:
    // Plays classic level 2 to its end (the fish slides out).
    void solveALevel() {
        // A failed assertion returns from this helper but not from the test that called it.
        ASSERT_TRUE(start(2, false));
        dragBy(Game::current->getGoalBlock(), 2, 0);
        stepUntilSolved();
        ASSERT_TRUE(Game::current->isSolved());
        // Gives the end of the level time to put up its dialog before the caller looks for one.
        h().stepSeconds(0.5);
    }
    ConfirmDialog* dialog() const {
        return dynamic_cast<ConfirmDialog*>(harness_->findByKind("ConfirmDialog"));
    }
    // Needs a dialog: d is used without a null check, so callers assert it first.
    static std::string message(const ConfirmDialog* d) {
        for (pf::Node* child : d->getPanel()->getChildren())
            if (auto* label = dynamic_cast<pf::Label*>(child)) return label->getString();
        return "";
    }
};

TEST_F(SkinManagerTrialEndTest, TheSecondSolvedLevelAsksAndEitherButtonEndsTheTrial) {
    struct Case {
        bool skin;   // a skin trial, else a fish trial
        int button;  // ConfirmDialog::kLeftTag "下次吧" or kRightTag "购买"
        // Null when the answer is expected to send no event, as in the fish cases.
        const char* event;
    };
    SkinManager* skins = SkinManager::getInstance();
    for (const Case& c :
         {Case{true, ConfirmDialog::kLeftTag, "onEvent(endTry_cancel)"},
          Case{true, ConfirmDialog::kRightTag, "onEvent(endTry_buy)"},
          Case{false, ConfirmDialog::kLeftTag, nullptr}, Case{false, ConfirmDialog::kRightTag, nullptr}}) {
        const std::string name =
            std::string(c.skin ? "skin" : "fish") + " button " + std::to_string(c.button);
        // The cases share one SkinManager, so each starts by dropping trials, clearing the trial
        // count and storing skin 3 and fish 0 again. Those two stored values are what must come
        // back at the end.
        skins->resetTrials();
        SecureSettings::setInt("c_skin", 0);
        SecureSettings::setInt("skin", 3);
        SecureSettings::setInt("fish", 0);
        if (c.skin)
            ASSERT_TRUE(skins->trySkin(6));
        else
            skins->tryFish(7);

        // The ad policy asks the catalogue at the end of every solved level.
        solveALevel();
        EXPECT_EQ(dialog(), nullptr) << name << ": the first solved level";

        solveALevel();
        h().stepSeconds(0.3);
        // The reference keeps the dialog alive after it closes, so that onStage can still be asked
        // about it.
        pf::RefPtr<ConfirmDialog> offer(dialog());
        ASSERT_TRUE(offer) << name;
        EXPECT_EQ(message(offer.get()), c.skin ? "皮肤试用结束\n喜欢就买下吧" : "小鱼试用结束\n喜欢就买下吧");
        auto* left = offer->getPanel()->getChildByTag<TextButton*>(ConfirmDialog::kLeftTag);
        auto* right = offer->getPanel()->getChildByTag<TextButton*>(ConfirmDialog::kRightTag);
        ASSERT_TRUE(left && right) << name;
        EXPECT_EQ(left->getLabel()->getString(), "下次吧");
        EXPECT_EQ(right->getLabel()->getString(), "购买");
        // Showing the offer must not end the trial: a skin case still shows skin 6 over the stored
        // 3, a fish case fish 7 over the stored 0.
        EXPECT_EQ(skins->getSkinIndex(), c.skin ? 6 : 3) << name << ": the trial runs until answered";
        EXPECT_EQ(skins->getFishIndex(), c.skin ? 0 : 7) << name;

        // Calls made while solving the levels are dropped, so the events compared below come from
        // the answer alone.
        host_.calls.clear();
        TextButton* pressed = c.button == ConfirmDialog::kLeftTag ? left : right;
        tap(pressed);
        // The whole event list is compared, so a second answer in a skin case would show up as an
        // extra entry.
        tap(pressed);  // a double tap answers once
        h().stepSeconds(0.3);
        EXPECT_FALSE(onStage(offer.get())) << name;
        EXPECT_FALSE(skins->isTryingSkin()) << name;
        EXPECT_FALSE(skins->isTryingFish()) << name;
        EXPECT_EQ(skins->getSkinIndex(), 3) << name << ": the stored skin is back";
        EXPECT_EQ(skins->getFishIndex(), 0) << name << ": the stored fish is back";
        if (c.event)
            EXPECT_EQ(events(), std::vector<std::string>{c.event}) << name;
        else
            EXPECT_TRUE(events().empty()) << name << ": the fish trial sends no event";
        EXPECT_FALSE(skins->checkExpired()) << name << ": nothing left to end";
    }
}

// With both trials running it takes four solved levels to end them: the first two count for the
// skin, the third and fourth for the fish. Each offer must be answered before the next level is
// played.
TEST_F(SkinManagerTrialEndTest, BothTrialsEndOneAfterTheOtherSkinFirst) {
    SkinManager* skins = SkinManager::getInstance();
    ASSERT_TRUE(skins->trySkin(5));
    skins->tryFish(4);
    solveALevel();
    EXPECT_EQ(dialog(), nullptr);
    solveALevel();
    h().stepSeconds(0.3);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(message(dialog()), "皮肤试用结束\n喜欢就买下吧");
    tap(dialog()->getPanel()->getChildByTag(ConfirmDialog::kLeftTag));
    h().stepSeconds(0.3);
    EXPECT_TRUE(skins->isTryingFish()) << "the fish was not counted yet";
    solveALevel();
    // The third solved level is the first one counted for the fish, so no offer comes yet.
    EXPECT_EQ(dialog(), nullptr);
    solveALevel();
    h().stepSeconds(0.3);
    ASSERT_TRUE(dialog());
    EXPECT_EQ(message(dialog()), "小鱼试用结束\n喜欢就买下吧");
    tap(dialog()->getPanel()->getChildByTag(ConfirmDialog::kRightTag));
    h().stepSeconds(0.3);
    EXPECT_FALSE(skins->isTryingFish());
}
