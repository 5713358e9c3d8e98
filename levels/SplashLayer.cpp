#include "levels/SplashLayer.h"

#include <string>
#include <vector>

#include "ads/ConfigManager.h"
#include "ads/KovAd.h"
#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Fish.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "net/LoginButton.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RemoveSelf.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "scenery/RippleSprite.h"
#include "scenery/SkinDecors.h"
#include "shop/ShopStore.h"
#include "shop/SkinManager.h"
#include "ui/KeyFocus.h"
#include "ui/MenuItems.h"
#include "ui/QuitDialog.h"
#include "ui/SettingLayer.h"
#include "ui/Strings.h"

namespace {

// Shared by all title screens of the process and not guarded by a lock, so the functions that read
// or set it belong on one thread.
bool gSheetsLoaded = false;

constexpr float kSlideSeconds = 0.2f;
constexpr float kSwitchSeconds = 0.8f;

// A menu item of the sprite frames normal / pressed; null (logged) when one is missing.
pf::MenuItemSprite* frameItem(const std::string& normal, const std::string& pressed, int tag,
                              const pf::MenuItem::Callback& callback) {
    // Both frames are looked up before either is tested, so the log can name the one that is
    // missing; when both are, it names the normal one.
    pf::Sprite* n = pf::Sprite::createWithSpriteFrameName(normal);
    pf::Sprite* p = pf::Sprite::createWithSpriteFrameName(pressed);
    if (!n || !p) {
        pf::log("SplashLayer: missing frame %s", n ? pressed.c_str() : normal.c_str());
        return nullptr;
    }
    pf::MenuItemSprite* item = pf::MenuItemSprite::create(n, p, callback);
    if (item) item->setTag(tag);
    return item;
}

// The title screen's own sheet: copies of the few frames of main and splash that the title
// and its mode buttons draw, under the same names. Loaded after those two, its frames are the
// ones the names find, so the title decodes neither of their large pictures.
std::string titleScreenSheet() {
    return isChineseVersion() ? "res/titlescreen_cn.plist" : "res/titlescreen_en.plist";
}

// The sheets the title draws from, loaded with their pictures: the skin's (its scenery) and
// the title screen's.
std::vector<std::string> titleSheets() {
    return {SkinManager::getInstance()->getSkin().plist, titleScreenSheet()};
}

// The shared sheets loaded before the title's own with their pictures deferred (decoded when
// another screen or a dialog first draws one of their frames): the game's and the title's
// full sheets, whose frames the title screen's sheet then replaces where it holds copies.
std::vector<std::string> sheetsUnderTheTitle() {
    return {"res/main.plist", "res/splash.plist"};
}

// The shared sheets the title does not draw from, loaded deferred after its own: the shop's
// and the language's. Traditional Chinese reads the English pictures.
std::vector<std::string> laterSheets() {
    return {"res/shop.plist", languageSheet()};
}

const char* titleImage() {
    return isChineseVersion() ? "res/title_cn.png" : "res/title_en.png";
}

// Starts reading and decoding everything of the title's first frame on worker threads: the
// title's sheets with their pictures, the skin's background and the title. Nothing of what is
// loaded or started already.
void prefetchTitle() {
    pf::SpriteFrameCache::getInstance()->prefetchAsync(titleSheets());
    pf::TextureCache::getInstance()->prefetchAsync(
        {SkinManager::getInstance()->getSkin().background, titleImage()});
}

}  // namespace

pf::Scene* SplashLayer::createScene() {
    return pf::Scene::createHolding(SplashLayer::create());
}

SplashLayer* SplashLayer::create() {
    return pf::create<SplashLayer>();
}

bool SplashLayer::isSheetsLoaded() {
    return gSheetsLoaded;
}

void SplashLayer::resetSheetsLoaded() {
    gSheetsLoaded = false;
}

void SplashLayer::prefetchSheets() {
    if (!gSheetsLoaded) prefetchTitle();
}

void SplashLayer::loadSheets() {
    if (gSheetsLoaded) {
        // A screen shown since may have raised main's frames again (the play scene does).
        pf::SpriteFrameCache::getInstance()->raiseSpriteFramesOfFile(titleScreenSheet());
        return;
    }
    const SkinRes skin = SkinManager::getInstance()->getSkin();
    const std::vector<std::string> sheets = titleSheets();
    pf::TextureCache* textures = pf::TextureCache::getInstance();
    pf::SpriteFrameCache* frames = pf::SpriteFrameCache::getInstance();

    // Everything is read and decoded side by side (what prefetchSheets started goes on); the
    // loading below takes each piece, waiting for it where it is not ready yet.
    prefetchTitle();

    // The background covers the screen and has no transparent pixels: keep it without alpha.
    pf::TextureCache::setDefaultAlphaPixelFormat(pf::Texture2D::PixelFormat::RGB888);
    textures->addImage(skin.background);
    pf::TextureCache::setDefaultAlphaPixelFormat(pf::Texture2D::PixelFormat::RGBA8888);
    // A later sheet replaces an earlier sheet's frame of the same name: the title screen's
    // sheet comes after main and splash.
    for (const std::string& sheet : sheetsUnderTheTitle()) frames->addSpriteFramesWithFileDeferred(sheet);
    for (const std::string& sheet : sheets) frames->addSpriteFramesWithFile(sheet);
    for (const std::string& sheet : laterSheets()) frames->addSpriteFramesWithFileDeferred(sheet);
    gSheetsLoaded = true;
}

bool SplashLayer::init() {
    if (!pf::Layer::init()) return false;
    loadSheets();

    const float vw = getVisibleWidth(), vh = getVisibleHeight();
    water_ = RippleSprite::create(SkinManager::getInstance()->getSkin().background);
    if (water_) {
        const pf::Size size = water_->getContentSize();
        water_->setPosition((vw - size.width) / 2, (vh - size.height) / 2);
        addChild(water_);
    } else {
        pf::log("SplashLayer: no water surface");
    }

    decors_ = pf::Node::create();
    addChild(decors_, 10);
    createSkinDecors(decors_);

    createMenu();
    createContent();

    if (Fish* fish = Fish::create()) decors_->addChild(fish, 1);
    coverBehindScenery(decors_, water_ ? &water_->getCovers() : nullptr);
    if (Rovav::supportLogin()) {
        if (LoginButton* login = LoginButton::create()) addChild(login, 11);
    }

    Sounds::preloadEffects();
    Sounds::playBackgroundMusic();
    // A house ad may open over the title (only the first title of a run asks for one).
    KovAd::showIfReady();
    return true;
}

void SplashLayer::createMenu() {
    const float vw = getVisibleWidth();
    // Item positions count from the middle of the screen, not from its corner: in a view 750 wide,
    // 110 - vw / 2 = -265 lies 110 from the left edge, and the settings button mirrors it at 265.
    const float y0 = isIPhoneX() ? -632 : -572;
    menu_ = pf::Menu::create();
    addChild(menu_, 11);
    // The callback holds a bare pointer to this layer. That works because the items belong to a
    // menu that is the layer's own child.
    auto click = [this](pf::Ref* sender) { onMenuClick(sender); };

    if (pf::MenuItem* skin = frameItem("btn/skin_nor.png", "btn/skin_click.png", kTagSkin, click)) {
        skin->setPosition(110 - vw / 2, y0);
        menu_->addChild(skin);
    }
    if (pf::MenuItem* setting =
            frameItem("btn/setting_nor.png", "btn/setting_click.png", kTagSetting, click)) {
        setting->setPosition(vw / 2 - 110, y0);
        menu_->addChild(setting);
    }
    if (ConfigManager::shouldShowKovButtons()) createKovIcons(menu_);
}

// The second icon is placed from the right edge of the first, so when the first cannot be built,
// neither is shown.
void SplashLayer::createKovIcons(pf::Menu* menu) {
    const float vw = getVisibleWidth();
    const float y = isIPhoneX() ? 680 : 600;
    auto click = [this](pf::Ref* sender) { onMenuClick(sender); };
    pf::MenuItem* first =
        frameItem("splash/kov_game_1_nor.png", "splash/kov_game_1_click.png", kTagKovGame1, click);
    if (!first) return;
    first->setPosition(82 - vw / 2, y);
    menu->addChild(first);
    if (pf::MenuItem* second =
            frameItem("splash/kov_game_2_nor.png", "splash/kov_game_2_click.png", kTagKovGame2, click)) {
        second->setPosition(getRight(first) + 110, y);
        menu->addChild(second);
    }
}

void SplashLayer::createContent() {
    const pf::Vec2 centre = getCenter();
    const float vh = getVisibleHeight();
    const pf::Vec2 origin = pf::Director::getInstance()->getVisibleOrigin();
    const bool chinese = isChineseVersion();

    if (pf::Sprite* title = pf::Sprite::create(titleImage())) {
        title->setPosition(centre.x, origin.y + vh / 2 + (chinese ? 122 : 170));
        addChild(title, 11, kTagTitle);
    }
    if (pf::Sprite* logo = pf::Sprite::createWithSpriteFrameName("splash/kovproduct.png")) {
        logo->setPosition(centre.x, origin.y + vh / 2 - 572 - (isIPhoneX() ? 60 : 0));
        addChild(logo, 11);
    }
    auto click = [this](pf::Ref* sender) { onMenuClick(sender); };
    if (pf::MenuItem* play = frameItem("splash/play_nor.png", "splash/play_click.png", kTagPlay, click)) {
        play->setPosition(0, chinese ? -368 : -210);
        menu_->addChild(play);
    }
}

void SplashLayer::onEnter() {
    // The title's buttons take the keyboard focus (when keyboard play is on); the back key
    // still opens the quit dialog.
    if (menu_) KeyFocus::attach(menu_, false);
    pf::Layer::onEnter();
    pf::EventDispatcher* dispatcher = pf::Director::getInstance()->getEventDispatcher();
    pf::EventListenerTouchOneByOne* touches = pf::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](pf::Touch* t, pf::Event* e) { return onTouchBegan(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    pf::EventListenerKeyboard* keys = pf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pf::KeyCode key, pf::Event* e) { onKeyReleased(key, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

// Drops both listeners that onEnter() adds. Without this, entering the layer again would register
// a second pair, and one touch would be handled twice.
void SplashLayer::onExit() {
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    pf::Layer::onExit();
}

bool SplashLayer::onTouchBegan(pf::Touch* touch, pf::Event*) {
    // The touch arrives in screen coordinates, but the water is shifted by its centring. With the
    // water at x = -50, a touch at x = 0 has to start its ripple at x = 50 of the picture.
    if (water_) water_->addRipple(water_->convertToNodeSpace(touch->getLocation()), DampedWave, 1.0f);
    Sounds::playEffect(Sounds::kEffectMove);
    return true;
}

// Acts when the key is released, and ignores keys other than back.
void SplashLayer::onKeyReleased(pf::KeyCode key, pf::Event*) {
    if (key != pf::KeyCode::BACK) return;
    if (Rovav::getChannel() == "VIVO")
        Rovav::exit();
    else
        QuitDialog::show();
}

void SplashLayer::onMenuClick(pf::Ref* sender) {
    pf::Node* item = dynamic_cast<pf::Node*>(sender);
    if (!item) return;
    // kEffectStart accompanies the choices that enter a level, kEffectClick the others.
    switch (item->getTag()) {
        case kTagPlay:
            // Asks about the classic pack (false), level 0. Until that level is finished, play
            // opens it directly and the mode buttons are not offered.
            if (LevelManager::getInstance()->isFinished(false, 0)) {
                Sounds::playEffect(Sounds::kEffectClick);
                showModes();
            } else {
                Sounds::playEffect(Sounds::kEffectStart);
                switch2Scene(Game::createScene(0, false), kSwitchSeconds);
            }
            break;
        case kTagSetting:
            Sounds::playEffect(Sounds::kEffectClick);
            SettingLayer::show();
            break;
        case kTagSkin:
            Sounds::playEffect(Sounds::kEffectClick);
            switch2Scene(ShopStore::createScene(ShopStore::kTabSkins), kSwitchSeconds);
            break;
        // The link is found by offset: tag 5 gives kStrGameLink1 + 0 and tag 6 gives kStrGameLink1
        // + 1. The two tags must stay consecutive, and so must the two link strings.
        case kTagKovGame1:
        case kTagKovGame2: {
            // The two promoted games are the first two of the maker's list.
            const kString link = static_cast<kString>(kStrGameLink1 + item->getTag() - kTagKovGame1);
            Sounds::playEffect(Sounds::kEffectClick);
            Rovav::openLink(STR(link));
            break;
        }
        case kTagClassic:
        case kTagSenior: {
            const bool senior = item->getTag() == kTagSenior;
            Sounds::playEffect(Sounds::kEffectStart);
            switch2Scene(Game::createScene(LevelManager::getInstance()->getCurrentLevel(senior), senior),
                         kSwitchSeconds);
            break;
        }
        default:
            break;
    }
}

void SplashLayer::showModes() {
    // A second press of play while the title slides away must not bring a second pair.
    if (showingModes_) return;
    // Set before the slides start and not cleared again by this class, because the title and the
    // play button are removed for good.
    showingModes_ = true;
    const float vw = getVisibleWidth();
    // Accepts null, as the title or the play button is absent when its picture was missing.
    // RemoveSelf runs only after the move has ended, so the node stays visible for the whole
    // slide.
    auto slideOut = [vw](pf::Node* node) {
        if (node)
            node->runAction(pf::Sequence::create(pf::MoveBy::create(kSlideSeconds, pf::Vec2(-vw, 0)),
                                                 pf::RemoveSelf::create()));
    };
    slideOut(getChildByTag(kTagTitle));
    slideOut(menu_->getChildByTag(kTagPlay));

    const char* lang = isChineseVersion() ? "cn" : "en";
    // Heights are measured from the middle of the screen. With buttons 312 high, classic covers 76
    // to 388 and senior -356 to -44, which leaves 120 between them, 46 of it for the shadow under
    // the classic button.
    const struct {
        const char* text;
        int tag;
        float y;
    } modes[] = {
        {"splash/text_basic_%s.png", kTagClassic, 232},
        {"splash/text_senior_%s.png", kTagSenior, -200},
    };
    for (const auto& mode : modes) {
        pf::MenuItem* button = createModeButton(to_string(mode.text, lang));
        // A mode whose picture is missing is left out, and the other one still appears.
        if (!button) continue;
        button->setTag(mode.tag);
        // Starts one screen width right of the middle and moves by -vw, so it comes to rest at x =
        // 0. Sharing kSlideSeconds with slideOut keeps old and new moving as one sheet.
        button->setPosition(vw, mode.y);
        menu_->addChild(button);
        button->runAction(pf::MoveBy::create(kSlideSeconds, pf::Vec2(-vw, 0)));
    }
}

pf::MenuItem* SplashLayer::createModeButton(const std::string& textImage) {
    // The rect marks the part of the picture that stretches to fill 582 x 312; the borders around
    // it keep their size, so the corners are not distorted.
    pf::MenuItemSprite* item =
        createScale9MenuItem("splash/mode_bg_nor.png", "splash/mode_bg_click.png", pf::Rect(30, 30, 20, 20),
                             pf::Size(582, 312), [this](pf::Ref* sender) { onMenuClick(sender); });
    if (!item) return nullptr;
    if (pf::Sprite* text = pf::Sprite::createWithSpriteFrameName(textImage)) {
        text->setPosition(getCenter(item));
        item->addChild(text, 1);
    }
    if (pf::Scale9Sprite* shadow =
            pf::Scale9Sprite::createWithSpriteFrameName("splash/mode_shadow.png", pf::Rect(50, 20, 20, 6))) {
        shadow->setContentSize(pf::Size(582, 46));
        // Centred at 582 / 2 = 291. Being 46 high with its middle at -23, the shadow reaches from
        // -46 up to 0, the lower edge of the button, and z -1 draws it behind.
        shadow->setPosition(291, -23);
        item->addChild(shadow, -1);
    }
    return item;
}
