/*
 * Checks the dialog that offers a skin trial, from its delayed entrance to the switch that follows
 * a press on its try button. It goes onto the running scene, so each case first starts a level or
 * an empty scene. Trying leads to the next level, or to a new title screen when no level is being
 * played or the pack is finished. With the window's trials used up it still leads on, but in the
 * stored skin. Either answer counts once and sends one event, however often it is pressed.
 */
#include "shop/TrySkinDialog.h"

#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "levels/SplashLayer.h"
#include "platform/base/Clock.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/resources/SpriteFrameCache.h"
#include "shop/SkinManager.h"
#include "tests/shop/RewardTestEnv.h"
#include "ui/KovButton.h"
#include "ui/TextButton.h"

class TrySkinDialogTest : public RewardTest {
protected:
    // The offer of skin 4, shown and through its 1 s delay and entrance.
    TrySkinDialog* shown() {
        TrySkinDialog* dialog = TrySkinDialog::show(4);
        h().stepSeconds(1.3);
        return dialog;
    }
    static std::vector<pf::Label*> labels(const TrySkinDialog* dialog) {
        std::vector<pf::Label*> out;
        for (pf::Node* child : dialog->getPanel()->getChildren())
            if (auto* label = dynamic_cast<pf::Label*>(child)) out.push_back(label);
        return out;
    }
    // The trial window's five trials are used (the latest just now).
    static void useUpTheTrials() {
        SecureSettings::setInt("c_skin", 5);
        // The setting holds thousands of seconds, so the stored start can be up to 999 s early,
        // which is still well inside the 86400 s window.
        SecureSettings::setInt("t_skin", static_cast<int>(pf::now() / 1000));
    }
};

TEST_F(TrySkinDialogTest, ShownAfterASecondWithItsEventAndLayout) {
    runEmptyScene();
    pf::RefPtr<TrySkinDialog> dialog(TrySkinDialog::show(4));
    ASSERT_TRUE(dialog);
    // The event goes out with the call of show, before the one-second delay has passed.
    EXPECT_EQ(events(), std::vector<std::string>{"onEvent(showSkinAd)"});
    EXPECT_EQ(dialog->getSkin(), 4);
    EXPECT_FALSE(dialog->isDismissible());
    // At 0.9 s the delay still runs; the next 0.4 s bring the total to 1.3 s, past the delay and
    // the entrance.
    h().stepSeconds(0.9);
    EXPECT_EQ(dialog->getOpacity(), 0) << "still waiting";
    h().stepSeconds(0.4);
    // The backdrop ends at 102 of 255, which is 40 percent.
    EXPECT_EQ(dialog->getOpacity(), 102);
    EXPECT_EQ(dialog->getPanel()->getPosition(), getCenter());
    EXPECT_EQ(dialog->getPanel()->getContentSize(), pf::Size(524, 718));

    // The preview is the plain sprite on the panel. Scale9Sprites are left out by a second cast,
    // and if several plain sprites were there the last would win.
    pf::Sprite* preview = nullptr;
    for (pf::Node* child : dialog->getPanel()->getChildren())
        if (auto* s = dynamic_cast<pf::Sprite*>(child); s && !dynamic_cast<pf::Scale9Sprite*>(child))
            preview = s;
    ASSERT_TRUE(preview);
    const pf::SpriteFrame* frame =
        pf::SpriteFrameCache::getInstance()->getSpriteFrameByName("shop/skin_5.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(preview->getContentSize(), frame->getOriginalSize());
    EXPECT_FLOAT_EQ(preview->getScale(), 1.5f);
    // Half the panel's width of 524, which the labels and the try button share.
    EXPECT_FLOAT_EQ(preview->getPositionX(), 262);
    EXPECT_FLOAT_EQ(getTop(preview), 692) << "the unscaled top";

    const auto texts = labels(dialog.get());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->getString(), "恭喜你获得试用主题");
    EXPECT_EQ(texts[0]->getSystemFontSize(), 28);
    EXPECT_EQ(texts[0]->getTextColor(), pf::Color4B(0xA1, 0xA1, 0xA1, 255));
    EXPECT_EQ(texts[0]->getPosition(), pf::Vec2(262, 277));
    EXPECT_EQ(texts[1]->getString(), "冬晴初雪");
    EXPECT_EQ(texts[1]->getSystemFontSize(), 40);
    EXPECT_EQ(texts[1]->getTextColor(), pf::Color4B(0, 0, 0, 255));
    EXPECT_EQ(texts[1]->getPosition(), pf::Vec2(262, 220));
    TextButton* tryButton = dialog->getTryButton();
    EXPECT_EQ(tryButton->getStyle(), TextButton::kStyleBlack);
    EXPECT_EQ(tryButton->getContentSize(), pf::Size(474, 104));
    EXPECT_EQ(tryButton->getLabel()->getString(), "试用") << "the same in every language";
    EXPECT_EQ(tryButton->getPosition(), pf::Vec2(262, 80));
    // As on the fish dialog, 8 in from the right and top edges: 524 - 8 and 718 - 8.
    EXPECT_EQ(dialog->getCloseButton()->getPosition(), pf::Vec2(516, 710));
}

TEST_F(TrySkinDialogTest, OnlyTheCloseButtonClosesIt) {
    runEmptyScene();
    pf::RefPtr<TrySkinDialog> dialog(shown());
    ASSERT_TRUE(dialog);
    // The panel reaches 359 below the centre (718 / 2), so this tap lands outside it. Neither the
    // tap nor the back key may close this dialog.
    h().tap(getCenter() + pf::Vec2(0, -600));
    h().pressBack();
    h().stepSeconds(0.3);
    EXPECT_TRUE(onStage(dialog.get()));
    // Drops the event sent by show, so only the closing one is left to compare.
    host_.calls.clear();
    tap(dialog->getCloseButton());
    tap(dialog->getCloseButton());
    // Once closed, neither handler may act again: a repeat would add an event, and onTry would
    // start a trial that the checks below rule out.
    dialog->onClose();
    dialog->onTry();
    h().stepSeconds(0.3);
    EXPECT_FALSE(onStage(dialog.get()));
    EXPECT_EQ(events(), std::vector<std::string>{"onEvent(skinAd_Close)"});
    EXPECT_FALSE(SkinManager::getInstance()->isTryingSkin());
    // An offer that is declined uses up none of the window's trials.
    EXPECT_EQ(SkinManager::getInstance()->getSkinTryCountToday(), 0);
}

TEST_F(TrySkinDialogTest, TryLeadsOnInTheTrialSkin) {
    struct Case {
        const char* name;
        bool playing;    // offered over a play scene (else over an empty one, as at launch)
        bool usedUp;     // the window's five trials are used
        int skinAfter;   // the skin shown after the switch
        int countAfter;  // trials counted in the window
    };
    for (const Case& c : {Case{"over a level", true, false, 4, 1}, Case{"at launch", false, false, 4, 1},
                          Case{"trials used up", true, true, 2, 5}}) {
        // The cases share one SkinManager and one set of settings. The count is cleared here, so
        // useUpTheTrials has to come after it, or its 5 would be lost.
        SkinManager::getInstance()->resetTrials();
        SecureSettings::setInt("skin", 2);
        SecureSettings::setInt("c_skin", 0);
        if (c.usedUp) useUpTheTrials();
        if (c.playing)
            ASSERT_TRUE(start(1, false));
        else
            runEmptyScene();
        pf::RefPtr<TrySkinDialog> dialog(shown());
        ASSERT_TRUE(dialog) << c.name;
        host_.calls.clear();
        tap(dialog->getTryButton());
        tap(dialog->getTryButton());  // a double tap counts once
        // A direct call reaches the handler without a touch, so onTry has to guard against repeats
        // itself; a second trial would make the count 2.
        dialog->onTry();              // and so does a press that would reach it anyway
        settle();
        // With five trials already counted the new one is refused: the stored skin 2 stays and the
        // count remains 5.
        EXPECT_EQ(SkinManager::getInstance()->getSkinIndex(), c.skinAfter) << c.name;
        EXPECT_EQ(SkinManager::getInstance()->getSkinTryCountToday(), c.countAfter) << c.name;
        EXPECT_EQ(SecureSettings::getInt("skin", 0), 2) << c.name << ": the stored skin stays";
        EXPECT_EQ(events(), std::vector<std::string>{"onEvent(skinAd_Try)"}) << c.name;
        EXPECT_FALSE(onStage(dialog.get())) << c.name;
        if (c.playing) {
            ASSERT_TRUE(Game::current) << c.name;
            // The offer stood over level 1, so one switch gives level 2.
            EXPECT_EQ(Game::current->getLevel(), 2) << c.name << ": the next level";
            EXPECT_EQ(h().runningScene(), Game::current->getParent()) << c.name;
        } else {
            EXPECT_NE(h().findByKind("SplashLayer"), nullptr) << c.name << ": a new title screen";
        }
    }
}

TEST_F(TrySkinDialogTest, AfterThePacksLastLevelTryLeadsToTheTitle) {
    // Level 2 is the pack's last, so there is no next level to show the skin on. The fish dialog
    // merely closes here, while this one goes to the title screen with the trial running.
    ASSERT_TRUE(start(2, false));
    pf::RefPtr<TrySkinDialog> dialog(shown());
    ASSERT_TRUE(dialog);
    tap(dialog->getTryButton());
    settle();
    EXPECT_EQ(SkinManager::getInstance()->getSkinIndex(), 4);
    EXPECT_NE(h().findByKind("SplashLayer"), nullptr);
}
