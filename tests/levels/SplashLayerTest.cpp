/*
 * Starts the game on its title screen inside a test harness and checks what the title loads, shows
 * and does on input. A test typically calls launch(), gets the layer from title(), looks up a
 * button by tag with menuItem() and taps it, then lets harness time pass before looking at the
 * result. Results are read from the scene, from Game::current, from the sounds played and from the
 * calls recorded by host_. Settings such as the channel, the keyboard or saved data are put in
 * place before launch(), and tests that loop over cases call startHarness() again for each one.
 * Recorded sounds and host calls are cleared just before the input under test, so that exact
 * comparisons leave out what the launch itself produced.
 */
#include "levels/SplashLayer.h"

#include <algorithm>
#include <string>

#include "app/AppDelegate.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/LevelChooser.h"
#include "platform/core/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItem.h"
#include "scenery/RippleSprite.h"
#include "shop/SkinManager.h"
#include "tests/harness/ScreenTestEnv.h"
#include "ui/QuitDialog.h"
#include "ui/Strings.h"

namespace {

// Gives null when the layer, its menu or the tagged button is not there, so a test can check that
// a button is absent with the same call it uses to find one.
pf::Node* menuItem(SplashLayer* layer, int tag) {
    return layer && layer->getMenu() ? layer->getMenu()->getChildByTag(tag) : nullptr;
}

// Counts exact matches of the whole string; a longer path that contains s does not count.
int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

}  // namespace

using SplashLayerTest = ScreenTest;

// A sheet's frame list and its picture are checked apart: every plist has to be loaded after the
// launch, while a picture that the title does not draw may exist in the cache without having been
// decoded.
TEST_F(SplashLayerTest, LaunchRunsTheTitleAfterLoadingTheSheets) {
    launch();
    SplashLayer* layer = title();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(SplashLayer::isSheetsLoaded());
    pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();
    for (const char* sheet :
         {"res/main.plist", "res/splash.plist", "res/titlescreen_en.plist", "res/shop.plist", "res/en.plist"})
        EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet)) << sheet;
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(SkinManager::getInstance()->getSkin().plist));
    // The two language variants exclude each other: with the English sheets loaded, their Chinese
    // counterparts must stay out of the cache.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("res/cn.plist"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("res/titlescreen_cn.plist"));
    // The title draws from its own small sheet, the skin's and the title picture only: the
    // pictures of main, splash, the shop and the language wait until a screen uses them.
    pf::TextureCache* textures = pf::TextureCache::getInstance();
    // The texture object has to exist even while its decoding is put off, so null is a failure
    // here and not another way of being deferred.
    for (const char* picture : {"res/main.png", "res/splash.png", "res/shop.png", "res/en.png"}) {
        pf::Texture2D* texture = textures->getTextureForKey(picture);
        ASSERT_NE(texture, nullptr) << picture;
        EXPECT_TRUE(texture->isDeferred()) << picture;
    }
    for (const char* picture : {"res/titlescreen_en.png", "res/default.png", "res/title_en.png"}) {
        pf::Texture2D* texture = textures->getTextureForKey(picture);
        ASSERT_NE(texture, nullptr) << picture;
        EXPECT_FALSE(texture->isDeferred()) << picture;
    }
    // No background decoding may be left over after the launch: a picture still pending here would
    // be one that was started ahead and that nothing took.
    EXPECT_EQ(textures->getPendingCount(), 0u);

    // The background is kept without alpha; what is loaded after it has alpha again.
    pf::Texture2D* background =
        pf::TextureCache::getInstance()->addImage(SkinManager::getInstance()->getSkin().background);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPixelFormat(), pf::Texture2D::PixelFormat::RGB888);
    // The default format is global state. If the launch left it at RGB888 after the background,
    // pictures loaded later would lose their transparency.
    EXPECT_EQ(pf::TextureCache::getDefaultAlphaPixelFormat(), pf::Texture2D::PixelFormat::RGBA8888);
    ASSERT_NE(layer->getWater(), nullptr);
    // Compares pointers: the water must draw the very texture that was checked above, not a second
    // copy in another format.
    EXPECT_EQ(layer->getWater()->getTexture(), background);

    // Title, play, settings; the fish swim in the scenery; the music plays.
    EXPECT_NE(layer->getChildByTag(SplashLayer::kTagTitle), nullptr);
    EXPECT_NE(menuItem(layer, SplashLayer::kTagPlay), nullptr);
    EXPECT_NE(menuItem(layer, SplashLayer::kTagSetting), nullptr);
    EXPECT_NE(harness_->findByKind("Fish", layer->getDecors()), nullptr);
    // Exactly one start of the music; a count of 2 would mean that the launch began it twice.
    EXPECT_EQ(count(playedSounds(), "sfx/bg.mp3"), 1);
}

// Follows the prefetched pictures through the pending counts: they go up when prefetchFirstScene()
// starts the work and must be back at 0 once the title has taken everything.
TEST_F(SplashLayerTest, PicturesDecodedBeforeTheLaunchAreAllTakenByTheTitle) {
    pf::TextureCache* textures = pf::TextureCache::getInstance();
    pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();
    AppDelegate app;
    app.prefetchFirstScene();
    // The two sheets the title draws from (the skin's and its own) are read and their pictures
    // decoded in the background, and so are the skin's background and the title.
    EXPECT_EQ(frames->getPendingCount(), 2u);
    // These two are the single pictures, the background and the title. The pictures that belong to
    // the two sheets go with the sheets' own count above.
    EXPECT_EQ(textures->getPendingCount(), 2u);
    // The launch is made by hand on the same AppDelegate that prefetched, in place of the launch()
    // helper, so that the prefetch comes first.
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    harness_->step();
    ASSERT_NE(title(), nullptr);
    // Nothing read or decoded is left unused, and the background still has no alpha.
    EXPECT_EQ(frames->getPendingCount(), 0u);
    EXPECT_EQ(textures->getPendingCount(), 0u);
    for (const char* picture : {"res/titlescreen_en.png", "res/default.png", "res/title_en.png"}) {
        pf::Texture2D* texture = textures->getTextureForKey(picture);
        ASSERT_NE(texture, nullptr) << picture;
        // A pending count of 0 does not show that the pixels arrived, so the image data itself is
        // checked too.
        EXPECT_FALSE(texture->getImage().empty()) << picture;
    }
    pf::Texture2D* background = textures->addImage(SkinManager::getInstance()->getSkin().background);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getPixelFormat(), pf::Texture2D::PixelFormat::RGB888);

    // Once the sheets are loaded, or when the host runs a first scene of its own, nothing is
    // decoded ahead.
    app.prefetchFirstScene();
    AppDelegate host;
    host.setFirstSceneFactory([] { return pf::Scene::create(); });
    // The launch above has set the shared "sheets loaded" flag. Unless it is cleared, the flag
    // alone would stop the prefetch and the host's own scene factory would not be what is tested.
    SplashLayer::resetSheetsLoaded();
    host.prefetchFirstScene();
    // One check serves both calls: work started by app's second prefetch or by host's would show
    // up in these counts.
    EXPECT_EQ(frames->getPendingCount(), 0u);
    EXPECT_EQ(textures->getPendingCount(), 0u);
}

// Everything the title shows without leaving it (the fish's passes, the ripple bursts, the mode
// buttons) comes from its own sheets: main's and splash's pictures are not even asked for.
// The play scene after it finds every frame, main's among them, and draws each.
TEST_F(SplashLayerTest, TheTitleDecodesOnlyItsOwnSheetsAndThePlaySceneDrawsEveryFrame) {
    // Saved before the launch, because with no finished level a tap on play goes straight into the
    // tutorial and the mode buttons never appear.
    LevelManager::getInstance()->saveFinishTime(false, 0, 12.5f);  // play shows the modes
    launch();
    pf::TextureCache* textures = pf::TextureCache::getInstance();
    // True only for a texture that is in the cache and whose decoding nobody has asked for. A
    // missing texture gives false, so a sheet that was never loaded cannot pass as untouched.
    auto untouched = [textures](const char* picture) {
        pf::Texture2D* texture = textures->getTextureForKey(picture);
        return texture != nullptr && texture->isDecodeUnasked();
    };
    harness_->stepSeconds(11);  // a ripple burst and new passes of the fish
    tap(menuItem(title(), SplashLayer::kTagPlay));
    harness_->stepSeconds(1);
    // Makes sure that the mode buttons are really up before the pictures are checked; otherwise
    // their frames would not have been part of the test.
    ASSERT_NE(menuItem(title(), SplashLayer::kTagClassic), nullptr);
    for (const char* picture : {"res/main.png", "res/splash.png", "res/shop.png", "res/en.png"})
        EXPECT_TRUE(untouched(picture)) << picture;

    tap(menuItem(title(), SplashLayer::kTagClassic));
    settle();
    ASSERT_NE(Game::current, nullptr);
    // Every sprite on stage has its picture, read as a drawing backend reads it; the fish and
    // buttons the title drew from its own sheet come from main here, batched with the blocks.
    const std::vector<const pf::Sprite*> sprites = readSpritesOnStage();
    // Guards the loop below, which would pass without checking anything if the stage were empty or
    // nearly so.
    ASSERT_GT(sprites.size(), 20u);
    int fromMain = 0;
    for (const pf::Sprite* sprite : sprites) {
        const pf::Texture2D* texture = sprite->getTexture();
        // A sprite without a texture has no picture to check and is passed over; the count from
        // main after the loop still demands that enough sprites have one.
        if (texture == nullptr) continue;
        EXPECT_FALSE(texture->getImage().empty()) << texture->getPath();
        // Frames with the same name may come from the title's sheet or from main. In play they
        // must resolve to main, or the sprites could not be batched with the blocks.
        EXPECT_EQ(texture->getPath().find("titlescreen"), std::string::npos) << "a title frame in play";
        fromMain += texture->getPath().find("res/main.png") != std::string::npos;
    }
    EXPECT_GT(fromMain, 10);
}

// Nothing is saved before this launch, so play skips the choice of mode and opens classic level 0
// as the tutorial.
TEST_F(SplashLayerTest, AFreshInstallPlaysTheTutorial) {
    launch();
    // Drops the music that the launch started, so that the list below holds the tap's sound and
    // nothing else.
    clearSounds();
    tap(menuItem(title(), SplashLayer::kTagPlay));
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"sfx/start.mp3"});
    settle();
    ASSERT_NE(Game::current, nullptr);
    EXPECT_EQ(Game::current->getLevel(), 0);
    EXPECT_FALSE(Game::current->isSenior());
    EXPECT_TRUE(Game::current->isTutorial());
}

TEST_F(SplashLayerTest, AfterTheTutorialEachModeOpensItsPacksCurrentLevel) {
    const struct {
        int tag;
        bool senior;
        int level;
    } cases[] = {
        {SplashLayer::kTagClassic, false, 1},  // the tutorial's solve made level 1 current
        {SplashLayer::kTagSenior, true, 0},    // never locked behind the classic pack
    };
    // Each mode gets a fresh harness, because choosing one leaves the title for the play scene.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        startHarness("en");
        LevelManager::getInstance()->saveFinishTime(false, 0, 12.5f);
        ASSERT_TRUE(LevelManager::getInstance()->isFinished(false, 0));
        launch();
        SplashLayer* layer = title();
        ASSERT_NE(layer, nullptr);
        // The button is looked up once and kept, so that the second tap goes to the same node even
        // if the menu no longer finds it by tag.
        pf::Node* play = menuItem(layer, SplashLayer::kTagPlay);
        tap(play);
        tap(play);  // a second press while the title slides away brings no second pair
        harness_->stepSeconds(0.25);

        EXPECT_TRUE(layer->isShowingModes());
        EXPECT_EQ(layer->getChildByTag(SplashLayer::kTagTitle), nullptr);
        EXPECT_EQ(menuItem(layer, SplashLayer::kTagPlay), nullptr);
        // Counted by hand because a lookup by tag returns one child and would hide a second pair.
        // A total of 2 together with both lookups below being non-null means exactly one button of
        // each mode.
        int modeButtons = 0;
        for (pf::Node* child : layer->getMenu()->getChildren())
            modeButtons +=
                child->getTag() == SplashLayer::kTagClassic || child->getTag() == SplashLayer::kTagSenior;
        EXPECT_EQ(modeButtons, 2);
        pf::Node* classic = menuItem(layer, SplashLayer::kTagClassic);
        pf::Node* senior = menuItem(layer, SplashLayer::kTagSenior);
        ASSERT_NE(classic, nullptr);
        ASSERT_NE(senior, nullptr);
        // Positions in the menu are measured from the middle of the screen, so classic sits 232
        // above it and senior 200 below.
        EXPECT_NEAR(classic->getPositionX(), 0, 0.01);
        EXPECT_NEAR(classic->getPositionY(), 232, 0.01);
        EXPECT_NEAR(senior->getPositionY(), -200, 0.01);
        EXPECT_EQ(classic->getContentSize(), pf::Size(582, 312));

        clearSounds();
        tap(menuItem(layer, c.tag));
        EXPECT_EQ(playedSounds(), std::vector<std::string>{"sfx/start.mp3"});
        settle();
        ASSERT_NE(Game::current, nullptr);
        EXPECT_EQ(Game::current->getLevel(), c.level);
        EXPECT_EQ(Game::current->isSenior(), c.senior);
    }
}

// The channel is compared with its case: "VIVO" exits at once, while "vivo" gets the dialog like
// any other channel.
TEST_F(SplashLayerTest, TheBackKeyQuitsOnVivoAndAsksEverywhereElse) {
    const struct {
        const char* channel;
        bool exits;
    } cases[] = {
        {"VIVO", true},
        {"vivo", false},
        {"Test", false},
        {"OPPO", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        host_.channel = c.channel;
        startHarness("en");
        launch();
        // Forgets the host calls made during the launch; the exit call is counted from the back
        // key on.
        host_.calls.clear();
        harness_->pressBack();
        harness_->step();
        EXPECT_EQ(host_.callsStartingWith("exit(").size(), c.exits ? 1u : 0u);
        EXPECT_EQ(harness_->findByKind("QuitDialog") != nullptr, !c.exits);
        if (!c.exits) {
            // The dialog takes the next back key for itself: no second dialog.
            harness_->pressBack();
            harness_->stepSeconds(0.3);
            // The wait lets the dialog finish closing. Had the title heard the same key as well, a
            // new dialog would be found here.
            EXPECT_EQ(harness_->findAllByKind("QuitDialog").size(), 0u);
        }
    }
}

// Case matters here too: "Google" hides the icons and "google" shows them.
TEST_F(SplashLayerTest, CrossPromotionIconsFollowTheChannel) {
    const struct {
        const char* channel;
        bool shown;
    } cases[] = {
        {"OPPO", false},  {"VIVO", false}, {"MEIZU", false}, {"Google", false},
        {"google", true}, {"Q360", true},  {"Test", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        host_.channel = c.channel;
        startHarness("en");
        launch();
        SplashLayer* layer = title();
        pf::Node* first = menuItem(layer, SplashLayer::kTagKovGame1);
        pf::Node* second = menuItem(layer, SplashLayer::kTagKovGame2);
        EXPECT_EQ(first != nullptr, c.shown);
        EXPECT_EQ(second != nullptr, c.shown);
        // Ends the case where the icons are hidden, and keeps the position checks from using a
        // null node if one is unexpectedly missing; the checks above have already reported that.
        if (!first || !second) continue;
        // 82 units in from the left edge, written from the middle of the screen: with a visible
        // width of 750 it is 82 - 375 = -293.
        EXPECT_NEAR(first->getPositionX(), 82 - getVisibleWidth() / 2, 0.01);
        EXPECT_NEAR(first->getPositionY(), 600, 0.01);
        // The second icon is placed from the first one's right edge, not from the screen, so a
        // change in the first icon's width moves it.
        EXPECT_NEAR(second->getPositionX(), getRight(first) + 110, 0.01);

        host_.calls.clear();
        tap(first);
        tap(second);
        // Compares the whole list in order: the first icon opens the first link, the second opens
        // the string that follows it in the table, and neither tap opens anything more.
        EXPECT_EQ(
            host_.callsStartingWith("openLink("),
            (std::vector<std::string>{"openLink(" + STR(kStrGameLink1) + ")",
                                      "openLink(" + STR(static_cast<kString>(kStrGameLink1 + 1)) + ")"}));
    }
}

// The tap is given in world coordinates, while a ripple keeps its centre in the water's own space,
// so the centre is converted back before the two are compared.
TEST_F(SplashLayerTest, TouchingTheWaterMakesARippleWithTheMoveSound) {
    launch();
    SplashLayer* layer = title();
    ASSERT_NE(layer->getWater(), nullptr);
    clearSounds();
    harness_->tap(pf::Vec2(120, 900));
    ASSERT_EQ(layer->getWater()->getRippleList().size(), 1u);
    const RippleData& ripple = layer->getWater()->getRippleList()[0];
    EXPECT_EQ(ripple.rippleType, DampedWave);
    EXPECT_FLOAT_EQ(ripple.strength, 1.0f);
    const pf::Vec2 at = layer->getWater()->convertToWorldSpace(ripple.center);
    EXPECT_NEAR(at.x, 120, 0.5);
    EXPECT_NEAR(at.y, 900, 0.5);
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"sfx/move.mp3"});
}

// Uses a removed sheet as a marker: if coming home loaded the sheets again, res/shop.plist would
// be back in the cache.
TEST_F(SplashLayerTest, ComingHomeFromTheChooserDoesNotReloadTheSheets) {
    launch();
    pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();
    // Forget one sheet: a second loading would bring it back.
    frames->removeSpriteFramesFromFile("res/shop.plist");
    // Without this the last check could fail for the wrong reason, namely that the removal had not
    // worked.
    ASSERT_FALSE(frames->isSpriteFramesWithFileLoaded("res/shop.plist"));

    harness_->runScene(LevelChooser::createScene(false));
    harness_->stepSeconds(0.2);
    LevelChooser* chooser = find<LevelChooser>("LevelChooser");
    ASSERT_NE(chooser, nullptr);
    pf::Node* menu = harness_->findByKind("Menu", chooser);
    ASSERT_NE(menu, nullptr);
    tap(menu->getChildByTag(LevelChooser::kTagHome));
    settle();
    ASSERT_NE(title(), nullptr);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("res/shop.plist"));
}

// Title and play use different origins: titleY is added to half the visible height, while playY is
// already measured from the middle, as the menu's buttons are.
TEST_F(SplashLayerTest, TheLanguageChoosesTheSheetTitleAndPlacing) {
    const struct {
        const char* language;
        bool traditional;
        const char* sheet;
        const char* titleFile;
        float titleY;
        float playY;
    } cases[] = {
        {"en", false, "res/en.plist", "res/title_en.png", 170, -210},
        {"zh-Hans", false, "res/cn.plist", "res/title_cn.png", 122, -368},
        // Traditional Chinese has a language sheet of its own; otherwise it is a Chinese version.
        {"zh-Hant", true, "res/tw.plist", "res/title_cn.png", 122, -368},
    };
    const char* const languageSheets[] = {"res/en.plist", "res/cn.plist", "res/tw.plist"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        host_.traditional = c.traditional;
        startHarness(c.language);
        // The frame cache is a singleton, so a language sheet from the case before could still be
        // in it. All three are removed, and what is found after the launch was loaded by that
        // launch.
        for (const char* sheet : languageSheets)
            pf::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
        launch();
        SplashLayer* layer = title();
        ASSERT_NE(layer, nullptr);
        for (const char* sheet : languageSheets) {
            // Checks all three sheets against the one expected, so a launch that loads the right
            // sheet and another one besides fails as well.
            EXPECT_EQ(pf::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(sheet),
                      std::string(sheet) == c.sheet)
                << sheet;
        }
        pf::Node* titleImage = layer->getChildByTag(SplashLayer::kTagTitle);
        ASSERT_NE(titleImage, nullptr);
        // The picture's file is looked for in the text dump of the scene.
        EXPECT_NE(harness_->dumpScene().find(c.titleFile), std::string::npos);
        // On a screen 1625 units high the English title would stand at 812.5 + 170 = 982.5.
        EXPECT_NEAR(titleImage->getPositionY(), getVisibleHeight() / 2 + c.titleY, 0.01);
        EXPECT_NEAR(menuItem(layer, SplashLayer::kTagPlay)->getPositionY(), c.playY, 0.01);
    }
}

// A frame 1080 wide maps to 750 units, so 1920 becomes about 1333 and 2340 becomes 1625. Between
// the two the settings button goes down by 60 (-572 to -632) and the icons go up by 80 (600 to
// 680).
TEST_F(SplashLayerTest, TallScreensLowerTheBottomRowAndRaiseTheIcons) {
    const struct {
        float frameHeight;
        float settingY;
        float iconY;
    } cases[] = {
        {1920, -572, 600}, {2340, -632, 680},  // 750 x 1625 design units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frameHeight);
        startHarness("en", pf::Size(1080, c.frameHeight));
        launch();
        SplashLayer* layer = title();
        ASSERT_NE(layer, nullptr);
        pf::Node* setting = menuItem(layer, SplashLayer::kTagSetting);
        ASSERT_NE(setting, nullptr);
        EXPECT_NEAR(setting->getPositionX(), getVisibleWidth() / 2 - 110, 0.01);
        EXPECT_NEAR(setting->getPositionY(), c.settingY, 0.01);
        ASSERT_NE(menuItem(layer, SplashLayer::kTagKovGame1), nullptr);
        EXPECT_NEAR(menuItem(layer, SplashLayer::kTagKovGame1)->getPositionY(), c.iconY, 0.01);
    }
}

TEST_F(SplashLayerTest, WithAKeyboardTheTitlesButtonsAndTheQuitDialogTakeTheFocus) {
    // Set before the harness and the title are started, since the title's menu is expected to have
    // its navigator right after the launch.
    host_.keyboard = true;
    startHarness("en");
    launch();
    SplashLayer* layer = title();
    ASSERT_NE(layer, nullptr);
    pf::FocusNavigator* focus = pf::FocusNavigator::find(layer->getMenu());
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(focus->isModal()) << "the title's own keys (the back key) stay its own";

    // The back key's quit dialog keeps the focus to itself; Tab to "NO" and Enter close it.
    harness_->pressBack();
    harness_->stepSeconds(0.3);
    pf::Node* dialog = harness_->findByKind("QuitDialog");
    ASSERT_NE(dialog, nullptr);
    // Searched for below the dialog, so that the title's own navigator cannot be returned; the
    // check that the two differ confirms it.
    auto* quit = dynamic_cast<pf::FocusNavigator*>(harness_->findByKind("FocusNavigator", dialog));
    ASSERT_NE(quit, nullptr);
    ASSERT_NE(quit, focus);
    // Presses Tab at most 6 times and stops early once the focus is on the item with tag 2 below
    // the dialog's middle. isShowingFocus() is asked first, so getFocused() is not used before a
    // focus is shown.
    for (int i = 0; i < 6 && !(quit->isShowingFocus() && quit->getFocused()->getTag() == 2 &&
                               quit->getFocused()->getPositionY() < 0);
         ++i)
        harness_->pressKey(pf::KeyCode::TAB);
    ASSERT_TRUE(quit->isShowingFocus());
    EXPECT_FALSE(focus->isShowingFocus()) << "the title behind heard none of it";
    harness_->pressKey(pf::KeyCode::ENTER);
    harness_->stepSeconds(0.5);
    EXPECT_EQ(harness_->findByKind("QuitDialog"), nullptr);
    // The dialog being gone is not enough, as quitting could also close it: the absence of an exit
    // call shows that "NO" was the button pressed.
    EXPECT_TRUE(host_.callsStartingWith("exit(").empty());

    // Tab to play and Enter: the tutorial starts as from a tap.
    for (int i = 0;
         i < 12 && !(focus->isShowingFocus() && focus->getFocused()->getTag() == SplashLayer::kTagPlay); ++i)
        harness_->pressKey(pf::KeyCode::TAB);
    // The loop gives up after 12 presses, so this stops the test if the focus never reached play.
    ASSERT_EQ(focus->getFocused()->getTag(), SplashLayer::kTagPlay);
    // Space activates the focused button here, as Enter did in the dialog, so both keys are
    // exercised.
    harness_->pressKey(pf::KeyCode::SPACE);
    settle();
    ASSERT_NE(Game::current, nullptr);
    EXPECT_TRUE(Game::current->isTutorial());
}
