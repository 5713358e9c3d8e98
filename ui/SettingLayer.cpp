/*
 * Shows the settings panel and carries out its items. show guards against a second panel and loads
 * the frames, then init builds the background and the menu in one container and slides it in. Each
 * item carries a tag, and onMenuClick uses it to choose the action; the sound and music items also
 * swap their own pictures there. dismissSelf ends the panel for both the close bar and the back
 * key, and its flag blocks further clicks during the way out. Input listeners exist only between
 * onEnter and onExit.
 */
#include "ui/SettingLayer.h"

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "app/Settings.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/FadeTo.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RemoveSelf.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerMouse.h"
#include "platform/core/TransitionFade.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/MenuItemSprite.h"
#include "shop/SkinManager.h"
#include "ui/AboutLayer.h"
#include "ui/MenuItems.h"
#include "ui/MenuShollowTouches.h"

// The address the contact item writes to (a build setting).
#ifndef LUMO_CONTACT_MAIL
#error "LUMO_CONTACT_MAIL (the address the contact item writes to) must be defined by the build"
#endif

namespace {

constexpr float kSlideSeconds = 0.15f;
constexpr uint8_t kDimOpacity = 102;
constexpr float kPanelWidth = 692;
constexpr float kPanelHeight = 810;
constexpr float kCloseHeight = 122;
const pf::Color4B kTextColor(0x33, 0x33, 0x33, 255);

// The name "help" with the state "nor" gives "setting_help_nor.png".
std::string frameName(const std::string& name, const char* state) {
    return "setting_" + name + "_" + state + ".png";
}

}  // namespace

void SettingLayer::show() {
    pf::Scene* scene = pf::Director::getInstance()->getRunningScene();
    if (!scene) {
        pf::log("SettingLayer: no running scene");
        return;
    }
    // The tag marks the open panel. One that is sliding out still counts until its removal, so a
    // call during those 0.15 s opens nothing.
    if (scene->getChildByTag(kTagLayer)) {
        pf::log("SettingLayer is showing");
        return;
    }
    // The frames must be in the cache before create, since init looks them up by name.
    pf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/setting.plist");
    if (SettingLayer* layer = SettingLayer::create()) scene->addChild(layer, kZOrder, kTagLayer);
}

SettingLayer* SettingLayer::create() {
    return pf::create<SettingLayer>();
}

bool SettingLayer::init() {
    if (!pf::LayerColor::initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    container_ = pf::Node::create();
    addChild(container_);
    // The panel is added before the menu so that it lies beneath the items.
    createBg();
    createMenu();

    const float vh = getVisibleHeight();
    container_->setPosition(0, vh);
    // A relative move from vh by -vh, which brings the container to rest at 0.
    container_->runAction(pf::MoveBy::create(kSlideSeconds, pf::Vec2(0, -vh)));
    // initWithColor has already set the full dim, so the fade needs this start from 0.
    setOpacity(0);
    runAction(pf::FadeTo::create(kSlideSeconds, kDimOpacity));
    return true;
}

void SettingLayer::createBg() {
    pf::Scale9Sprite* panel =
        pf::Scale9Sprite::createWithSpriteFrameName("setting_bg.png", pf::Rect(48, 43, 4, 4));
    // Without the frame the layer still opens, with the menu but no panel or title.
    if (!panel) return;
    panel->setContentSize(pf::Size(kPanelWidth, kPanelHeight));
    panel->setPosition(getCenter());
    container_->addChild(panel);
    pf::Label* title = pf::Label::createWithSystemFont(STR(kStrSetting), "", 40);
    title->setTextColor(kTextColor);
    // Puts the title's top edge 44 below the panel's top: a title 50 high is centred at 810 - 44 -
    // 25 = 741.
    title->setPosition(kPanelWidth / 2, kPanelHeight - 44 - title->getContentSize().height / 2);
    panel->addChild(title);
}

std::vector<SettingLayer::MenuInfo> SettingLayer::menuInfos() {
    // The order here is the order on the panel. The two switches choose their picture from the
    // stored setting each time the list is made.
    std::vector<MenuInfo> infos = {
        {kTagHelp, kStrHowToPlay, "help"},
        {kTagAbout, kStrAbout, "about"},
        {kTagMail, kStrContactUs, "mail"},
        {kTagSound, kStrSound, Settings::isSoundOn() ? "sound_on" : "sound_off"},
        {kTagMusic, kStrMusic, Settings::isMusicOn() ? "music_on" : "music_off"},
        {kTagRate, kStrRate, "rate"},
    };
    // Index 1 is the About entry, so this line depends on the order above. Five items remain, and
    // the second row then holds two.
    if (Rovav::getChannel() == "VIVO") infos.erase(infos.begin() + 1);
    return infos;
}

// Columns are 224 apart and rows 280 apart, with the middle column at x 0. The first row is at y
// 405 - 140 - 70 = 195 and the second at -85.
pf::Vec2 SettingLayer::itemPosition(int index, int count) {
    const int row = index / 3, column = index % 3;
    const int toEnd = count - 3 * row;  // items from the start of the row to the end of the list
    float x = 224.0f * column - 224;
    // Each item missing from the last row shifts it right by half a column. With five items,
    // indexes 3 and 4 move from -224 and 0 to -112 and 112.
    if (toEnd < 3) x += (3 - toEnd) * 112.0f;
    const float y = kPanelHeight / 2 - 140 - 70 - 280.0f * row;
    return pf::Vec2(x, y);
}

void SettingLayer::createMenu() {
    menu_ = MenuShollowTouches::create();
    container_->addChild(menu_);
    const std::vector<MenuInfo> infos = menuInfos();
    for (size_t i = 0; i < infos.size(); ++i) {
        pf::MenuItem* item = createMenuItem(infos[i]);
        // A skipped item leaves its place empty, because positions come from the index in the list
        // and not from the number of items added.
        if (!item) continue;
        item->setPosition(itemPosition(static_cast<int>(i), static_cast<int>(infos.size())));
        menu_->addChild(item);
    }
    pf::MenuItem* close =
        createScale9MenuItem("setting_close", pf::Rect(35, 1, 2, 10), pf::Size(kPanelWidth, kCloseHeight),
                             STR(kStrClose), 56, [this](pf::Ref* sender) { onMenuClick(sender); });
    if (close) {
        close->setTag(kTagClose);
        // The bar's centre is at 61 - 405 = -344, so its lower edge meets the panel's at -405.
        close->setPosition(0, kCloseHeight / 2 - kPanelHeight / 2);
        menu_->addChild(close);
    }
}

pf::MenuItem* SettingLayer::createMenuItem(const MenuInfo& info) {
    pf::Sprite* normal = pf::Sprite::createWithSpriteFrameName(frameName(info.name, "nor"));
    pf::Sprite* pressed = pf::Sprite::createWithSpriteFrameName(frameName(info.name, "click"));
    // Both pictures are required here; the null makes createMenu go on to the next item.
    if (!normal || !pressed) {
        pf::log("SettingLayer: missing pictures of %s", info.name.c_str());
        return nullptr;
    }
    pf::MenuItemSprite* item =
        pf::MenuItemSprite::create(normal, pressed, [this](pf::Ref* sender) { onMenuClick(sender); });
    item->setTag(info.tag);
    pf::Label* caption = pf::Label::createWithSystemFont(STR(info.text), "", 28);
    caption->setTextColor(kTextColor);
    // A negative height in the item's own coordinates puts the caption below the picture, centred
    // across it.
    caption->setPosition(getCenter(item).x, -36);
    item->addChild(caption);
    return item;
}

// Replaces each picture on its own, so a frame that cannot be found leaves the present one in
// place. An item of another type is left alone.
void SettingLayer::setItemImages(pf::MenuItem* item, const std::string& name) {
    auto* sprites = dynamic_cast<pf::MenuItemSprite*>(item);
    if (!sprites) return;
    pf::Sprite* normal = pf::Sprite::createWithSpriteFrameName(frameName(name, "nor"));
    pf::Sprite* pressed = pf::Sprite::createWithSpriteFrameName(frameName(name, "click"));
    if (normal) sprites->setNormalImage(normal);
    if (pressed) sprites->setSelectedImage(pressed);
}

void SettingLayer::onMenuClick(pf::Ref* sender) {
    auto* item = dynamic_cast<pf::MenuItem*>(sender);
    // Clicks are dropped once the panel is on its way out, so no action starts from a closing
    // panel.
    if (!item || dismissing_) return;
    Sounds::playEffect(Sounds::kEffectClick);
    switch (item->getTag()) {
        case kTagClose:
            dismissSelf();
            break;
        case kTagHelp:
            // Played in addition to the click effect above, which every item triggers.
            Sounds::playEffect(Sounds::kEffectStart);
            switch2Scene(Game::createScene(0, false), 0.8f);
            break;
        case kTagAbout:
            if (pf::Scene* about = AboutLayer::createScene()) {
                // The fade colour is read at the click, so it follows the skin in use at that
                // time.
                const pf::Color3B fade = SkinManager::getInstance()->getSkin().fadeColor;
                pf::Director::getInstance()->pushScene(pf::TransitionFade::create(1.0f, about, fade));
            }
            break;
        case kTagSound: {
            // Holds the value from before the switch, so the new picture is the opposite one: if
            // sound was on, the item now shows "sound_off".
            const bool on = Settings::isSoundOn();
            Settings::setSoundOn(!on);
            setItemImages(item, on ? "sound_off" : "sound_on");
            break;
        }
        case kTagMusic: {
            const bool on = Settings::isMusicOn();
            // The setting is written before playback starts or stops, so code that reads it from
            // then on finds the new value.
            Settings::setMusicOn(!on);
            if (on)
                Sounds::stopBackgroundMusic();
            else
                Sounds::playBackgroundMusic();
            setItemImages(item, on ? "music_off" : "music_on");
            break;
        }
        case kTagRate:
            Rovav::rateApp();
            break;
        case kTagMail:
            Rovav::sendMail(LUMO_CONTACT_MAIL, STR(kStrLumo));
            break;
        default:
            break;
    }
}

void SettingLayer::onEnter() {
    pf::LayerColor::onEnter();
    pf::EventDispatcher* dispatcher = pf::Director::getInstance()->getEventDispatcher();
    auto* keys = pf::EventListenerKeyboard::create();
    // Every key press is stopped here, not just the back key.
    keys->onKeyPressed = [](pf::KeyCode, pf::Event* event) { event->stopPropagation(); };
    keys->onKeyReleased = [this](pf::KeyCode key, pf::Event* event) {
        // Releases are stopped for all keys as well, but only the back key closes the panel.
        // Acting on the release means the panel is still there to catch the whole keystroke.
        event->stopPropagation();
        if (key == pf::KeyCode::BACK) dismissSelf();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    auto* mouse = pf::EventListenerMouse::create();
    mouse->onMouseScroll = [](float, float, const pf::Vec2&, pf::Event* event) { event->stopPropagation(); };
    dispatcher->addEventListenerWithSceneGraphPriority(mouse, this);
}

void SettingLayer::onExit() {
    // Removes the key and mouse listeners together, as both were registered with this layer as
    // their target.
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    pf::LayerColor::onExit();
}

void SettingLayer::dismissSelf() {
    // Without this test a second back key release would start another slide and another removal.
    if (dismissing_) return;
    dismissing_ = true;
    container_->runAction(pf::MoveBy::create(kSlideSeconds, pf::Vec2(0, getVisibleHeight())));
    // The layer removes itself only after the fade, which takes as long as the slide; from then on
    // show can open a new panel.
    runAction(pf::Sequence::create(pf::FadeOut::create(kSlideSeconds), pf::RemoveSelf::create()));
}
