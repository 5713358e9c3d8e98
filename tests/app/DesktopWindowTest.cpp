// The game in a desktop window of any shape, headless: a window of a shape the layout fills
// is used whole (the design rule as on a phone); a landscape window shows the game in a 3 : 4
// viewport with the skin's water, blurred and darkened, around it, and the scenery and buttons
// inside the viewport. Links go through the desktop host's launcher (never a real browser
// here) with a line on screen, and the back key closes the host's ad overlays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "host/desktop/DesktopAdOverlay.h"
#include "host/desktop/DesktopHost.h"
#include "levels/SplashLayer.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/Image.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "scenery/RippleSprite.h"
#include "scenery/WindowBackdrop.h"
#include "shop/SkinManager.h"
#include "tests/harness/ScreenTestEnv.h"
#include "ui/AboutLayer.h"
#include "ui/SettingLayer.h"
#include "ui/Toast.h"

namespace {

// Runs the whole game in a headless window of a chosen size. A test calls openWindow first, then
// works through the harness and reads toasts and nodes from the running scene.
class DesktopWindowTest : public ScreenTest {
protected:
    // Hosts installed by the tests are locals of the test body and no longer exist when this runs.
    // The pointer is therefore cleared before the base class takes the game down.
    void TearDown() override {
        Rovav::setHost(nullptr);
        ScreenTest::TearDown();
    }
    // A window of that size as the desktop program sets it up: no design yet, the shape
    // limits, the backdrop; then the launch.
    void openWindow(const pf::Size& frame) {
        startHarness("en", frame);
        pf::HeadlessView& view = harness_->backend().view();
        // A design size of 0 by 0 clears the one already on the view, so the size checked later is
        // the one worked out for this window.
        view.setDesignResolutionSize(0, 0, pf::ResolutionPolicy::Cover);
        view.setFrameShapeLimits(AppDelegate::kNarrowestShape, AppDelegate::kWidestShape);
        pf::Director::getInstance()->setBackdrop(WindowBackdrop::create());
        launch();
        settle();
    }
    // Gives null when no backdrop is set or it is of another type, so callers assert on it first.
    static WindowBackdrop* backdrop() {
        return dynamic_cast<WindowBackdrop*>(pf::Director::getInstance()->getBackdrop());
    }
    // Every toast's text on the running scene.
    std::vector<std::string> toasts() const {
        // Looks for labels only below toast nodes, so other text on the scene is not picked up.
        // The static_cast relies on the kind name "Label" having been matched.
        std::vector<std::string> out;
        for (pf::Node* toast : harness_->findAllByKind("Toast"))
            for (pf::Node* label : harness_->findAllByKind("Label", toast))
                out.push_back(static_cast<pf::Label*>(label)->getString());
        return out;
    }
};

// Each frame restarts the harness. 600x800 and 768x1024 are exactly 3 : 4, the widest shape here,
// and still use the whole frame, so that limit is inclusive.
TEST_F(DesktopWindowTest, PhoneShapedWindowsKeepTheDesignRuleAndTheWholeFrame) {
    for (const pf::Size frame : {pf::Size(450, 800), pf::Size(600, 800), pf::Size(720, 1280),
                                 pf::Size(1080, 1920), pf::Size(1080, 2340), pf::Size(768, 1024)}) {
        SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
        openWindow(frame);
        const pf::View* view = pf::Director::getInstance()->getView();
        EXPECT_EQ(view->getViewportSize(), frame);
        EXPECT_EQ(view->getDesignResolutionSize(),
                  AppDelegate::designResolutionFor(frame.width, frame.height));
        // An empty rectangle means the renderer was given no smaller viewport.
        EXPECT_EQ(harness_->renderer().lastViewport(), pf::Rect()) << "drawn on the whole frame, no backdrop";
    }
}

TEST_F(DesktopWindowTest, ALandscapeWindowShowsTheGameInAFrameWithTheSceneryInside) {
    openWindow(pf::Size(1280, 720));
    const pf::View* view = pf::Director::getInstance()->getView();
    // At full height a 3 : 4 viewport is 720 * 3 / 4 = 540 wide, and centring it leaves (1280 -
    // 540) / 2 = 370 on each side.
    EXPECT_EQ(view->getViewportRect(), pf::Rect(370, 0, 540, 720));
    // The design size follows from the viewport's shape and not the window's, so the layout does
    // not see the landscape frame.
    EXPECT_EQ(view->getDesignResolutionSize(), AppDelegate::designResolutionFor(540, 720));
    EXPECT_FLOAT_EQ(view->getVisibleSize().width, 1000);
    EXPECT_EQ(harness_->renderer().lastViewport(), pf::Rect(370, 0, 540, 720));

    // The water covers the game's whole frame; every button lies inside it.
    SplashLayer* splash = title();
    ASSERT_NE(splash, nullptr);
    const pf::Rect visible = view->getVisibleRect();
    ASSERT_NE(splash->getWater(), nullptr);
    const pf::Rect water = splash->getWater()->getBoundingBox();
    // Each edge may be off by half a design unit, which allows for rounding in the scaled sprite.
    EXPECT_LE(water.getMinX(), visible.getMinX() + 0.5f);
    EXPECT_GE(water.getMaxX(), visible.getMaxX() - 0.5f);
    EXPECT_LE(water.getMinY(), visible.getMinY() + 0.5f);
    EXPECT_GE(water.getMaxY(), visible.getMaxY() - 0.5f);
    int buttons = 0;
    for (pf::Node* item : splash->getMenu()->getChildren()) {
        // Hidden menu items may lie anywhere, so only visible ones are checked.
        if (!item->isVisible()) continue;
        const pf::Rect box = item->getBoundingBox();
        // An item's box is in the menu's coordinates and the visible rectangle is in world
        // coordinates, so both corners are converted before they are compared.
        const pf::Vec2 lowerLeft = splash->getMenu()->convertToWorldSpace(box.origin);
        const pf::Vec2 upperRight =
            splash->getMenu()->convertToWorldSpace(box.origin + pf::Vec2(box.size.width, box.size.height));
        EXPECT_TRUE(visible.containsPoint(lowerLeft) && visible.containsPoint(upperRight))
            << "button " << item->getTag();
        ++buttons;
    }
    // Without a minimum count, the loop above would also pass on an empty menu.
    EXPECT_GE(buttons, 3);
    // Tapping the middle of the frame reaches the game: the play button is there.
    pf::Node* playButton = splash->getMenu()->getChildByTag(SplashLayer::kTagPlay);
    ASSERT_NE(playButton, nullptr);
    const pf::Vec2 px = view->designToFrame(worldCentre(playButton));
    // In window pixels the game spans 370 to 370 + 540 = 910.
    EXPECT_GT(px.x, 370);
    EXPECT_LT(px.x, 910);

    // Around it the skin's picture, blurred and darkened, covering the whole window.
    WindowBackdrop* around = backdrop();
    ASSERT_NE(around, nullptr);
    EXPECT_EQ(around->getPicture(), SkinManager::getInstance()->getSkin().background);
    ASSERT_NE(around->getPictureSprite(), nullptr);
    // This is the whole window in design units, wider than the visible rectangle, which covers
    // only the viewport.
    const pf::Rect all = view->getFrameDesignRect();
    const pf::Rect cover = around->getPictureSprite()->getBoundingBox();
    EXPECT_LE(cover.getMinX(), all.getMinX() + 0.5f);
    EXPECT_GE(cover.getMaxX(), all.getMaxX() - 0.5f);
    EXPECT_LE(cover.getMinY(), all.getMinY() + 0.5f);
    EXPECT_GE(cover.getMaxY(), all.getMaxY() - 0.5f);
}

// The backdrop object stays the same throughout; it picks up a new skin or window size on the next
// frame, so each change is followed by a step.
TEST_F(DesktopWindowTest, TheBackdropFollowsTheSkinAndTheWindowSize) {
    openWindow(pf::Size(1280, 720));
    WindowBackdrop* around = backdrop();
    ASSERT_NE(around, nullptr);
    const std::string first = around->getPicture();
    SkinManager::getInstance()->trySkin(2);
    harness_->step();
    EXPECT_EQ(around->getPicture(), SkinManager::getInstance()->getSkin(2).background);
    // Checks that the skin on trial really has another picture; if both were equal, the check
    // above would prove nothing.
    EXPECT_NE(around->getPicture(), first);
    SkinManager::getInstance()->stopTrySkin();

    harness_->backend().view().setFrameSize(pf::Size(1920, 1080));
    harness_->step();
    const pf::View* view = pf::Director::getInstance()->getView();
    // 1080 * 3 / 4 = 810 wide, with (1920 - 810) / 2 = 555 on each side.
    EXPECT_EQ(view->getViewportRect(), pf::Rect(555, 0, 810, 1080));
    EXPECT_EQ(around->getArea(), view->getFrameDesignRect());
}

TEST(WindowBackdropPicture, AnEighthOfThePictureSmoothedAndDarkened) {
    // Left half white, right half black, 64 × 16: 8 × 2 pixels, brightness kept at 150/255,
    // the edge between the halves softened, opaque.
    std::vector<uint8_t> rgba(64 * 16 * 4);
    // Fills four bytes per pixel, row by row. The change from white to black at x = 32 falls
    // between result pixels 3 and 4, because 32 / 8 = 4.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = &rgba[(size_t(y) * 64 + size_t(x)) * 4];
            p[0] = p[1] = p[2] = x < 32 ? 255 : 0;
            p[3] = 255;
        }
    pf::Image picture;
    ASSERT_TRUE(picture.initWithRGBA(64, 16, std::move(rgba)));
    const pf::Image small = WindowBackdrop::blurred(picture);
    ASSERT_EQ(small.width(), 8);
    ASSERT_EQ(small.height(), 2);
    // Reads the red byte of a pixel in the first row. The test picture is grey, so one channel is
    // enough.
    auto at = [&small](int x) { return int(small.data()[size_t(x) * 4]); };
    // Pixel 0 is too far from the edge for the smoothing to reach, so it shows the darkening
    // alone: 255 becomes kBrightness. Pixel 7 stays fully black for the same reason.
    EXPECT_EQ(at(0), WindowBackdrop::kBrightness);
    EXPECT_EQ(at(7), 0);
    // Next to the edge, pixel 3 has lost some light and pixel 4 has gained some, but the bright
    // side is still the brighter one.
    EXPECT_GT(at(3), at(4));
    EXPECT_LT(at(3), WindowBackdrop::kBrightness);
    EXPECT_GT(at(4), 0);
    // Darkening changes the colours and leaves alpha alone.
    EXPECT_EQ(small.data()[3], 255);
    // An empty picture gives an empty result, so a skin picture that is empty needs no special
    // handling before the call.
    EXPECT_TRUE(WindowBackdrop::blurred(pf::Image()).empty());
}

// Follows real taps through the settings and About panels to the launcher, and checks after each
// tap both the address handed over and the line shown.
TEST_F(DesktopWindowTest, LinksOpenThroughTheLauncherWithALineOnScreen) {
    openWindow(pf::Size(450, 800));
    DesktopHost desktop;
    std::vector<std::string> launched;
    bool works = true;
    // The address is recorded before the answer is given, so failed attempts are counted in
    // launched too.
    desktop.setLinkLauncher([&](const std::string& url) {
        launched.push_back(url);
        return works;
    });
    Rovav::setHost(&desktop);

    // About's download buttons, through the settings panel.
    SettingLayer::show();
    harness_->stepSeconds(0.3);
    auto* panel = find<SettingLayer>("SettingLayer");
    ASSERT_NE(panel, nullptr);
    tap(panel->getMenu()->getChildByTag(SettingLayer::kTagAbout));
    settle();
    AboutLayer* about = find<AboutLayer>("AboutLayer");
    ASSERT_NE(about, nullptr);
    tap(about->getMenu()->getChildByTag(AboutLayer::kTagDownload));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], STR(kStrGameLink1));
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0], "Opened in your browser:\n" + launched[0]);

    // No browser: said so.
    works = false;
    // Two seconds let the previous toast disappear; otherwise the check for exactly one toast
    // below would find two.
    harness_->stepSeconds(2);
    tap(about->getMenu()->getChildByTag(AboutLayer::kTagDownload + 1));
    ASSERT_EQ(launched.size(), 2u);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0], "No browser could open\n" + launched[1]);
    works = true;

    // Rate and contact from the settings panel, back on the title.
    tap(about->getMenu()->getChildByTag(AboutLayer::kTagBack));
    settle();
    harness_->stepSeconds(2);
    // The panel is looked up again after About has closed instead of relying on the pointer found
    // earlier.
    panel = find<SettingLayer>("SettingLayer");
    ASSERT_NE(panel, nullptr);
    tap(panel->getMenu()->getChildByTag(SettingLayer::kTagRate));
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched[2], desktop.config().rateUrl);
    harness_->stepSeconds(2);
    tap(panel->getMenu()->getChildByTag(SettingLayer::kTagMail));
    ASSERT_EQ(launched.size(), 4u);
    // Only the start and the subject are checked, so the contact address itself can change without
    // breaking the test.
    EXPECT_EQ(launched[3].rfind("mailto:", 0), 0u);
    EXPECT_NE(launched[3].find("?subject=LUMO"), std::string::npos);
    ASSERT_EQ(toasts().size(), 1u);
    EXPECT_EQ(toasts()[0].rfind("Writing in your mail program to\n", 0), 0u);
    // The host's own list matches all four attempts, including the one where no browser opened, so
    // it records what was handed on and not what succeeded.
    EXPECT_EQ(desktop.linksOpened(), launched);
}

// An address must pass the host's check before the launcher sees it. The list covers other
// schemes, a space, a missing host name, a line break and an empty string.
TEST_F(DesktopWindowTest, OnlyWebAndMailAddressesAreHandedOn) {
    openWindow(pf::Size(450, 800));
    DesktopHost desktop;
    std::vector<std::string> launched;
    desktop.setLinkLauncher([&](const std::string& url) {
        launched.push_back(url);
        return true;
    });
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.test/a b", "http://",
                            "ftp://x.test/", "https://x.test/\n--flag", ""}) {
        desktop.openLink(bad);
        EXPECT_TRUE(launched.empty()) << bad;
    }
    desktop.openLink("https://x.test/page?a=1");
    EXPECT_EQ(launched, std::vector<std::string>{"https://x.test/page?a=1"});
    // Without a launcher (headless runs), nothing opens and the line says what would have.
    DesktopHost headless;
    // Lets the toasts from the calls above run out before the next line is read.
    harness_->stepSeconds(2);
    headless.openLink("https://x.test/");
    // The link is listed even though no launcher was there to open it.
    EXPECT_EQ(headless.linksOpened(), std::vector<std::string>{"https://x.test/"});
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), "Would open in your browser:\nhttps://x.test/");
}

// mailtoUrl returns an empty string for an address it refuses, so a caller can tell a refusal from
// a usable link.
TEST(DesktopHostMail, TheSubjectIsEncodedAndOddAddressesRefused) {
    EXPECT_EQ(DesktopHost::mailtoUrl("lumo@zuvozad.com", "LUMO"), "mailto:lumo@zuvozad.com?subject=LUMO");
    // The ampersand has to be encoded, because a bare one would end the subject and begin another
    // field.
    EXPECT_EQ(DesktopHost::mailtoUrl("a@b.c", "Hi there & more"),
              "mailto:a@b.c?subject=Hi%20there%20%26%20more");
    // Text outside ASCII is encoded byte by byte from UTF-8, so this one character becomes three
    // escapes.
    EXPECT_EQ(DesktopHost::mailtoUrl("a@b.c", "鱼"), "mailto:a@b.c?subject=%E9%B1%BC");
    // With an empty subject the query part is left out altogether.
    EXPECT_EQ(DesktopHost::mailtoUrl("a@b.c", ""), "mailto:a@b.c");
    // Exactly one @ with text on both sides is required. Spaces and the characters ?, & and # are
    // refused because they would change how the rest of the link is read.
    for (const char* bad : {"", "no-at", "@b.c", "a@", "a@b@c", "a b@c", "a@b.c?cc=x", "a@b.c&x", "a@b.c#x"})
        EXPECT_EQ(DesktopHost::mailtoUrl(bad, "x"), "") << bad;
}

// An open ad takes the back key before the game does. The title would otherwise answer it with its
// quit dialog, which is why the test looks for that dialog after each press.
TEST_F(DesktopWindowTest, TheBackKeyClosesTheHostsAds) {
    openWindow(pf::Size(450, 800));
    DesktopHost::Config c;
    c.rewardSeconds = 5;
    DesktopHost desktop(c);
    std::vector<std::string> events;
    DesktopHost::Callbacks cb;
    cb.onRewardAdFinish = [&] { events.push_back("finish"); };
    cb.onRewardAdClose = [&] { events.push_back("close"); };
    desktop.setCallbacks(cb);
    Rovav::setHost(&desktop);
    // True while any overlay is not closed; one that is closed but still on the scene does not
    // count.
    auto open = [this] {
        for (pf::Node* n : harness_->findAllByKind("DesktopAdOverlay"))
            if (!static_cast<DesktopAdOverlay*>(n)->isClosed()) return true;
        return false;
    };

    desktop.showAd(1);
    harness_->step();
    ASSERT_TRUE(open());
    harness_->pressBack();
    EXPECT_FALSE(open());
    EXPECT_EQ(harness_->findByKind("QuitDialog"), nullptr) << "the key stopped at the ad";

    desktop.showAd(2);
    // One second of the five has passed, so the video is still unfinished when the key is pressed.
    harness_->stepSeconds(1);
    ASSERT_TRUE(open());
    harness_->pressBack();
    EXPECT_FALSE(open());
    EXPECT_EQ(events, std::vector<std::string>{"close"}) << "closed early: no reward";
    EXPECT_EQ(harness_->findByKind("QuitDialog"), nullptr);
}

}  // namespace
