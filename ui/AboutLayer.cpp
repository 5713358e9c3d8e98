/*
 * Builds the about screen from the top down: a header with the logo, a title bar, then either one
 * web link or a row per game with a download button. The buttons and the link hang in one shared
 * menu and report to onMenuClick, which tells them apart by tag. The back button and the back key
 * both end in goBack, which leaves the screen once. The key listener lives only between onEnter
 * and onExit.
 */
#include "ui/AboutLayer.h"

#include "app/Rovav.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemLabel.h"
#include "platform/ui/MenuItemSprite.h"
#include "ui/MenuItemColor.h"
#include "ui/Strings.h"

// The maker's web page (a build setting).
#ifndef LUMO_WEB_URL
#error "LUMO_WEB_URL (the maker's web page) must be defined by the build"
#endif

namespace {

constexpr float kHeaderHeight = 300;
constexpr float kBarHeight = 40;
constexpr float kRowHeight = 128;
const pf::Color4B kGreyText(0x93, 0x93, 0x93, 255);

pf::Label* addLabel(pf::Node* parent, const std::string& text, float size, const pf::Color4B& color) {
    pf::Label* label = pf::Label::createWithSystemFont(text, "", size);
    label->setTextColor(color);
    parent->addChild(label);
    return label;
}

}  // namespace

pf::Scene* AboutLayer::createScene() {
    return pf::Scene::createHolding(AboutLayer::create());
}

AboutLayer* AboutLayer::create() {
    return pf::create<AboutLayer>();
}

bool AboutLayer::init() {
    if (!pf::LayerColor::initWithColor(pf::Color4B::WHITE)) return false;
    // Loaded first, because the pictures below are looked up by frame name.
    pf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/about.plist");
    const float vw = getVisibleWidth(), vh = getVisibleHeight();

    pf::LayerColor* header = pf::LayerColor::create(argb(0xFF1C59AC), vw, kHeaderHeight);
    header->setPosition(0, vh - kHeaderHeight);
    addChild(header);
    if (pf::Sprite* logo = pf::Sprite::createWithSpriteFrameName("about/logo.png")) {
        // Relative to the header, not the screen, since the logo is its child.
        logo->setPosition(vw / 2, kHeaderHeight / 2);
        header->addChild(logo);
    }

    pf::LayerColor* bar = pf::LayerColor::create(argb(0xFF0C3D80), vw, kBarHeight);
    bar->setPosition(0, vh - kHeaderHeight - kBarHeight);
    addChild(bar);
    pf::Label* ourGames = addLabel(bar, STR(kStrOurGames), 24, pf::Color4B::WHITE);
    ourGames->setAnchorPoint(pf::Vec2(0, 0));
    ourGames->setPosition(18, 4);

    // Must come before the link and the game rows, which add their items to menu_.
    createMenu();

    if (Rovav::getChannel() == "Q360") {
        createWebSiteLink();
    } else {
        for (int i = 0; i < kNumOfGames; ++i) createGameItem(i);
    }

    if (isChineseVersion()) {
        const char* line = Rovav::isTraditionalChinese() ? "關注微信公眾號「Kov遊戲」，加入QQ交流群 31415926"
                                                         : "关注微信公众号“Kov游戏”，加入QQ交流群 31415926";
        pf::Label* contact = addLabel(this, line, 24, kGreyText);
        contact->setPosition(getCenter().x, 46);
    }
    return true;
}

void AboutLayer::createMenu() {
    const float vw = getVisibleWidth(), vh = getVisibleHeight();
    // Set and attached before the pictures are checked, so if they are missing only the back
    // button is lost and the other items still have a menu.
    menu_ = pf::Menu::create();
    addChild(menu_, 1);
    pf::Sprite* normal = pf::Sprite::createWithSpriteFrameName("about/back_nor.png");
    pf::Sprite* pressed = pf::Sprite::createWithSpriteFrameName("about/back_click.png");
    if (!normal || !pressed) {
        pf::log("AboutLayer: missing the back button's pictures");
        return;
    }
    pf::MenuItemSprite* back =
        pf::MenuItemSprite::create(normal, pressed, [this](pf::Ref* sender) { onMenuClick(sender); });
    back->setTag(kTagBack);
    // Menu items are placed from the middle of the screen, so this point lies 43 in from the left
    // edge and 43 down from the top.
    back->setPosition(43 - vw / 2, vh / 2 - 43);
    menu_->addChild(back);
}

void AboutLayer::createWebSiteLink() {
    const pf::Vec2 centre = getCenter();
    pf::Label* text = addLabel(this, "请访问我们的官方网站获取更多Kov的游戏", 32, kGreyText);
    text->setPosition(centre.x, centre.y + 100);

    pf::Label* link = pf::Label::createWithSystemFont("请访官方网站", "", 48);
    link->setTextColor(pf::Color4B(0x1C, 0x59, 0xAC, 255));
    pf::MenuItemLabel* item =
        pf::MenuItemLabel::create(link, [this](pf::Ref* sender) { onMenuClick(sender); });
    item->setTag(kTagWebSite);
    // Starts from the text's centre, 100 above the middle, and leaves a gap of 30 between the two.
    // With a text 40 high and a link 60 high, y = 100 - 20 - 30 - 30 = 20.
    item->setPosition(0, 100 - getHeight(text) / 2 - 30 - getHeight(item) / 2);
    menu_->addChild(item);
}

// The index selects picture, title and tag alike, so the title ids must follow each other from
// kStrGameTitle1 in the order of the numbered pictures.
void AboutLayer::createGameItem(int index) {
    const float vw = getVisibleWidth(), vh = getVisibleHeight();
    // Rows are stacked below the bar. On a screen 1280 high, row 2 has its top at 1280 - 300 - 40
    // - 256 = 684, its middle at 620 and its divider at 556.
    const float top = vh - kHeaderHeight - kBarHeight - kRowHeight * index;
    const float middle = top - kRowHeight / 2;

    if (pf::Sprite* icon = pf::Sprite::createWithSpriteFrameName(to_string("about/game_%d.png", index + 1))) {
        icon->setPosition(70, middle);
        addChild(icon);
    }
    pf::Label* title = addLabel(this, STR(static_cast<kString>(kStrGameTitle1 + index)), 40,
                                pf::Color4B(0x35, 0x55, 0x58, 255));
    title->setAnchorPoint(pf::Vec2(0, 0.5f));
    title->setPosition(148, middle);

    pf::LayerColor* divider = pf::LayerColor::create(argb(0xFFDADADA), vw, 2);
    divider->setPosition(0, top - kRowHeight);
    addChild(divider);

    pf::MenuItem* download = createMenuItem();
    download->setTag(kTagDownload + index);
    // Converts the row's middle from the layer's coordinates, counted from the bottom, to the
    // menu's.
    download->setPosition(vw / 2 - 110, middle - vh / 2);
    menu_->addChild(download);
}

// Leaves the tag and position to the caller; without a tag in the download range, onMenuClick
// would open no game link.
pf::MenuItem* AboutLayer::createMenuItem() {
    MenuItemColor* item = MenuItemColor::create(argb(0xFF439E61), 188, 96);
    item->setSelectColor(argb(0xFF1A6B34));
    item->setText(STR(kStrDownload), "", 24);
    item->setCallback([this](pf::Ref* sender) { onMenuClick(sender); });
    return item;
}

void AboutLayer::goBack() {
    // A second press before the screen is gone would otherwise pop the scene beneath it as well.
    if (leaving_) return;
    leaving_ = true;
    pf::Director::getInstance()->popScene();
}

void AboutLayer::onEnter() {
    pf::LayerColor::onEnter();
    auto* keys = pf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pf::KeyCode key, pf::Event* event) {
        // Other keys are left to travel on to further listeners; only the back key is consumed.
        if (key != pf::KeyCode::BACK) return;
        event->stopPropagation();
        goBack();
    };
    pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void AboutLayer::onExit() {
    // Pairs with onEnter, which adds a new listener each time; without this, entering again would
    // leave two.
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    pf::LayerColor::onExit();
}

void AboutLayer::onMenuClick(pf::Ref* sender) {
    auto* item = dynamic_cast<pf::MenuItem*>(sender);
    if (!item) return;
    Sounds::playEffect(Sounds::kEffectClick);
    const int tag = item->getTag();
    if (tag == kTagBack) {
        goBack();
    } else if (tag == kTagWebSite) {
        Rovav::openLink(LUMO_WEB_URL);
    } else if (tag >= kTagDownload && tag < kTagDownload + kNumOfGames) {
        // The tag's offset picks the link: kTagDownload + 2 opens kStrGameLink1 + 2, so the link
        // ids must run in the same order as the titles.
        Rovav::openLink(STR(static_cast<kString>(kStrGameLink1 + tag - kTagDownload)));
    }
}
