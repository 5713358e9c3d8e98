// Sharing end to end in the headless game: the picture that reaches the host (decoded from
// the JPEG it is handed), the three ways to it (the level-complete screen, the camera bar,
// the hint panel), the camera bar's layout, two shares close together, a save that fails and
// a save still running when the game is torn down.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "app/Rovav.h"
#include "app/Utils.h"
#include "game/BlockSprite.h"
#include "game/Game.h"
#include "levels/GameOverLayer.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/resources/Image.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "shop/HintPanel.h"
#include "shop/SkinManager.h"
#include "tests/harness/GameTestEnv.h"
#include "tests/harness/RecordingHost.h"
#include "ui/CameraLayer.h"
#include "ui/SharePicture.h"

namespace {

// A host that also keeps the bytes of each shared picture as they are at the moment of the
// share (what a host reading the file at once would send).
class PictureHost : public RecordingHost {
public:
    void share(int platform, const std::string& imagePath, const std::string& title, const std::string& text,
               const std::string& link) override {
        RecordingHost::share(platform, imagePath, title, text, link);
        pictures.push_back(pf::FileUtils::getInstance()->getDataFromFile(imagePath));
    }
    std::vector<std::string> pictures;
};

struct Rgb {
    int r, g, b;
};

// The pixel at design point (x, y) (y up) of a picture of the visible size.
Rgb at(const pf::Image& img, float x, float y) {
    const int px = std::min(img.width() - 1, std::max(0, static_cast<int>(x)));
    const int py = std::min(img.height() - 1, std::max(0, img.height() - 1 - static_cast<int>(y)));
    const uint8_t* p = img.data() + (static_cast<size_t>(py) * img.width() + px) * 4;
    return Rgb{p[0], p[1], p[2]};
}

bool near(const Rgb& c, const pf::Color4B& want, int tolerance = 12) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

std::string str(const Rgb& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class ShareTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        host_.adReady = false;
        Rovav::setHost(&host_);
    }
    void TearDown() override {
        pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
        GameTest::TearDown();
        Rovav::setHost(nullptr);
        pf::Application::setCurrentLanguageCode("en");
    }
    pftest::TestHarness& h() { return *harness_; }

    // Steps frames (sleeping a little between them, for the save's worker) until the host
    // has had `count` shares; at most about 3 s.
    void waitForShares(size_t count) {
        for (int i = 0; i < 600 && host_.pictures.size() < count; ++i) {
            h().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Steps frames until no save is pending in the log's sense: a fixed settle for failures.
    void settle(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            pf::RenderTexture::waitForSaves();
            h().step();
        }
    }
    CameraLayer* cameraBar() { return dynamic_cast<CameraLayer*>(h().findByKind("CameraLayer")); }
    CameraLayer* openCameraBar(Game* game) {
        game->showCameraLayer();
        h().stepSeconds(0.9);  // the flash, 0.5 s, then the bar's 0.3 s entrance
        return cameraBar();
    }
    void tapItem(pf::Node* item) {
        ASSERT_NE(item, nullptr);
        const pf::Size s = item->getContentSize();
        h().tap(item->convertToWorldSpace(pf::Vec2(s.width / 2, s.height / 2)));
    }
    static pf::Image decode(const std::string& bytes) {
        pf::Image img;
        img.initWithData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return img;
    }
    std::string picturePath() const { return harness_->writablePath() + SharePicture::kFileName; }

    PictureHost host_;
};

// The picture of a level in play: the visible size, the band in the skin's colour over the
// bottom 246 units with its line at 240, the banner on it, and the board above it: the fish
// in its row, the water around it. The camera bar that asked for it is not in it.
TEST_F(ShareTest, ThePictureHoldsTheBoardAndTheBandInTheSkinsColours) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    h().stepSeconds(0.3);
    CameraLayer* bar = openCameraBar(game);
    ASSERT_NE(bar, nullptr);
    tapItem(bar->getMenu()->getChildByTag(kSocialWeChat));
    waitForShares(1);
    ASSERT_EQ(host_.pictures.size(), 1u);
    EXPECT_EQ(host_.callsStartingWith("share(").back(), "share(6, " + picturePath() + ", LUMO, , )");

    const pf::Image img = decode(host_.pictures[0]);
    ASSERT_FALSE(img.empty());
    const float vw = getVisibleWidth(), vh = getVisibleHeight();
    EXPECT_EQ(img.width(), int(vw));
    EXPECT_EQ(img.height(), int(vh));
    EXPECT_FALSE(img.hasAlpha());
    const SkinRes skin = SkinManager::getInstance()->getSkin();
    for (float y : {4.f, 20.f, 120.f, 236.f}) {
        const Rgb c = at(img, vw - 8, y);
        EXPECT_TRUE(near(c, skin.shareBandColor)) << "band at y " << y << ": " << str(c);
    }
    const Rgb line = at(img, vw - 8, 242);
    EXPECT_TRUE(near(line, skin.shareLineColor)) << "line: " << str(line);
    // The banner's picture lies on the band from (16, 28).
    int banner = 0;
    for (float x = 20; x < 300; x += 4)
        if (!near(at(img, x, 60), skin.shareBandColor, 30)) ++banner;
    EXPECT_GT(banner, 5) << "no banner on the band";
    // Above the band the play layer: not the band's colour, and the fish stands out from
    // the water beside it.
    const Rgb water = at(img, vw - 8, 400);
    EXPECT_FALSE(near(water, skin.shareBandColor)) << str(water);
    const pf::Vec2 fish = centreOf(game->getGoalBlock());
    const Rgb body = at(img, fish.x, fish.y);
    EXPECT_GT(body.r, body.g + 40) << "the red fish at " << fish.x << "," << fish.y << ": " << str(body);

    // The bar slid away and the play scene's buttons came back.
    h().stepSeconds(0.2);
    EXPECT_EQ(cameraBar(), nullptr);
    EXPECT_TRUE(game->getMenu()->isEnabled());
}

// The camera bar: one button per platform in the host's order and the close button after
// them, spread with equal gaps; no platforms leave the close button alone in the middle.
TEST_F(ShareTest, CameraBarButtonsAreSpreadWithEqualGaps) {
    const struct Case { std::vector<int> platforms; } cases[] = {{{}}, {{1, 2, 5, 6}}, {{3, 4}}, {{4, 9, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platforms.size() << " platforms");
        host_.platforms = c.platforms;
        Game* game = start(1, false);
        ASSERT_NE(game, nullptr);
        CameraLayer* bar = openCameraBar(game);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getLocalZOrder(), CameraLayer::kZOrder);
        EXPECT_FLOAT_EQ(bar->getPositionY(), 0);
        std::vector<int> known;
        for (int p : c.platforms)
            if (CameraLayer::buttonBase(p)) known.push_back(p);
        const std::vector<pf::Node*>& items = bar->getMenu()->getChildren();
        ASSERT_EQ(items.size(), known.size() + 1);
        const float vw = getVisibleWidth(), n = float(known.size());
        const float gap = (vw - 118 * (n + 1)) / (n + 2);
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->getTag(), i < known.size() ? known[i] : CameraLayer::kTagClose);
            EXPECT_NEAR(items[i]->getPositionX(), gap + 59 + float(i) * (gap + 118), 0.01);
            EXPECT_FLOAT_EQ(items[i]->getPositionY(), 106);
        }
        if (known.empty()) {
            EXPECT_NEAR(items[0]->getPositionX(), vw / 2, 0.01);
        }
        // Close: the bar goes, the buttons come back, nothing is shared.
        tapItem(items.back());
        h().stepSeconds(0.4);
        EXPECT_EQ(cameraBar(), nullptr);
        EXPECT_TRUE(game->getMenu()->isEnabled());
        EXPECT_TRUE(host_.callsStartingWith("share(").empty());
    }
}

// Which banner, and where: Traditional Chinese, Simplified Chinese, everything else English;
// 126 further right on a screen wider than 900.
TEST_F(ShareTest, BannerByLanguageAndScreenWidth) {
    const struct Case {
        const char* language;
        bool traditional;
        const char* banner;
    } cases[] = {{"en", false, "res/share_en.png"},
                 {"fr", false, "res/share_en.png"},
                 {"zh-Hans", false, "res/share_cn.png"},
                 {"zh-Hant", true, "res/share_tw.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        pf::Application::setCurrentLanguageCode(c.language);
        host_.traditional = c.traditional;
        EXPECT_EQ(SharePicture::bannerFile(), c.banner);
        for (const float vw : {750.f, 900.f, 901.f, 1200.f}) {
            pf::LayerColor* band = SharePicture::createBand(vw);
            ASSERT_NE(band, nullptr);
            EXPECT_EQ(band->getContentSize().width, vw);
            EXPECT_EQ(band->getContentSize().height, 246);
            pf::Node* banner = band->getChildByName(SharePicture::kNameBanner);
            ASSERT_NE(banner, nullptr) << c.banner << " is missing";
            EXPECT_EQ(banner->getPosition(), pf::Vec2(vw > 900 ? 142 : 16, 28)) << vw;
        }
    }
}

// The level-complete screen: WeChat gets no text and no link, Twitter the web page. Two
// shares close together each send their own picture, also when the camera bar's slower share
// (it slides away first) ends after a later one.
TEST_F(ShareTest, TwoSharesCloseTogetherEachSendTheirOwnPicture) {
    Game* game = start(2, false);
    ASSERT_NE(game, nullptr);
    h().stepSeconds(0.3);
    CameraLayer* bar = openCameraBar(game);
    ASSERT_NE(bar, nullptr);
    bar->share(kSocialTwitter);  // the first picture: the board as it is
    // The second: a blue cover over the top half of the play layer.
    pf::LayerColor* cover = pf::LayerColor::create(pf::Color4B(0, 0, 255, 255), getVisibleWidth(), 300);
    cover->setPosition(0, getVisibleHeight() - 300);
    game->addChild(cover, 100);
    GameOverLayer::create()->shareScreen(kSocialWeChat);
    // Both saves end before the next frame, however long the encoding takes on this machine:
    // the camera bar's share then waits for its slide while the later one goes at once.
    pf::RenderTexture::waitForSaves();
    waitForShares(2);
    ASSERT_EQ(host_.pictures.size(), 2u);
    const std::vector<std::string> shares = host_.callsStartingWith("share(");
    const std::string web = SharePicture::linkFor(kSocialTwitter);
    EXPECT_FALSE(web.empty());
    EXPECT_EQ(SharePicture::linkFor(kSocialFacebook), web);
    // The level-complete share goes at once, the camera bar's after its 0.3 s slide.
    EXPECT_EQ(shares[0], "share(6, " + picturePath() + ", LUMO, , )");
    EXPECT_EQ(shares[1], "share(4, " + picturePath() +
                             ", LUMO, Playing #Lumo# Who can help me pass this stage?, " + web + ")");
    const pf::Image withCover = decode(host_.pictures[0]);
    const pf::Image without = decode(host_.pictures[1]);
    ASSERT_FALSE(withCover.empty());
    ASSERT_FALSE(without.empty());
    const float top = getVisibleHeight() - 100;
    EXPECT_TRUE(near(at(withCover, 300, top), pf::Color4B(0, 0, 255, 255))) << str(at(withCover, 300, top));
    EXPECT_FALSE(near(at(without, 300, top), pf::Color4B(0, 0, 255, 255))) << str(at(without, 300, top));
    // The last share's picture stays as lumo.jpg; no other picture file is left.
    EXPECT_EQ(pf::FileUtils::getInstance()->getDataFromFile(picturePath()), host_.pictures[1]);
    for (const std::string& name : pf::FileUtils::getInstance()->listFiles(harness_->writablePath()))
        EXPECT_EQ(name.find("lumo-"), std::string::npos) << name;
}

// The hint panel's share: the panel is not in the picture, stays while it is saved, then
// slides away and the picture goes with the plea for help. Its share tags name platforms.
TEST_F(ShareTest, HintPanelSharesWithoutItselfInThePicture) {
    const std::pair<int, int> tags[] = {{HintPanel::kTagQZone, kSocialQZone},
                                        {HintPanel::kTagMoments, kSocialMoments},
                                        {HintPanel::kTagWeChat, kSocialWeChat},
                                        {HintPanel::kTagQQ, kSocialQQ},
                                        {HintPanel::kTagFacebook, kSocialFacebook},
                                        {HintPanel::kTagTwitter, kSocialTwitter},
                                        {HintPanel::kTagHint, 0}};
    for (const auto& [tag, platform] : tags) EXPECT_EQ(HintPanel::platformOfTag(tag), platform) << tag;

    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    h().stepSeconds(0.3);
    HintPanel* panel = HintPanel::show(game->getLevel());
    ASSERT_NE(panel, nullptr);
    h().stepSeconds(0.3);
    panel->share(kSocialFacebook);
    EXPECT_TRUE(panel->isSharing());
    waitForShares(1);
    ASSERT_EQ(host_.pictures.size(), 1u);
    EXPECT_EQ(host_.callsStartingWith("share(").back(),
              "share(3, " + picturePath() + ", LUMO, Playing #Lumo# Who can help me pass this stage?, " +
                  SharePicture::linkFor(kSocialFacebook) + ")");
    EXPECT_EQ(h().findByKind("HintPanel"), nullptr) << "the panel goes once it has shared";
    // The white sheet (358 high) would cover y 246..358 if it were in the picture.
    const pf::Image img = decode(host_.pictures[0]);
    const Rgb c = at(img, getVisibleWidth() - 8, 300);
    EXPECT_FALSE(c.r > 245 && c.g > 245 && c.b > 245) << str(c);
}

// A picture that cannot be written shares nothing, says so in the log, and leaves an older
// lumo.jpg alone; the camera bar stays for another try, which then shares.
TEST_F(ShareTest, AFailedSaveSharesNothing) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    h().stepSeconds(0.3);
    pf::FileUtils* files = pf::FileUtils::getInstance();
    ASSERT_TRUE(files->writeStringToFile("old picture", picturePath()));
    CameraLayer* bar = openCameraBar(game);
    ASSERT_NE(bar, nullptr);
    files->setBeforeRenameHookForTesting([](const std::string&, const std::string&) { return false; });
    h().clearLog();
    tapItem(bar->getMenu()->getChildByTag(kSocialQQ));
    settle(0.5);
    EXPECT_TRUE(host_.callsStartingWith("share(").empty());
    EXPECT_TRUE(h().logContains("SharePicture: the picture could not be saved; nothing to share"));
    EXPECT_EQ(files->getDataFromFile(picturePath()), "old picture");
    ASSERT_EQ(cameraBar(), bar);
    EXPECT_TRUE(bar->getMenu()->isEnabled());

    files->setBeforeRenameHookForTesting(nullptr);
    tapItem(bar->getMenu()->getChildByTag(kSocialQQ));
    waitForShares(1);
    ASSERT_EQ(host_.pictures.size(), 1u);
    EXPECT_FALSE(decode(host_.pictures[0]).empty());
}

// A save still running when the game is torn down finishes its file but reports to nobody:
// no share reaches the next game's host, and nothing it held is touched after it went.
TEST_F(ShareTest, ASaveInFlightAtShutdownReportsToNobody) {
    Game* game = start(1, false);
    ASSERT_NE(game, nullptr);
    h().stepSeconds(0.3);
    int reported = 0;
    ASSERT_TRUE(SharePicture::take([&reported](SharePicture*) { ++reported; }));
    harness_.reset();  // the Director's reset joins the save and drops its completion
    pftest::HarnessOptions options;
    harness_ = std::make_unique<pftest::TestHarness>(options);
    h().runScene(pf::Scene::create());
    for (int i = 0; i < 30; ++i) {
        h().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(reported, 0);
    EXPECT_TRUE(host_.callsStartingWith("share(").empty());
}

}  // namespace
