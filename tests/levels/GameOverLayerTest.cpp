// The level-complete screen over a real play scene: the headless game with the build's assets
// and sheets, a recording host, a fresh writable directory per test. A level is solved the way
// the play scene solves it (moves reported by the blocks, then the fish leaving), and the
// screen's buttons are tapped like a player taps them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "app/Rovav.h"
#include "app/SecureSettings.h"
#include "app/Settings.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/GameOverLayer.h"
#include "levels/LevelChooser.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/io/UserDefault.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"
#include "tests/harness/GameStores.h"
#include "tests/harness/RecordingHost.h"
#include "tests/harness/TestHarness.h"
#include "ui/KovButton.h"

namespace {

// Builds only the gift box, as the screen does when a reward video is ready.
class GiftBoxLayer : public GameOverLayer {
public:
    static GiftBoxLayer* create() {
        return pf::createWith<GiftBoxLayer>([](GiftBoxLayer* layer) {
            // The qualified call runs the base layer's init alone and bypasses any override in
            // GameOverLayer, so build(true) decides what is on the screen. It needs a play scene
            // that is already running.
            if (!layer->Layer::init() || !Game::current) return false;
            layer->build(true);
            return true;
        });
    }
};

// Drives a play scene from start to result. A test calls start() first, then play() to run a
// level, then solve() to finish it and get the screen; the helpers below look up labels, sprites
// and buttons in that screen. Data files are written between start() and play(), because start()
// resets the stores.
class GameOverLayerTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that returns early still leaves no host or
    // sheets behind for the next one.
    void TearDown() override { stop(); }

    // A headless game with the visible area w x h (origin (0, 0)) and skin `skin`.
    void start(float w = 750, float h = 1334, int skin = 0) {
        pftest::HarnessOptions options;
        // Frame and design size are equal, so the positions the tests expect are plain design
        // units: the centre of the default area is (375, 667).
        options.frameSize = pf::Size(w, h);
        options.designSize = pf::Size(w, h);
        harness_ = std::make_unique<pftest::TestHarness>(options);
        Rovav::setHost(&host_);
        // The stores are reset before the skin is written and the levels are loaded, so that both
        // end up in the fresh stores.
        resetGameStores();
        SecureSettings::setInt("skin", skin);
        LevelManager::getInstance()->loadLevels();
        // The list is kept in a member because the third sheet depends on the skin, and stop() has
        // to remove exactly the sheets added here.
        sheets_ = {"res/main.plist", "res/en.plist", SkinManager::getInstance()->getSkin(skin).plist};
        // A failed ASSERT leaves only start(), not the test that called it; the test itself goes
        // on.
        for (const std::string& s : sheets_)
            ASSERT_TRUE(pf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(s)) << s;
    }

    void stop() {
        // Makes a second call harmless: a test that restarts the game in a loop calls stop()
        // itself, and TearDown() calls it again.
        if (!harness_) return;
        // The frame cache is a singleton that outlives the harness, so frames left in it would be
        // visible to the next test, which may use another skin.
        for (const std::string& s : sheets_)
            pf::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(s);
        harness_.reset();
        // The host is a member of the fixture, so the global pointer to it must be cleared before
        // the fixture is destroyed.
        Rovav::setHost(nullptr);
        resetGameStores();
    }

    // Only puts the file in place. The caller then has the LevelManager load it, as start() has
    // already set the stores up.
    void writeFile(const std::string& name, const std::string& text) {
        ASSERT_TRUE(pf::FileUtils::getInstance()->writeStringToFile(text, harness_->writablePath() + name));
    }

    // Can be called again in the same test: the new scene takes the place of the running one,
    // while settings and records stay. The result is null when no play scene came up.
    Game* play(int level, bool senior) {
        harness_->runScene(Game::createScene(level, senior));
        return Game::current;
    }

    // Reports `moves` moves of the first wooden block (as the block does after a snap), then
    // lets the fish out.
    GameOverLayer* solve(int moves) {
        // The screen counts one move more than `moves`, because the fish's way out is a move too:
        // with a perfect count of 5, solve(4) shows "Your Moves: 5". The result is null when no
        // level is running or no such screen appeared.
        Game* game = Game::current;
        if (!game) return nullptr;
        BlockSprite* block = game->getBlocks().size() > 1 ? game->getBlocks()[1] : game->getBlocks()[0];
        // The cells are made up and the same each time. The report counts as a move; no block is
        // dragged for it.
        for (int i = 0; i < moves; ++i) game->onBlockStopped(block, ILocation(0, 0), ILocation(0, 1));
        game->showGameOver();
        harness_->step();
        return dynamic_cast<GameOverLayer*>(game->getGameOverLayer());
    }

    // Walks the whole tree below root, root included, with a stack instead of recursion. The child
    // added last is visited first, so the result is not in drawing order.
    static std::vector<pf::Label*> labels(pf::Node* root) {
        std::vector<pf::Label*> out;
        std::vector<pf::Node*> todo{root};
        while (!todo.empty()) {
            pf::Node* n = todo.back();
            todo.pop_back();
            if (auto* l = dynamic_cast<pf::Label*>(n)) out.push_back(l);
            for (pf::Node* c : n->getChildren()) todo.push_back(c);
        }
        return out;
    }
    // Returns the first match in the order of labels(), so the prefix should be unique below root.
    // A text shorter than the prefix does not match.
    static pf::Label* labelStarting(pf::Node* root, const std::string& prefix) {
        for (pf::Label* l : labels(root))
            if (l->getString().compare(0, prefix.size(), prefix) == 0) return l;
        return nullptr;
    }
    // Sprites (direct children of parent) showing the frame or file `name`.
    static pf::Sprite* sprite(const pf::Node* parent, const std::string& name) {
        for (pf::Node* child : parent->getChildren()) {
            auto* s = dynamic_cast<pf::Sprite*>(child);
            if (!s) continue;
            const bool frame = s->getSpriteFrame() && s->getSpriteFrame()->getName() == name;
            // A texture path can have folders in front of the name, so only its end is compared:
            // for "assets/res/done_en.png" and "res/done_en.png" the comparison starts at 22 - 15
            // = 7. The size check comes first because the unsigned subtraction would wrap for a
            // shorter path, and compare() would throw.
            const bool file = s->getTexture() && s->getTexture()->getPath().size() >= name.size() &&
                              s->getTexture()->getPath().compare(
                                  s->getTexture()->getPath().size() - name.size(), name.size(), name) == 0;
            if (frame || file) return s;
        }
        return nullptr;
    }
    // Accepts a null menu and gives null for an unknown tag or a child of another type, so tests
    // can check the result in one place.
    static pf::MenuItem* item(pf::Menu* menu, int tag) {
        return menu ? dynamic_cast<pf::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    }
    // Every missing link in the chain gives an empty string, so a wrong or absent button shows up
    // as a failed comparison of names and not as a crash.
    static std::string normalFrame(pf::MenuItem* item) {
        auto* s = item ? dynamic_cast<pf::MenuItemSprite*>(item) : nullptr;
        auto* sp = s ? dynamic_cast<pf::Sprite*>(s->getNormalImage()) : nullptr;
        return sp && sp->getSpriteFrame() ? sp->getSpriteFrame()->getName() : "";
    }
    void tapNode(pf::Node* node) {
        ASSERT_NE(node, nullptr);
        // A node's position is given in its parent's coordinates, so the parent has to convert it
        // to the world position that is tapped.
        harness_->tap(node->getParent()->convertToWorldSpace(node->getPosition()));
    }

    std::unique_ptr<pftest::TestHarness> harness_;
    // Declared after harness_, so it would be destroyed first. This is why stop() ends the harness
    // explicitly while the host still exists.
    RecordingHost host_;
    std::vector<std::string> sheets_;
};

TEST_F(GameOverLayerTest, NeedsARunningPlayScene) {
    start();
    // The harness runs but play() was not called, so there is no Game for the screen to report on.
    EXPECT_EQ(GameOverLayer::create(), nullptr);
}

TEST_F(GameOverLayerTest, ClassicSolveShowsClearTimeBestTimeAndTheWaysOn) {
    start();
    // The key is the level's index and the value its best time in seconds. It must be loaded
    // before the solve, which compares the new time with it.
    writeFile("states", "{\"3\": 42.25}");
    LevelManager::getInstance()->loadFinishStates();
    play(3, false);
    // 62.5 s are shown as 1:02, the fraction being cut off; in the same way the stored 42.25 s
    // become 0:42.
    harness_->stepSeconds(62.5);
    GameOverLayer* layer = solve(7);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 12);
    EXPECT_EQ(layer->getParent(), Game::current);

    pf::Label* clear = labelStarting(layer, "CLEAR TIME: ");
    pf::Label* best = labelStarting(layer, "BEST TIME: ");
    ASSERT_NE(clear, nullptr);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(clear->getString(), "CLEAR TIME: 1:02");
    EXPECT_EQ(best->getString(), "BEST TIME: 0:42");  // the older record is better
    EXPECT_EQ(clear->getSystemFontSize(), 36);
    EXPECT_EQ(best->getSystemFontSize(), 32);
    EXPECT_FLOAT_EQ(clear->getPositionX(), 375);
    // The y axis points up, so the smaller value means that the best time stands below the clear
    // time.
    EXPECT_LT(best->getPositionY(), clear->getPositionY());
    EXPECT_EQ(labelStarting(layer, "Your Moves"), nullptr);

    // Main button: next, bobbing over its shadow; levels left, replay right, skin top right.
    pf::Menu* menu = layer->getMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getDescriptionKind(), "MenuShollowTouches");
    pf::MenuItem* main = item(menu, GameOverLayer::kTagNext);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(normalFrame(main), "gv/btn_big_bg_nor.png");
    EXPECT_NE(sprite(main, "gv/ic_next.png"), nullptr);
    EXPECT_FLOAT_EQ(main->getPositionX(), 0);
    // Buttons are placed relative to the centre of the screen, so a height of 490 becomes 490 -
    // 667 = -177. The button bobs by up to 15 units, and the tolerance covers any moment of that
    // movement.
    EXPECT_NEAR(main->getPositionY(), 490 - 667, 15.01);
    EXPECT_EQ(normalFrame(item(menu, GameOverLayer::kTagLevels)), "gv/btn_lvs_nor.png");
    EXPECT_FLOAT_EQ(item(menu, GameOverLayer::kTagLevels)->getPositionX(), -280);
    EXPECT_EQ(normalFrame(item(menu, GameOverLayer::kTagReplay)), "gv/btn_replay_nor.png");
    EXPECT_FLOAT_EQ(item(menu, GameOverLayer::kTagReplay)->getPositionX(), 280);
    EXPECT_EQ(normalFrame(item(menu, GameOverLayer::kTagSkin)), "btn/skin_nor.png");
    // Half the width less 72 and half the height less 68: the button is tied to the top right
    // corner.
    EXPECT_FLOAT_EQ(item(menu, GameOverLayer::kTagSkin)->getPositionX(), 375 - 72);
    EXPECT_FLOAT_EQ(item(menu, GameOverLayer::kTagSkin)->getPositionY(), 667 - 68);
    pf::Sprite* shadow = sprite(layer, "gv/next_shadow.png");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getLocalZOrder(), -1);
    // The shadow is a child of the layer and not of the menu, so its height counts from the bottom
    // edge: 490 - 58 = 432.
    EXPECT_FLOAT_EQ(shadow->getPositionY(), 490 - 58);

    // The share panel lies in the scene above the layer: one button per host platform.
    pf::Node* panel = layer->getSharePanel();
    ASSERT_NE(panel, nullptr);
    // As the panel hangs in the scene, a search below the layer does not find it.
    EXPECT_EQ(panel->getParent(), harness_->runningScene());
    EXPECT_EQ(panel->getLocalZOrder(), 12);
    EXPECT_NE(labelStarting(panel, "SHARE TO"), nullptr);
    pf::Menu* share = nullptr;
    for (pf::Node* c : panel->getChildren())
        if (auto* m = dynamic_cast<pf::Menu*>(c)) share = m;
    ASSERT_NE(share, nullptr);
    // The four buttons stand 176 units apart, symmetrically about the centre. The tags have gaps,
    // so they cannot be used as positions in the row.
    const struct {
        int tag;
        const char* frame;
        float x;
    } kShare[] = {{1, "gv/btn_moment_nor.png", -264},
                  {2, "gv/btn_qzone_nor.png", -88},
                  {5, "gv/btn_qq_nor.png", 88},
                  {6, "gv/btn_wechat_nor.png", 264}};
    ASSERT_EQ(share->getChildrenCount(), 4u);
    for (const auto& s : kShare) {
        pf::MenuItem* b = item(share, s.tag);
        ASSERT_NE(b, nullptr) << s.tag;
        EXPECT_EQ(normalFrame(b), s.frame);
        EXPECT_FLOAT_EQ(b->getPositionX(), s.x);
        EXPECT_FLOAT_EQ(b->getPositionY(), 160 - 667);
    }

    // The layer fades in after half a second; the perfect stamp is a senior affair.
    EXPECT_EQ(layer->getOpacity(), 0);
    harness_->stepSeconds(1.6);
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_EQ(sprite(layer, "gv/perfect_en.png"), nullptr);
}

TEST_F(GameOverLayerTest, ABestTimeIncludesTheClearJustMade) {
    start();
    play(5, false);
    // There is no earlier record for this level, so the best time can only come from this clear:
    // it must be saved before the screen reads it. Cutting off the fraction makes 0:09 of 9.5 s.
    harness_->stepSeconds(9.5);
    GameOverLayer* layer = solve(3);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(labelStarting(layer, "CLEAR TIME: ")->getString(), "CLEAR TIME: 0:09");
    EXPECT_EQ(labelStarting(layer, "BEST TIME: ")->getString(), "BEST TIME: 0:09");
}

struct SkinColour {
    int skin;
    unsigned int argb;
};

// Inherits the fixture and adds the parameter, so each skin runs as its own test with a fresh
// harness.
class GameOverBestTimeColour : public GameOverLayerTest, public ::testing::WithParamInterface<SkinColour> {};

TEST_P(GameOverBestTimeColour, FollowsTheSkin) {
    start(750, 1334, GetParam().skin);
    play(2, false);
    GameOverLayer* layer = solve(2);
    ASSERT_NE(layer, nullptr);
    // The label's colour belongs to the skin given to start(), which has to be set before the
    // screen is built.
    pf::Label* best = labelStarting(layer, "BEST TIME: ");
    ASSERT_NE(best, nullptr);
    const pf::Color4B want = argb(GetParam().argb);
    EXPECT_EQ(best->getTextColor().r, want.r);
    EXPECT_EQ(best->getTextColor().g, want.g);
    EXPECT_EQ(best->getTextColor().b, want.b);
    EXPECT_EQ(best->getTextColor().a, 255);
}

// Skins 0 and 7 expect the same colour, so a colour does not identify a skin.
INSTANTIATE_TEST_SUITE_P(Skins, GameOverBestTimeColour,
                         ::testing::Values(SkinColour{0, 0xFF1F9484}, SkinColour{3, 0xFFC93E2F},
                                           SkinColour{4, 0xFF042D40}, SkinColour{7, 0xFF1F9484},
                                           SkinColour{9, 0xFF6A2713}));

TEST_F(GameOverLayerTest, TheTutorialLevelShowsTheStartMessageOnly) {
    start();
    play(0, false);
    // No move is reported; the fish's way out alone finishes the level.
    GameOverLayer* layer = solve(0);
    ASSERT_NE(layer, nullptr);
    pf::Label* startText = labelStarting(layer, "LET'S START!");
    ASSERT_NE(startText, nullptr);
    EXPECT_EQ(startText->getSystemFontSize(), 56);
    EXPECT_EQ(labelStarting(layer, "CLEAR TIME"), nullptr);
    EXPECT_EQ(labelStarting(layer, "BEST TIME"), nullptr);
    EXPECT_EQ(layer->getSharePanel(), nullptr);
    // Searches from the scene, because the panel would be found there and not below the layer.
    EXPECT_EQ(labelStarting(harness_->runningScene(), "SHARE TO"), nullptr);
    EXPECT_EQ(labelStarting(layer, "CLICK HERE"), nullptr);
    // The tip is not used up by the tutorial: the flag stays unset, and a later level can still
    // show it.
    EXPECT_FALSE(Settings::getBool(Settings::kDidShowSkinHintGameOver, false));
    pf::Menu* menu = layer->getMenu();
    EXPECT_NE(item(menu, GameOverLayer::kTagNext), nullptr);
    EXPECT_NE(item(menu, GameOverLayer::kTagLevels), nullptr);
    EXPECT_NE(item(menu, GameOverLayer::kTagReplay), nullptr);
}

TEST_F(GameOverLayerTest, TheSkinTipIsShownOnce) {
    start();
    play(4, false);
    GameOverLayer* first = solve(1);
    ASSERT_NE(first, nullptr);
    pf::Label* tip = labelStarting(first, "CLICK HERE TO CHANGE SKIN");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getSystemFontSize(), 32);
    EXPECT_TRUE(Settings::getBool(Settings::kDidShowSkinHintGameOver, false));

    // The second solve runs in the same harness, so the flag set by the first is still there and
    // suppresses the tip.
    play(4, false);
    GameOverLayer* second = solve(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(labelStarting(second, "CLICK HERE"), nullptr);
}

TEST_F(GameOverLayerTest, APerfectFirstSeniorSolveShowsTheStampAndTheCoinTag) {
    start();
    Game* game = play(2, true);
    ASSERT_NE(game, nullptr);
    // The perfect count is read from the game, so the test does not depend on the solution length
    // of this level. At least 2 is required so that solve() reports one move or more before the
    // exit.
    const int perfect = game->getPerfectMoves();
    ASSERT_GE(perfect, 2);
    GameOverLayer* layer = solve(perfect - 1);  // + the exit move = perfect
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(game->isPerfectBonus());

    pf::Label* moves = labelStarting(layer, "Your Moves: ");
    pf::Label* best = labelStarting(layer, "Perfect Moves: ");
    ASSERT_NE(moves, nullptr);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(moves->getString(), "Your Moves: " + std::to_string(perfect));
    EXPECT_EQ(best->getString(), "Perfect Moves: " + std::to_string(perfect));
    EXPECT_EQ(labelStarting(layer, "CLEAR TIME"), nullptr);
    EXPECT_NE(item(layer->getMenu(), GameOverLayer::kTagNext)->getChildrenCount(), 0u);
    EXPECT_NE(sprite(item(layer->getMenu(), GameOverLayer::kTagNext), "gv/ic_next.png"), nullptr);

    pf::Sprite* stamp = sprite(layer, "gv/perfect_en.png");
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->getLocalZOrder(), 11);
    // Start of the animation: the stamp is hidden, at three times its size and 164 above the
    // centre, with the coin tag 190 below it.
    EXPECT_FALSE(stamp->isVisible());
    EXPECT_FLOAT_EQ(stamp->getScale(), 3.0f);
    EXPECT_FLOAT_EQ(stamp->getPositionX(), 375);
    EXPECT_FLOAT_EQ(stamp->getPositionY(), 667 + 164);
    pf::Sprite* coin = sprite(layer, "coins_list.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getLocalZOrder(), 11);
    ASSERT_NE(labelStarting(coin, "+2"), nullptr);
    EXPECT_FLOAT_EQ(coin->getPositionY(), 667 + 164 - 190);
    // The move labels are there from the start but transparent until the coin tag has gone.
    EXPECT_EQ(moves->getOpacity(), 0);

    // The stamp drops onto the title's lower right corner; the tag has gone when the move
    // labels appear.
    harness_->stepSeconds(3.1);
    EXPECT_TRUE(stamp->isVisible());
    EXPECT_NEAR(stamp->getScale(), 0.6f, 1e-4);
    pf::Sprite* title = nullptr;
    // sprite() looks at direct children only, and the title picture lies one level deeper, so each
    // child of the layer is searched in turn.
    for (pf::Node* c : layer->getChildren())
        if (!title) title = sprite(c, "res/done_en.png");
    ASSERT_NE(title, nullptr);
    // The stamp aims at the title's right edge but stays at least 72 from the screen's edge, so x
    // is at most 678.
    const float targetX = std::min(getRight(title), 750.0f - 72);
    EXPECT_NEAR(stamp->getPositionX(), targetX, 0.01);
    EXPECT_NEAR(stamp->getPositionY(), getBottom(title), 0.01);
    EXPECT_EQ(coin->getOpacity(), 0);
    EXPECT_EQ(moves->getOpacity(), 255);
}

TEST_F(GameOverLayerTest, ARepeatedPerfectSeniorSolveShowsTheStampOnly) {
    start();
    // "p2" marks level 2 as already solved perfectly. The stamp is shown again, but the bonus is
    // not given a second time.
    writeFile("steps", "{\"2\": 3, \"p2\": true}");
    LevelManager::getInstance()->loadUsedSteps();
    Game* game = play(2, true);
    ASSERT_NE(game, nullptr);
    GameOverLayer* layer = solve(game->getPerfectMoves() - 1);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(game->isPerfectBonus());
    EXPECT_NE(sprite(layer, "gv/perfect_en.png"), nullptr);
    EXPECT_EQ(sprite(layer, "coins_list.png"), nullptr);
    // Without a coin tag there is nothing to wait for, so the labels are opaque at once.
    EXPECT_EQ(labelStarting(layer, "Your Moves: ")->getOpacity(), 255);
}

TEST_F(GameOverLayerTest, OneMoveOverTheSolutionOffersReplayFirst) {
    start();
    Game* game = play(3, true);
    ASSERT_NE(game, nullptr);
    const int perfect = game->getPerfectMoves();
    GameOverLayer* layer = solve(perfect);  // + the exit move = perfect + 1
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(labelStarting(layer, "Your Moves: ")->getString(),
              "Your Moves: " + std::to_string(perfect + 1));
    pf::Menu* menu = layer->getMenu();
    // A tag names the action and not the place: here replay is the big button in the middle and
    // next the small one on the right, the reverse of a perfect solve.
    pf::MenuItem* main = item(menu, GameOverLayer::kTagReplay);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(normalFrame(main), "gv/btn_big_bg_nor.png");
    EXPECT_NE(sprite(main, "gv/ic_replay.png"), nullptr);
    pf::MenuItem* third = item(menu, GameOverLayer::kTagNext);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(normalFrame(third), "gv/btn_next_nor.png");
    EXPECT_FLOAT_EQ(third->getPositionX(), 280);
    EXPECT_EQ(sprite(layer, "gv/perfect_en.png"), nullptr);
    EXPECT_EQ(sprite(layer, "coins_list.png"), nullptr);
}

TEST_F(GameOverLayerTest, SeniorLevelZeroHasTheSharePanelButNoSkinTip) {
    start();
    play(0, true);
    GameOverLayer* layer = solve(0);
    ASSERT_NE(layer, nullptr);
    // Level 0 is a tutorial in the classic pack only. The senior one gets the normal result with
    // the share panel, yet the skin tip is neither shown nor marked as shown.
    EXPECT_NE(layer->getSharePanel(), nullptr);
    EXPECT_EQ(labelStarting(layer, "CLICK HERE"), nullptr);
    EXPECT_FALSE(Settings::getBool(Settings::kDidShowSkinHintGameOver, false));
}

TEST_F(GameOverLayerTest, OnTallScreensTheBottomButtonsAndThePanelRise) {
    start(750, 1624);
    play(3, false);
    GameOverLayer* layer = solve(1);
    ASSERT_NE(layer, nullptr);
    const float vh = 1624;
    pf::Menu* menu = layer->getMenu();
    // On this screen the bottom group rises by 140. Relative to the centre at 812 that gives 490 -
    // 812 + 140 = -182.
    EXPECT_FLOAT_EQ(item(menu, GameOverLayer::kTagLevels)->getPositionY(), 490 - vh / 2 + 140);
    EXPECT_FLOAT_EQ(item(menu, GameOverLayer::kTagReplay)->getPositionY(), 490 - vh / 2 + 140);
    EXPECT_NEAR(item(menu, GameOverLayer::kTagNext)->getPositionY(), 490 - vh / 2 + 140, 15.01);
    EXPECT_FLOAT_EQ(sprite(layer, "gv/next_shadow.png")->getPositionY(), 490 - 58 + 140);
    EXPECT_FLOAT_EQ(item(menu, GameOverLayer::kTagSkin)->getPositionY(), vh / 2 - 68);  // stays at the top
    // The panel is moved as a whole, so its buttons keep their places within it.
    EXPECT_FLOAT_EQ(layer->getSharePanel()->getPositionY(), 140);
}

TEST_F(GameOverLayerTest, NextLeadsToTheNextLevel) {
    start();
    play(3, false);
    GameOverLayer* layer = solve(2);
    ASSERT_NE(layer, nullptr);
    Game* before = Game::current;
    // The tap comes right after the solve, before the layer has faded in: the buttons already work
    // then.
    tapNode(item(layer->getMenu(), GameOverLayer::kTagNext));
    harness_->stepSeconds(1.0);
    ASSERT_NE(Game::current, nullptr);
    EXPECT_NE(Game::current, before);
    EXPECT_EQ(Game::current->getLevel(), 4);
    EXPECT_FALSE(Game::current->isSenior());
    // After one second the change of scene is over and the new level belongs to the running scene.
    EXPECT_EQ(Game::current->getParent(), harness_->runningScene());
}

TEST_F(GameOverLayerTest, ReplayStartsTheSameLevelAfresh) {
    start();
    Game* game = play(3, true);
    ASSERT_NE(game, nullptr);
    // One move over the perfect count, so that replay is the main button. The tap finds it by its
    // tag.
    GameOverLayer* layer = solve(game->getPerfectMoves());
    ASSERT_NE(layer, nullptr);
    tapNode(item(layer->getMenu(), GameOverLayer::kTagReplay));
    harness_->stepSeconds(1.0);
    ASSERT_NE(Game::current, nullptr);
    EXPECT_NE(Game::current, game);
    EXPECT_EQ(Game::current->getLevel(), 3);
    EXPECT_TRUE(Game::current->isSenior());
    // The counter starts at zero again, so the moves of the finished round are not carried over.
    EXPECT_EQ(Game::current->getSteps(), 0);
    EXPECT_EQ(Game::current->getGameOverLayer(), nullptr);
}

TEST_F(GameOverLayerTest, LevelsLeadsToTheChooserOfThePack) {
    start();
    play(3, true);
    ASSERT_NE(Game::current, nullptr);
    GameOverLayer* layer = solve(Game::current->getPerfectMoves());
    ASSERT_NE(layer, nullptr);
    tapNode(item(layer->getMenu(), GameOverLayer::kTagLevels));
    harness_->stepSeconds(1.0);
    // No level is current once the chooser has replaced the play scene.
    EXPECT_EQ(Game::current, nullptr);
    auto* chooser = dynamic_cast<LevelChooser*>(harness_->findByKind("LevelChooser"));
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isSenior());
}

TEST_F(GameOverLayerTest, NextDoesNothingAfterThePacksLastLevel) {
    start();
    const int last = LevelManager::getInstance()->getNumOfLevels(false) - 1;
    // Rules out an empty pack, where last would be -1, and a pack with nothing but the tutorial.
    ASSERT_GT(last, 0);
    play(last, false);
    GameOverLayer* layer = solve(1);
    ASSERT_NE(layer, nullptr);
    Game* game = Game::current;
    tapNode(item(layer->getMenu(), GameOverLayer::kTagNext));
    harness_->stepSeconds(1.0);
    // The same Game object must still be there: a tap at the end of the pack must not reload the
    // level either.
    EXPECT_EQ(Game::current, game);
    EXPECT_EQ(game->getGameOverLayer(), layer);
}

TEST_F(GameOverLayerTest, TheMenuClaimsTouchesAwayFromItsButtons) {
    start();
    play(3, false);
    GameOverLayer* layer = solve(1);
    ASSERT_NE(layer, nullptr);
    // A drag on the board reaches no block: the screen's menu claims it.
    const int steps = Game::current->getSteps();
    // Crosses the board from x 200 to 400 at a height of 700, away from the buttons. The step
    // count was taken after the solve, so it already includes the exit move.
    harness_->drag(pf::Vec2(200, 700), pf::Vec2(400, 700));
    EXPECT_EQ(Game::current->getSteps(), steps);
    EXPECT_EQ(Game::current->getGameOverLayer(), layer);
}

TEST_F(GameOverLayerTest, FifteenthLevelWithoutAReadyVideoShowsTheNormalResult) {
    // Must be set before the solve, because the choice between gift box and normal result is made
    // when the screen is built. Index 14 is the fifteenth level.
    host_.adReady = false;
    start();
    play(14, false);
    GameOverLayer* layer = solve(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(GameOverLayer::isGiftBoxReady());
    EXPECT_NE(labelStarting(layer, "CLEAR TIME: "), nullptr);
    EXPECT_EQ(sprite(layer, "gv/gift_box.png"), nullptr);
}

TEST_F(GameOverLayerTest, TheGiftBoxVideoPaysEightAndStartsTheNextLevelOnlyWhenWatched) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        start();
        play(14, false);
        GameOverLayer* layer = solve(1);
        ASSERT_NE(layer, nullptr);
        // The gift box screen has no menu at all, and its buttons are direct children of the
        // layer. They are therefore found by their picture and not by a tag.
        ASSERT_EQ(layer->getMenu(), nullptr) << "a video is ready: the gift box";
        KovButton* get = nullptr;
        for (pf::Node* n : layer->getChildren())
            if (auto* b = dynamic_cast<KovButton*>(n))
                if (b->getNormalFrame() == "gv/btn_get_nor.png") get = b;
        ASSERT_NE(get, nullptr);
        harness_->stepSeconds(1.6);  // the screen has faded in
        const int coins = IapManager::getInstance()->getCoins();
        // host_ lives through both rounds of the loop, so earlier calls are dropped and only those
        // caused by the tap are compared.
        host_.calls.clear();
        tapNode(get);
        EXPECT_EQ(host_.callsStartingWith("showAd("), std::vector<std::string>{"showAd(2)"});
        // Closing is reported in both rounds, completion only when the video was watched to its
        // end. The reward depends on the completion, so closing alone pays nothing.
        if (watched) AdManager::getInstance()->onRewardAdCompleted();
        AdManager::getInstance()->onRewardAdClosed();
        EXPECT_EQ(IapManager::getInstance()->getCoins(), coins + (watched ? 8 : 0));
        // The next level follows with a delay of 2 s: after 1.9 s level 14 is still current, and
        // after 1.9 + 1.2 = 3.1 s the change has been made.
        harness_->stepSeconds(1.9);
        ASSERT_NE(Game::current, nullptr);
        EXPECT_EQ(Game::current->getLevel(), 14) << "not before 2 s";
        harness_->stepSeconds(1.2);
        ASSERT_NE(Game::current, nullptr);
        EXPECT_EQ(Game::current->getLevel(), watched ? 15 : 14);
        if (!watched) {
            EXPECT_EQ(Game::current->getGameOverLayer(), layer) << "the gift box stays";
        }
        // Ends this round's game so that the next start() begins with fresh stores, and the coins
        // of one round do not count in the other.
        stop();
    }
}

TEST_F(GameOverLayerTest, TheGiftBoxAloneAndItsCloseButtonLeadsOn) {
    start();
    play(14, true);
    GiftBoxLayer* layer = GiftBoxLayer::create();
    ASSERT_NE(layer, nullptr);
    // The level has not been solved here; the layer is added by hand at depth 12, where the real
    // screen lies as well.
    Game::current->addChild(layer, 12);
    harness_->step();

    // Centre of the default area. The pictures' places are given as offsets from it.
    const pf::Vec2 c(375, 667);
    const struct {
        const char* name;
        pf::Vec2 at;
    } kPictures[] = {
        {"gv/gift_box_shadow.png", c + pf::Vec2(0, 50)},
        {"gv/gift_box.png", c + pf::Vec2(0, 98)},
        {"gv/gift_wording.png", c + pf::Vec2(0, -108)},
        {"gv/btn_get_shadow.png", c + pf::Vec2(0, -320)},
    };
    for (const auto& p : kPictures) {
        pf::Sprite* s = sprite(layer, p.name);
        ASSERT_NE(s, nullptr) << p.name;
        EXPECT_FLOAT_EQ(s->getPositionX(), p.at.x) << p.name;
        if (std::string(p.name) != "gv/gift_box.png") {  // the box itself floats
            EXPECT_FLOAT_EQ(s->getPositionY(), p.at.y) << p.name;
        }
    }
    EXPECT_EQ(layer->getMenu(), nullptr);
    EXPECT_EQ(layer->getSharePanel(), nullptr);
    EXPECT_EQ(labelStarting(layer, "Your Moves"), nullptr);

    KovButton* get = nullptr;
    KovButton* close = nullptr;
    for (pf::Node* n : layer->getChildren()) {
        auto* b = dynamic_cast<KovButton*>(n);
        if (!b) continue;
        if (b->getNormalFrame() == "gv/btn_get_nor.png") get = b;
        if (b->getNormalFrame() == "gv/btn_close.png") close = b;
    }
    ASSERT_NE(get, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_FLOAT_EQ(get->getPositionY(), 667 - 310);
    EXPECT_FLOAT_EQ(close->getPositionX(), 750 - 60);
    EXPECT_FLOAT_EQ(close->getPositionY(), 1334 - 72);

    // The box floats; the close button goes on to the next level at once.
    pf::Sprite* box = sprite(layer, "gv/gift_box.png");
    // Both extremes start from the current height, and the loop widens them frame by frame. The
    // box only sinks from its resting place and returns: from 667 + 98 = 765 down to 750, never
    // higher.
    float low = box->getPositionY(), high = low;
    for (int frame = 0; frame < 150; ++frame) {  // 2.5 s: down and most of the way back up
        harness_->step();
        low = std::min(low, box->getPositionY());
        high = std::max(high, box->getPositionY());
    }
    EXPECT_NEAR(low, 667 + 98 - 15, 0.5);
    EXPECT_NEAR(high, 667 + 98, 0.5);
    // Closing needs no video and has no 2 s delay, so one second is enough to reach level 15 of
    // the same pack.
    tapNode(close);
    harness_->stepSeconds(1.0);
    ASSERT_NE(Game::current, nullptr);
    EXPECT_EQ(Game::current->getLevel(), 15);
    EXPECT_TRUE(Game::current->isSenior());
}

}  // namespace
