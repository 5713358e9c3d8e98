/*
 * Fills a band at the bottom of the screen with share buttons and turns a press into either a
 * share or a close. Both routes end in dismissSelf: closing passes it no callback, while share
 * first disables the menu, waits for the picture to be saved, and passes a callback that does the
 * actual sharing. The menu's enabled flag blocks a second press meanwhile, and the running action
 * tagged kTagClose marks a bar that is already leaving.
 */
#include "ui/CameraLayer.h"

#include <vector>

#include "app/Rovav.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/scene/Scene.h"
#include "ui/MenuItems.h"
#include "ui/MenuShollowTouches.h"
#include "ui/SharePicture.h"

namespace {

constexpr float kButtonWidth = 118;
constexpr float kButtonY = 106;
constexpr float kEdgeY = 220;
constexpr float kEdgeHeight = 4;
constexpr float kSlideTime = 0.3f;
constexpr float kCloseScale = 1.34f;

}  // namespace

const char* const CameraLayer::kNameMenu = "menu";

// The null for an unknown number doubles as the test by which init leaves a platform out.
const char* CameraLayer::buttonBase(int platform) {
    switch (platform) {
        case kSocialMoments:
            return "hint/btn_moment";
        case kSocialQZone:
            return "hint/btn_qzone";
        case kSocialFacebook:
            return "hint/btn_fb";
        case kSocialTwitter:
            return "hint/btn_tw";
        case kSocialQQ:
            return "hint/btn_qq";
        case kSocialWeChat:
            return "hint/btn_wechat";
        default:
            return nullptr;
    }
}

CameraLayer* CameraLayer::show() {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) return nullptr;
    CameraLayer* bar = create();
    if (bar) scene->addChild(bar, kZOrder);
    return bar;
}

CameraLayer* CameraLayer::create() {
    return pf::create<CameraLayer>();
}

bool CameraLayer::init() {
    const float vw = getVisibleWidth();
    if (!initWithColor(pf::Color4B(255, 255, 255, 128), vw, kHeight)) return false;
    pf::LayerColor* edge = pf::LayerColor::create(pf::Color4B::WHITE, vw, kEdgeHeight);
    edge->setPosition(0, kEdgeY);
    addChild(edge);

    // Unknown platforms are dropped before the buttons are counted, so they take up no space in
    // the row.
    std::vector<int> platforms;
    for (int p : Rovav::getSharePlatforms()) {
        if (buttonBase(p))
            platforms.push_back(p);
        else
            pf::log("CameraLayer: unknown share platform %d", p);
    }
    const auto click = [this](pf::Ref* sender) { onMenuItemClick(sender); };
    MenuShollowTouches* menu = MenuShollowTouches::create();
    menu->setName(kNameMenu);
    menu->setPosition(0, 0);  // items in the bar's coordinates
    addChild(menu);
    const float n = float(platforms.size());
    // There are n + 1 buttons and n + 2 gaps, the outer margins included. With vw = 640 and two
    // platforms the gap is (640 - 354) / 4 = 71.5, which puts the centres at 130.5, 320 and 509.5.
    const float gap = (vw - kButtonWidth * (n + 1)) / (n + 2);
    auto place = [&](pf::MenuItem* item, size_t i) {
        item->setPosition(gap + kButtonWidth / 2 + float(i) * (gap + kButtonWidth), kButtonY);
        menu->addChild(item);
    };
    for (size_t i = 0; i < platforms.size(); ++i) {
        const std::string base = buttonBase(platforms[i]);
        // A button that cannot be made leaves its slot empty; the others keep their places, since
        // the position comes from i.
        if (pf::MenuItem* item =
                createFrameMenuItem(base + "_nor.png", base + "_click.png", platforms[i], click))
            place(item, i);
    }
    if (pf::MenuItem* close =
            createFrameMenuItem("btn/close_nor.png", "btn/close_click.png", kTagClose, click)) {
        close->setScale(kCloseScale);
        place(close, platforms.size());
    }

    // Starts one bar height below the screen, so that the relative move ends at y = 0.
    setPosition(0, -kHeight);
    runAction(pf::MoveBy::create(kSlideTime, pf::Vec2(0, kHeight)));
    return true;
}

pf::Menu* CameraLayer::getMenu() const {
    return dynamic_cast<pf::Menu*>(getChildByName(kNameMenu));
}

void CameraLayer::onMenuItemClick(pf::Ref* sender) {
    auto* item = dynamic_cast<pf::Node*>(sender);
    pf::Menu* menu = getMenu();
    if (!item || !menu || !menu->isEnabled()) return;
    Sounds::playEffect(Sounds::kEffectClick);
    const int tag = item->getTag();
    // The platform numbers are tested as a range, so kTagClose has to stay outside it for the
    // close button to work.
    if (tag >= kSocialMoments && tag <= kSocialWeChat)
        share(tag);
    else if (tag == kTagClose)
        dismissSelf(nullptr);
}

void CameraLayer::share(int platform) {
    pf::Menu* menu = getMenu();
    if (!menu || !menu->isEnabled()) return;
    // One picture at a time: the bar goes once it is saved.
    menu->setEnabled(false);
    // The reference keeps the bar alive until the save has finished, even if the scene drops it in
    // the meantime.
    pf::RefPtr<CameraLayer> bar(this);
    const bool started = SharePicture::take([bar, platform](SharePicture* picture) {
        if (!picture) {
            if (pf::Menu* m = bar->getMenu()) m->setEnabled(true);
            return;
        }
        // The picture is needed again only after the slide, when this completion has long
        // returned, so the callback carries its own reference to it.
        pf::RefPtr<SharePicture> held(picture);
        bar->dismissSelf([held, platform] {
            held->share(platform, SharePicture::helpTextFor(platform), SharePicture::linkFor(platform));
        });
    });
    // When the save does not even start, the press is undone here, as the completion does for a
    // save that fails.
    if (!started) menu->setEnabled(true);
}

void CameraLayer::dismissSelf(const std::function<void()>& callback) {
    // The tag set on the action below is what this finds. A repeated call does nothing, and its
    // callback is dropped.
    if (getActionByTag(kTagClose)) return;  // already on its way out
    if (pf::Menu* menu = getMenu()) menu->setEnabled(false);
    // Stops an entrance still under way, which would pull against the way out. The move down is
    // relative: from y = -112 it ends at -336, still off the screen.
    stopAllActions();
    pf::Action* out = pf::Sequence::create(pf::MoveBy::create(kSlideTime, pf::Vec2(0, -kHeight)),
                                           pf::CallFunc::create([callback] {
                                               // Runs after the slide but before RemoveSelf, so the
                                               // bar is still in the scene here. The play scene may
                                               // be absent, hence the test.
                                               if (Game::current) Game::current->showMenu();
                                               if (callback) callback();
                                           }),
                                           pf::RemoveSelf::create());
    out->setTag(kTagClose);
    runAction(out);
}
