// The back key (Escape on a desktop keyboard) on every screen and over every panel of the
// headless game, as a table: each row builds the situation the way the game gets there and
// says what one press leads to. Where the screen's own rules give the back key a meaning
// (the title's quit question, the play scene's quit question, nothing once a level is
// solved) those hold; the settings panel, the About page and the level chooser, which had
// none, close or go back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/BlockSprite.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/LevelChooser.h"
#include "levels/SplashLayer.h"
#include "platform/core/Director.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "tests/harness/ScreenTestEnv.h"
#include "ui/AboutLayer.h"
#include "ui/Dialog.h"
#include "ui/SettingLayer.h"

namespace {

class BackKeyTest : public ScreenTest {
protected:
    pf::Node* settingsItem(int tag) {
        auto* panel = find<SettingLayer>("SettingLayer");
        return panel ? panel->getMenu()->getChildByTag(tag) : nullptr;
    }
    void openSettings() {
        SettingLayer::show();
        harness_->stepSeconds(0.3);
    }
    void openAbout() {
        openSettings();
        tap(settingsItem(SettingLayer::kTagAbout));
        settle();
    }
    void openChooser(bool senior) {
        harness_->runScene(LevelChooser::createScene(senior));
        harness_->stepSeconds(0.2);
    }
    void play(int level, bool senior) {
        harness_->runScene(Game::createScene(level, senior));
        harness_->stepSeconds(0.2);
    }
    // Moves of the first wooden block as the block reports them after a snap.
    void reportMoves(int moves) {
        Game* game = Game::current;
        ASSERT_NE(game, nullptr);
        BlockSprite* block = game->getBlocks().size() > 1 ? game->getBlocks()[1] : game->getBlocks()[0];
        for (int i = 0; i < moves; ++i) game->onBlockStopped(block, ILocation(0, 0), ILocation(0, 1));
        harness_->step();
    }
    bool has(const std::string& kind) const { return harness_->findByKind(kind) != nullptr; }
    // The panel is gone or on its way out.
    bool settingsClosed() const {
        auto* panel = find<SettingLayer>("SettingLayer");
        return panel == nullptr || panel->isDismissing();
    }
};

TEST_F(BackKeyTest, EachScreenAndPanelAnswersTheBackKey) {
    struct Row {
        const char* situation;
        std::function<void()> setUp;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"title: the quit question", [] {}, [this] { EXPECT_TRUE(has("QuitDialog")); }},
        {"settings over the title: closes, no quit question", [this] { openSettings(); },
         [this] {
             EXPECT_TRUE(settingsClosed());
             EXPECT_FALSE(has("QuitDialog"));
             EXPECT_NE(title(), nullptr);
         }},
        {"About page: back to the title with its settings panel", [this] { openAbout(); },
         [this] {
             settle();
             EXPECT_FALSE(has("AboutLayer"));
             EXPECT_NE(title(), nullptr);
             EXPECT_FALSE(settingsClosed());
             EXPECT_FALSE(has("QuitDialog"));
         }},
        {"a plain dialog over the title: closes",
         [this] {
             Dialog::create(pf::Size(500, 400))->showDelayed(0);
             harness_->stepSeconds(0.3);
         },
         [this] {
             harness_->stepSeconds(0.5);
             EXPECT_FALSE(has("Dialog"));
             EXPECT_FALSE(has("QuitDialog"));
         }},
        {"classic chooser: back to the pack's current level", [this] { openChooser(false); },
         [this] {
             settle();
             ASSERT_NE(Game::current, nullptr);
             EXPECT_FALSE(Game::current->isSenior());
             EXPECT_EQ(Game::current->getLevel(), LevelManager::getInstance()->getCurrentLevel(false));
         }},
        {"senior chooser: back to the senior pack's current level", [this] { openChooser(true); },
         [this] {
             settle();
             ASSERT_NE(Game::current, nullptr);
             EXPECT_TRUE(Game::current->isSenior());
         }},
        {"settings over the chooser: closes, the chooser stays",
         [this] {
             openChooser(false);
             openSettings();
         },
         [this] {
             settle();
             EXPECT_TRUE(settingsClosed());
             EXPECT_TRUE(has("LevelChooser"));
             EXPECT_EQ(Game::current, nullptr);
         }},
        {"a level in play, no move made: home at once", [this] { play(1, false); },
         [this] {
             settle();
             EXPECT_NE(title(), nullptr);
             EXPECT_EQ(Game::current, nullptr);
         }},
        {"a level with a move made: the quit question",
         [this] {
             play(1, false);
             reportMoves(1);
         },
         [this] {
             EXPECT_TRUE(has("ConfirmDialog"));
             EXPECT_NE(Game::current, nullptr);
         }},
        {"settings over a level: closes, no quit question",
         [this] {
             play(1, false);
             openSettings();
         },
         [this] {
             EXPECT_TRUE(settingsClosed());
             EXPECT_FALSE(has("ConfirmDialog"));
         }},
        {"a solved level: nothing",
         [this] {
             play(1, false);
             Game::current->showGameOver();
             harness_->stepSeconds(0.5);
         },
         [this] {
             EXPECT_NE(Game::current->getGameOverLayer(), nullptr);
             EXPECT_FALSE(has("ConfirmDialog"));
             EXPECT_EQ(pf::Director::getInstance()->getRunningScene(),
                       pf::Director::getInstance()->getRunningOrEnteringScene());
         }},
        {"out of moves: the play scene's quit question over the dialog",
         [this] {
             play(0, true);
             for (int i = 0; i < 50 && !has("OutOfMoveDialog"); ++i) reportMoves(1);
             harness_->stepSeconds(0.3);
             ASSERT_TRUE(has("OutOfMoveDialog"));
         },
         [this] {
             EXPECT_TRUE(has("OutOfMoveDialog"));
             EXPECT_TRUE(has("ConfirmDialog"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.situation);
        startHarness("en");
        launch();
        settle();
        row.setUp();
        harness_->pressBack();
        harness_->step();
        row.check();
    }
}

TEST_F(BackKeyTest, TheAboutPageIsPoppedOnceHoweverOftenTheKeyIsPressed) {
    launch();
    settle();
    openAbout();
    ASSERT_TRUE(has("AboutLayer"));
    const size_t depth = pf::Director::getInstance()->getSceneStackSize();
    harness_->pressBack();
    harness_->pressBack();  // while the page goes: it is not the title's to pop
    settle();
    EXPECT_EQ(pf::Director::getInstance()->getSceneStackSize(), depth - 1);
    EXPECT_NE(title(), nullptr);
}

TEST_F(BackKeyTest, TheChooserLeavesOnceHoweverOftenTheKeyIsPressed) {
    launch();
    openChooser(false);
    auto* chooser = find<LevelChooser>("LevelChooser");
    ASSERT_NE(chooser, nullptr);
    harness_->pressBack();
    EXPECT_TRUE(chooser->isLeaving());
    harness_->pressBack();
    settle();
    ASSERT_NE(Game::current, nullptr);
    EXPECT_EQ(pf::Director::getInstance()->getSceneStackSize(), 1u);
    // The level's own back key asks about quitting: the chooser's second press did not
    // reach it.
    EXPECT_FALSE(has("ConfirmDialog"));
}

}  // namespace
