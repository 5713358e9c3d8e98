/*
 * Checks the dialog that offers a fish trial: its layout, its texts in three language settings,
 * and what follows from each way of leaving it. The dialog stands over a classic level; its try
 * button starts the trial in SkinManager and moves on to the next level, or just closes when the
 * pack has none left. Results are read from SkinManager and Game::current after the taps. The
 * levels used are 0 to 2, and 2 is the pack's last.
 */
#include "shop/TryFishDialog.h"

#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Application.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/Texture2D.h"
#include "shop/SkinManager.h"
#include "tests/shop/RewardTestEnv.h"
#include "ui/KovButton.h"
#include "ui/TextButton.h"

class TryFishDialogTest : public RewardTest {
protected:
    // The dialog of fish 3 shown over classic level `level`, its entrance done.
    TryFishDialog* shownOver(int level) {
        // A null result means that the level or the dialog could not be made; callers assert on it
        // before going on.
        if (!start(level, false)) return nullptr;
        TryFishDialog* dialog = TryFishDialog::create(3);
        if (!dialog) return nullptr;
        dialog->showDelayed(0);
        h().stepSeconds(0.3);
        return dialog;
    }
    // The labels on the panel, in order.
    static std::vector<pf::Label*> labels(const TryFishDialog* dialog) {
        // Order matters to the callers, which take the first label as the title and the second as
        // the fish's name. Labels inside the buttons are not direct children of the panel and stay
        // out.
        std::vector<pf::Label*> out;
        for (pf::Node* child : dialog->getPanel()->getChildren())
            if (auto* label = dynamic_cast<pf::Label*>(child)) out.push_back(label);
        return out;
    }
    // Tells the fish from other sprites on the panel by its texture path, and gives null when none
    // matches.
    static pf::Sprite* fishPicture(const TryFishDialog* dialog) {
        for (pf::Node* child : dialog->getPanel()->getChildren()) {
            auto* sprite = dynamic_cast<pf::Sprite*>(child);
            if (sprite && sprite->getTexture() &&
                sprite->getTexture()->getPath().find("res/T") != std::string::npos)
                return sprite;
        }
        return nullptr;
    }
};

TEST_F(TryFishDialogTest, LayoutInEnglish) {
    pf::RefPtr<TryFishDialog> dialog(shownOver(1));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getFish(), 3);
    EXPECT_TRUE(dialog->isDismissible());
    // Positions on the panel follow from this size: x 311 is half of 622, and the close button at
    // (614, 454) sits 8 in from the right and top edges.
    EXPECT_EQ(dialog->getPanel()->getContentSize(), pf::Size(622, 462));
    const auto texts = labels(dialog.get());
    ASSERT_EQ(texts.size(), 1u) << "no fish name in English";
    EXPECT_EQ(texts[0]->getString(), "Now you can try");
    EXPECT_EQ(texts[0]->getSystemFontSize(), 40);
    EXPECT_EQ(texts[0]->getTextColor(), pf::Color4B(0x33, 0x33, 0x33, 255));
    EXPECT_EQ(texts[0]->getPosition(), pf::Vec2(311, 402));
    pf::Sprite* fish = fishPicture(dialog.get());
    ASSERT_TRUE(fish);
    // Fish count from 0 and their pictures from 1, so fish 3 is T4.
    EXPECT_NE(fish->getTexture()->getPath().find("res/T4.png"), std::string::npos);
    EXPECT_FLOAT_EQ(fish->getPositionX(), 311);
    EXPECT_FLOAT_EQ(getTop(fish), 336);
    TextButton* tryButton = dialog->getTryButton();
    EXPECT_EQ(tryButton->getStyle(), TextButton::kStyleGreen);
    EXPECT_EQ(tryButton->getContentSize(), pf::Size(488, 114));
    EXPECT_EQ(tryButton->getLabel()->getString(), "TRY");
    EXPECT_EQ(tryButton->getPosition(), pf::Vec2(311, 94));
    EXPECT_EQ(dialog->getCloseButton()->getPosition(), pf::Vec2(614, 454));
    EXPECT_EQ(dialog->getCloseButton()->getNormalFrame(), "btn/close_nor.png");
}

TEST_F(TryFishDialogTest, TheChineseVersionsNameTheFish) {
    struct Case {
        const char* language;
        bool traditional;
        const char* title;
        const char* button;
    };
    // One level serves both languages. The dialogs are created but not shown here, so create alone
    // must have filled the panel.
    ASSERT_TRUE(start(1, false));
    for (const Case& c : {Case{"zh-Hans", false, "恭喜你获得试用机会", "试用"},
                          Case{"zh-Hant", true, "恭喜你獲得試用機會", "試用"}}) {
        // The language code and the host's traditional flag are set together, before create, so
        // that the dialog picks its texts under the case's language.
        pf::Application::setCurrentLanguageCode(c.language);
        host_.traditional = c.traditional;
        pf::RefPtr<TryFishDialog> dialog(TryFishDialog::create(3));
        ASSERT_TRUE(dialog);
        const auto texts = labels(dialog.get());
        ASSERT_EQ(texts.size(), 2u) << c.language;
        EXPECT_EQ(texts[0]->getString(), c.title);
        EXPECT_EQ(texts[1]->getString(), "玄冥") << "fish 3's name";
        EXPECT_EQ(texts[1]->getSystemFontSize(), 36);
        EXPECT_EQ(texts[1]->getTextColor(), pf::Color4B(0x33, 0x33, 0x33, 255));
        pf::Sprite* fish = fishPicture(dialog.get());
        ASSERT_TRUE(fish);
        // The name hangs 100 below the fish's own position, so it moves along with the picture.
        EXPECT_EQ(texts[1]->getPosition(), fish->getPosition() - pf::Vec2(0, 100));
        EXPECT_EQ(dialog->getTryButton()->getLabel()->getString(), c.button);
    }
}

TEST_F(TryFishDialogTest, TryPutsTheFishOnTheNextLevelOnceWhateverTheTaps) {
    pf::RefPtr<TryFishDialog> dialog(shownOver(0));
    ASSERT_TRUE(dialog);
    // Forgets the sounds made so far, so that the count of two below starts at the tap.
    clearSounds();
    tap(dialog->getTryButton());
    tap(dialog->getTryButton());  // a second tap while the switch runs
    // Called directly, this gets past touch handling, so onTry itself has to ignore a repeat.
    dialog->onTry();              // and a press that would reach it anyway
    EXPECT_TRUE(SkinManager::getInstance()->isTryingFish());
    EXPECT_EQ(SkinManager::getInstance()->getFishIndex(), 3);
    // The switch of scenes has to finish before Game::current and the running scene are those of
    // the new level.
    settle();
    ASSERT_TRUE(Game::current);
    // The offer stood over level 0, so one switch gives 1 and a second would give 2.
    EXPECT_EQ(Game::current->getLevel(), 1) << "the next level, and only one switch";
    EXPECT_EQ(h().runningScene(), Game::current->getParent());
    BlockSprite* goal = Game::current->getGoalBlock();
    ASSERT_TRUE(goal && goal->getTexture());
    EXPECT_NE(goal->getTexture()->getPath().find("res/T4.png"), std::string::npos) << "the trial fish";
    // The button's click and the start sound of the new level, both "sfx/start.mp3".
    EXPECT_EQ(plays("sfx/start.mp3"), 2);
    EXPECT_FALSE(onStage(dialog.get()));
    // A trial lives apart from the stored choice, so the "fish" setting keeps its 0.
    EXPECT_EQ(SecureSettings::getInt("fish", 0), 0) << "nothing stored";
}

TEST_F(TryFishDialogTest, AfterThePacksLastLevelTryStartsTheTrialAndCloses) {
    pf::RefPtr<TryFishDialog> dialog(shownOver(2));
    ASSERT_TRUE(dialog);
    // Kept to compare afterwards: the same pointer and the same running scene show that no new
    // level was started.
    Game* game = Game::current;
    tap(dialog->getTryButton());
    h().stepSeconds(0.3);
    EXPECT_EQ(SkinManager::getInstance()->getFishIndex(), 3);
    EXPECT_FALSE(onStage(dialog.get()));
    EXPECT_EQ(Game::current, game) << "no switch";
    EXPECT_EQ(h().runningScene(), game->getParent());
}

TEST_F(TryFishDialogTest, ClosingTheOfferStartsNoTrial) {
    enum Way { kOutside, kBack, kClose };
    // Each round starts level 1 again with a new dialog, so one way of closing cannot affect the
    // next.
    for (Way way : {kOutside, kBack, kClose}) {
        pf::RefPtr<TryFishDialog> dialog(shownOver(1));
        ASSERT_TRUE(dialog);
        // The panel is 462 high, so a point 500 above its centre lies 269 beyond its top edge (500
        // - 231).
        if (way == kOutside)
            h().tap(worldCentre(dialog->getPanel()) + pf::Vec2(0, 500));
        else if (way == kBack)
            h().pressBack();
        else
            tap(dialog->getCloseButton());
        h().stepSeconds(0.3);
        EXPECT_FALSE(onStage(dialog.get())) << way;
        EXPECT_FALSE(SkinManager::getInstance()->isTryingFish()) << way;
        // Closing must not lead on either, or the level would be 2.
        EXPECT_EQ(Game::current->getLevel(), 1) << way;
    }
}
