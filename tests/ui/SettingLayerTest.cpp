/*
 * Runs the settings panel inside the launched game: a test opens it over the title screen, taps
 * its items and reads the effects elsewhere, in the stored settings, the audio record, the host's
 * recorded calls or the running scene. The panel and its items are looked up anew for each check,
 * so a null panel means that it has closed or that another scene is running. Tests for a certain
 * channel set it on the host first and then start the harness again.
 */
#include "ui/SettingLayer.h"

#include "app/Settings.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "levels/SplashLayer.h"
#include "platform/core/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "scenery/RippleSprite.h"
#include "tests/harness/ScreenTestEnv.h"
#include "ui/AboutLayer.h"
#include "ui/Strings.h"

namespace {

// Each link that can be missing, from the node to the frame, ends in an empty string. A wrong item
// therefore fails a name comparison instead of crashing the test.
std::string normalFrameOf(const pf::Node* node) {
    auto* item = dynamic_cast<const pf::MenuItemSprite*>(node);
    auto* sprite = item ? dynamic_cast<const pf::Sprite*>(item->getNormalImage()) : nullptr;
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
}

// Follows the same chain through the pressed picture, so an item without one also gives an empty
// string.
std::string selectedFrameOf(const pf::Node* node) {
    auto* item = dynamic_cast<const pf::MenuItemSprite*>(node);
    auto* sprite = item ? dynamic_cast<const pf::Sprite*>(item->getSelectedImage()) : nullptr;
    return sprite && sprite->getSpriteFrame() ? sprite->getSpriteFrame()->getName() : "";
}

}  // namespace

class SettingLayerTest : public ScreenTest {
protected:
    // Launches to the title and presses its settings button.
    SettingLayer* openFromTitle() {
        // Returns null when the title did not come up; callers assert on that before touching an
        // item.
        launch();
        SplashLayer* layer = title();
        if (!layer) return nullptr;
        tap(layer->getMenu()->getChildByTag(SplashLayer::kTagSetting));
        // Lets the drop-in finish, so that later taps meet the items at their resting places.
        harness_->stepSeconds(0.2);
        return panel();
    }
    SettingLayer* panel() const {
        // Looks only at the running scene: a panel that waits in a scene underneath is not found.
        pf::Scene* scene = harness_->runningScene();
        return scene ? dynamic_cast<SettingLayer*>(scene->getChildByTag(SettingLayer::kTagLayer)) : nullptr;
    }
    // Null when the panel is closed or has no such item, which the frame helpers above accept.
    pf::Node* item(int tag) const { return panel() ? panel()->getMenu()->getChildByTag(tag) : nullptr; }
};

TEST_F(SettingLayerTest, OpensOnceAndDropsIn) {
    launch();
    SplashLayer* layer = title();
    ASSERT_NE(layer, nullptr);
    // Called directly instead of by a tap, so that the start position and opacity can be read
    // before a frame moves them.
    SettingLayer::show();
    SettingLayer* first = panel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getLocalZOrder(), SettingLayer::kZOrder);
    EXPECT_NEAR(first->getContainer()->getPositionY(), getVisibleHeight(), 0.01);
    EXPECT_EQ(first->getOpacity(), 0);

    // A second opening (two presses in one frame) finds the panel there.
    SettingLayer::show();
    EXPECT_TRUE(harness_->logContains("SettingLayer is showing"));
    harness_->stepSeconds(0.2);
    EXPECT_EQ(harness_->findAllByKind("SettingLayer").size(), 1u);
    // Its menu claims every touch: the settings button below cannot be pressed again.
    harness_->clearLog();
    // The log was emptied just before, or the line from the second show() would still be found and
    // the check would fail for the wrong reason.
    tap(layer->getMenu()->getChildByTag(SplashLayer::kTagSetting));
    EXPECT_FALSE(harness_->logContains("SettingLayer is showing"));
    EXPECT_EQ(panel(), first);
    EXPECT_NEAR(first->getContainer()->getPositionY(), 0, 0.01);
    EXPECT_EQ(first->getOpacity(), 102);
}

TEST_F(SettingLayerTest, ItemsStandInRowsOfThreeWithAShortRowCentred) {
    const struct {
        const char* channel;
        // In child order. The VIVO channel has no About item, which leaves five and so a short
        // second row.
        std::vector<int> tags;
        // Columns are 224 apart and rows 195 - (-85) = 280. A full row stands at -224, 0 and 224;
        // a row of two is centred at -112 and 112, half a column to each side.
        std::vector<pf::Vec2> at;
    } cases[] = {
        {"Test",
         {SettingLayer::kTagHelp, SettingLayer::kTagAbout, SettingLayer::kTagMail, SettingLayer::kTagSound,
          SettingLayer::kTagMusic, SettingLayer::kTagRate},
         {{-224, 195}, {0, 195}, {224, 195}, {-224, -85}, {0, -85}, {224, -85}}},
        {"VIVO",
         {SettingLayer::kTagHelp, SettingLayer::kTagMail, SettingLayer::kTagSound, SettingLayer::kTagMusic,
          SettingLayer::kTagRate},
         {{-224, 195}, {0, 195}, {224, 195}, {-112, -85}, {112, -85}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        // Set before the restart, so that the new game builds its panel for this channel.
        host_.channel = c.channel;
        startHarness("en");
        ASSERT_NE(openFromTitle(), nullptr);
        // The order is compared as well as the contents, because the order decides which place an
        // item gets. The close button stands outside the rows and is skipped.
        std::vector<int> tags;
        for (pf::Node* child : panel()->getMenu()->getChildren())
            if (child->getTag() != SettingLayer::kTagClose) tags.push_back(child->getTag());
        EXPECT_EQ(tags, c.tags);
        // The tag comparison above does not stop the test, so the loop keeps within both tables.
        for (size_t i = 0; i < c.tags.size() && i < c.at.size(); ++i) {
            pf::Node* node = item(c.tags[i]);
            ASSERT_NE(node, nullptr);
            EXPECT_NEAR(node->getPositionX(), c.at[i].x, 0.01) << c.tags[i];
            EXPECT_NEAR(node->getPositionY(), c.at[i].y, 0.01) << c.tags[i];
        }
        pf::Node* close = item(SettingLayer::kTagClose);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->getContentSize(), pf::Size(692, 122));
        // 61 is half the button's height of 122, so its bottom edge lies at -405 and its middle at
        // -344.
        EXPECT_NEAR(close->getPositionY(), 61 - 405, 0.01);
    }
}

TEST_F(SettingLayerTest, SoundTogglesAndTheItemShowsTheSwitch) {
    // Switched off before the panel exists, so the first picture has to come from the stored
    // setting.
    Settings::setSoundOn(false);
    ASSERT_NE(openFromTitle(), nullptr);
    EXPECT_EQ(normalFrameOf(item(SettingLayer::kTagSound)), "setting_sound_off_nor.png");
    const struct {
        bool on;
        const char* normal;
        const char* pressed;
    } presses[] = {
        {true, "setting_sound_on_nor.png", "setting_sound_on_click.png"},
        {false, "setting_sound_off_nor.png", "setting_sound_off_click.png"},
        {true, "setting_sound_on_nor.png", "setting_sound_on_click.png"},
    };
    // The switch starts off, so the presses give on, off, on. The third shows that the item still
    // works after a full round.
    for (const auto& p : presses) {
        tap(item(SettingLayer::kTagSound));
        EXPECT_EQ(Settings::isSoundOn(), p.on);
        // Looked up again after the tap instead of keeping the old picture, so it shows what the
        // panel displays now.
        EXPECT_EQ(normalFrameOf(item(SettingLayer::kTagSound)), p.normal);
        EXPECT_EQ(selectedFrameOf(item(SettingLayer::kTagSound)), p.pressed);
    }
}

TEST_F(SettingLayerTest, MusicStopsAndStartsAgain) {
    ASSERT_NE(openFromTitle(), nullptr);
    // Collects the ids of looped plays of the background track. Stopped plays stay in the record,
    // so the list grows with each start and says nothing about what is sounding now.
    auto musicPlays = [this] {
        std::vector<int> ids;
        for (const auto& call : harness_->audio().plays())
            if (call.path.find("sfx/bg.mp3") != std::string::npos && call.loop) ids.push_back(call.id);
        return ids;
    };
    ASSERT_EQ(musicPlays().size(), 1u);
    // Kept so that this very play can be asked about once the music is off.
    const int firstId = musicPlays()[0];
    EXPECT_EQ(normalFrameOf(item(SettingLayer::kTagMusic)), "setting_music_on_nor.png");

    tap(item(SettingLayer::kTagMusic));
    EXPECT_FALSE(Settings::isMusicOn());
    EXPECT_FALSE(harness_->audio().isPlaying(firstId));
    EXPECT_EQ(normalFrameOf(item(SettingLayer::kTagMusic)), "setting_music_off_nor.png");

    tap(item(SettingLayer::kTagMusic));
    EXPECT_TRUE(Settings::isMusicOn());
    // Switching on again starts a second play with its own id; the first one is not resumed.
    ASSERT_EQ(musicPlays().size(), 2u);
    EXPECT_TRUE(harness_->audio().isPlaying(musicPlays()[1]));
    EXPECT_EQ(normalFrameOf(item(SettingLayer::kTagMusic)), "setting_music_on_nor.png");
}

TEST_F(SettingLayerTest, RateAndMailGoThroughTheHost) {
    ASSERT_NE(openFromTitle(), nullptr);
    // Starting the game may already have called the host, so only calls made from here on are
    // counted.
    host_.calls.clear();
    tap(item(SettingLayer::kTagRate));
    tap(item(SettingLayer::kTagMail));
    EXPECT_EQ(host_.callsStartingWith("rateApp(").size(), 1u);
    const auto mails = host_.callsStartingWith("sendMail(");
    ASSERT_EQ(mails.size(), 1u);
    // The host records a call as text, so the arguments are checked in pieces: an @ for the
    // address, then the last argument before the bracket.
    EXPECT_NE(mails[0].find("@"), std::string::npos) << mails[0];
    EXPECT_NE(mails[0].find(", LUMO)"), std::string::npos) << mails[0];
}

TEST_F(SettingLayerTest, ThePanelTakesEveryTouchAndCloses) {
    ASSERT_NE(openFromTitle(), nullptr);
    RippleSprite* water = title()->getWater();
    ASSERT_NE(water, nullptr);
    // A point of the water away from the buttons (the skin button sits in the lower left).
    harness_->tap(pf::Vec2(60, 400));
    // No ripple while the panel is up. The same tap after closing makes exactly one, which proves
    // that the point does lie on the water.
    EXPECT_TRUE(water->getRippleList().empty());

    tap(item(SettingLayer::kTagClose));
    // The panel is still in the scene while it slides out, and is gone after the 0.2 seconds
    // below.
    EXPECT_TRUE(panel()->isDismissing());
    harness_->stepSeconds(0.2);
    EXPECT_EQ(panel(), nullptr);
    harness_->tap(pf::Vec2(60, 400));
    EXPECT_EQ(water->getRippleList().size(), 1u);
}

TEST_F(SettingLayerTest, HowToPlayStartsTheTutorial) {
    ASSERT_NE(openFromTitle(), nullptr);
    tap(item(SettingLayer::kTagHelp));
    // Lets the change of scene finish before the game is examined.
    settle();
    ASSERT_NE(Game::current, nullptr);
    EXPECT_TRUE(Game::current->isTutorial());
    // The running scene is now the game's, so null shows that the panel did not come along.
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(SettingLayerTest, AboutReturnsToTheScreenWithThePanelOpen) {
    ASSERT_NE(openFromTitle(), nullptr);
    // Both pointers are kept to show later that the very same scene and panel come back.
    pf::Scene* titleScene = harness_->runningScene();
    SettingLayer* open = panel();
    tap(item(SettingLayer::kTagAbout));
    settle();
    AboutLayer* about = find<AboutLayer>("AboutLayer");
    ASSERT_NE(about, nullptr);
    // Two scenes on the stack: the About page was pushed over the title, which waits underneath
    // with its panel still attached.
    EXPECT_EQ(pf::Director::getInstance()->getSceneStackSize(), 2u);

    // Five games, each with its download button opening its link.
    host_.calls.clear();
    // The download tags are consecutive, so game i has the tag kTagDownload + i.
    for (int i = 0; i < AboutLayer::kNumOfGames; ++i)
        tap(about->getMenu()->getChildByTag(AboutLayer::kTagDownload + i));
    const auto links = host_.callsStartingWith("openLink(");
    ASSERT_EQ(links.size(), 5u);
    // The link strings must follow one another in the enum from kStrGameLink1 on, and the links
    // must be opened in the order of the taps.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(links[i], "openLink(" + STR(static_cast<kString>(kStrGameLink1 + i)) + ")");
    // The web site button belongs to the other form of the page, so it must be absent beside the
    // list.
    EXPECT_EQ(about->getMenu()->getChildByTag(AboutLayer::kTagWebSite), nullptr);

    tap(about->getMenu()->getChildByTag(AboutLayer::kTagBack));
    harness_->step(2);
    EXPECT_EQ(harness_->runningScene(), titleScene);
    EXPECT_EQ(panel(), open);
    // The panel still works.
    const bool sound = Settings::isSoundOn();
    // Compared with the value read just before, so it does not matter how the switch stood.
    tap(item(SettingLayer::kTagSound));
    EXPECT_NE(Settings::isSoundOn(), sound);
}

TEST_F(SettingLayerTest, OnQ360TheAboutPageLinksTheWebSiteInsteadOfTheList) {
    // The channel decides what the About page offers, so the game is started again after it is
    // set.
    host_.channel = "Q360";
    startHarness("en");
    ASSERT_NE(openFromTitle(), nullptr);
    tap(item(SettingLayer::kTagAbout));
    settle();
    AboutLayer* about = find<AboutLayer>("AboutLayer");
    ASSERT_NE(about, nullptr);
    for (int i = 0; i < AboutLayer::kNumOfGames; ++i)
        EXPECT_EQ(about->getMenu()->getChildByTag(AboutLayer::kTagDownload + i), nullptr);
    // Searches a text dump of the scene for the invitation to visit the web site, which is in
    // Chinese although the harness runs in English.
    EXPECT_NE(harness_->dumpScene().find("请访问我们的官方网站获取更多Kov的游戏"), std::string::npos);
    host_.calls.clear();
    tap(about->getMenu()->getChildByTag(AboutLayer::kTagWebSite));
    // Only the number of opened links is checked here, not the target.
    ASSERT_EQ(host_.callsStartingWith("openLink(").size(), 1u);
}
