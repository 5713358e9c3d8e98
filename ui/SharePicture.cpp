/*
 * Composes a still image of the running game scene with a branded band over its lower part, and
 * hands it to the host for sharing. Work runs in two stages: take() renders and starts a save, and
 * share() can succeed only after that save has called back with a path. In between, the object is
 * kept alive by the save's callback and then by whoever retains it. path_ and shared_ record the
 * stage and decide whether the destructor deletes the file.
 */
#include "ui/SharePicture.h"

#include <unistd.h>

#include "app/Rovav.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/LayerColor.h"
#include "shop/SkinManager.h"
#include "ui/Strings.h"

// The game's web page (a build setting), the link of shares to Facebook and Twitter.
#ifndef LUMO_WEB_URL
#error "LUMO_WEB_URL (the maker's web page) must be defined by the build"
#endif

namespace {

// The line covers y 240 to 244, so with a band 246 high a strip of 2 units in the band colour
// stays visible above it.
constexpr float kLineY = 240;
constexpr float kLineHeight = 4;
constexpr float kBannerX = 16;
constexpr float kBannerY = 28;
constexpr float kWideScreen = 900;
constexpr float kWideShift = 126;

bool isFacebookOrTwitter(int platform) {
    return platform == kSocialFacebook || platform == kSocialTwitter;
}

// A file of its own for each picture, named like an unfinished write of "lumo-<n>.jpg" by this
// process ("<name>.tmp<pid>-<n>"), which the launch's clean-up removes once the process is gone.
std::string ownFileName() {
    // Raised before use, so the first picture gets 1. The counter has no lock and relies on take()
    // being called from the game thread.
    static unsigned long counter = 0;
    ++counter;
    // The third picture of process 1234 is saved as "lumo-3.jpg.tmp1234-0". The number after
    // "lumo-" makes names differ within a run, the process id between runs; the last part is
    // fixed.
    return "lumo-" + std::to_string(counter) + ".jpg.tmp" + std::to_string(static_cast<long>(getpid())) +
           "-0";
}

}  // namespace

const char* const SharePicture::kNameBanner = "banner";

std::string SharePicture::bannerFile() {
    if (!isChineseVersion()) return "res/share_en.png";
    return Rovav::isTraditionalChinese() ? "res/share_tw.png" : "res/share_cn.png";
}

std::string SharePicture::linkFor(int platform) {
    return isFacebookOrTwitter(platform) ? LUMO_WEB_URL : "";
}

std::string SharePicture::helpTextFor(int platform) {
    return isFacebookOrTwitter(platform) ? "Playing #Lumo# Who can help me pass this stage?" : "";
}

// The band is not added to the scene; take() renders it separately. A missing band or line fails
// the whole call, but a missing banner is only logged and leaves a plain band.
pf::LayerColor* SharePicture::createBand(float vw) {
    const SkinRes skin = SkinManager::getInstance()->getSkin();
    pf::LayerColor* band = pf::LayerColor::create(skin.shareBandColor, vw, kBandHeight);
    pf::LayerColor* line = pf::LayerColor::create(skin.shareLineColor, vw, kLineHeight);
    if (!band || !line) return nullptr;
    line->setPosition(0, kLineY);
    band->addChild(line);
    if (pf::Sprite* banner = pf::Sprite::create(bannerFile())) {
        banner->setAnchorPoint(pf::Vec2::ANCHOR_BOTTOM_LEFT);
        // At a width of exactly 900 the banner stays at x 16; at 901 it moves to 16 + 126 = 142.
        banner->setPosition(kBannerX + (vw > kWideScreen ? kWideShift : 0), kBannerY);
        band->addChild(banner, 0, kNameBanner);
    } else {
        pf::log("SharePicture: no banner %s", bannerFile().c_str());
    }
    return band;
}

bool SharePicture::take(const Callback& done) {
    Game* game = Game::current;
    if (!game) {
        pf::log("SharePicture: no play scene to picture");
        return false;
    }
    const float vw = getVisibleWidth(), vh = getVisibleHeight();

    pf::LayerColor* band = createBand(vw);
    if (!band) return false;

    // The casts drop fractions: a visible width of 720.5 gives a texture 720 wide, while the band
    // keeps the full 720.5.
    pf::RenderTexture* target = pf::RenderTexture::create(static_cast<int>(vw), static_cast<int>(vh));
    if (!target) {
        pf::log("SharePicture: no render target of %dx%d", static_cast<int>(vw), static_cast<int>(vh));
        return false;
    }
    target->begin();
    // The scene is drawn first so that the band covers its lower part; the other order would hide
    // the band behind the game.
    target->render(game);
    target->render(band);
    target->end();

    auto* raw = new SharePicture();
    pf::RefPtr<SharePicture> picture(raw);
    // Gives up the reference that came with new, which leaves the RefPtr as the owner. Without it
    // the count would not reach zero and the destructor would not run.
    raw->release();
    picture->target_ = target;
    picture->band_ = band;
    const bool started =
        target->saveToFile(ownFileName(), true, [picture, done](pf::RenderTexture*, const std::string& path) {
            picture->onSaved(path);
            // done gets a borrowed pointer. A receiver that wants to share later must retain the
            // picture, or its destructor deletes the file once the callback is gone.
            if (done) done(path.empty() ? nullptr : picture.get());
        });
    if (!started) pf::log("SharePicture: the picture could not be saved; nothing to share");
    return started;
}

void SharePicture::onSaved(const std::string& path) {
    target_ = nullptr;
    band_ = nullptr;
    // A failed save stores an empty path, which is what makes share() refuse.
    path_ = path;
    if (path.empty()) pf::log("SharePicture: the picture could not be saved; nothing to share");
}

// Succeeds once per picture. A failed rename changes neither path_ nor shared_, so the same
// picture can be tried again.
bool SharePicture::share(int platform, const std::string& text, const std::string& link) {
    if (path_.empty() || shared_) {
        pf::log("SharePicture: no picture to share");
        return false;
    }
    pf::FileUtils* files = pf::FileUtils::getInstance();
    const std::string target = files->resolveWritePath(kFileName);
    if (!files->renameFile(path_, target)) {
        pf::log("SharePicture: cannot put the picture in place as %s; nothing shared", target.c_str());
        return false;
    }
    // Both fields are updated before the host is called: from here the destructor leaves the file
    // alone, and a nested call to share() is refused.
    path_ = target;
    shared_ = true;
    Rovav::share(platform, target, STR(kStrLumo), text, link);
    return true;
}

SharePicture::~SharePicture() {
    if (!shared_ && !path_.empty()) pf::FileUtils::getInstance()->removeFile(path_);
}
