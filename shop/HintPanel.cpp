#include "shop/HintPanel.h"

#include "ads/AdManager.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "shop/IapManager.h"
#include "ui/Strings.h"

namespace {

constexpr float kAnimationTime = 0.2f;
constexpr uint8_t kDimOpacity = 51;
constexpr float kSlide = 50;             // the sheet starts this far below its height
constexpr float kCloseAfterSeconds = 1;  // taps above the sheet close it after this long
constexpr float kMargin = 40;            // the buttons' and the coin's distance from the sides
constexpr float kButtonGap = 50;
constexpr float kButtonHeight = 128;
constexpr float kBalanceLeft = 122;  // the balance label's left edge
const pf::Rect kButtonInsets(25, 25, 6, 6);

pf::Scale9Sprite* stretched(const char* frame, const pf::Size& size) {
    pf::Scale9Sprite* sprite = pf::Scale9Sprite::createWithSpriteFrameName(frame, kButtonInsets);
    if (sprite) sprite->setContentSize(size);
    return sprite;
}

// A green button of size with its grey disabled look and the picture at its centre.
pf::MenuItemSprite* makeButton(int tag, const pf::Size& size, const char* picture,
                               const pf::MenuItem::Callback& click) {
    pf::Scale9Sprite* normal = stretched("btn_green_nor.png", size);
    pf::Scale9Sprite* pressed = stretched("btn_green_click.png", size);
    pf::Scale9Sprite* disabled = stretched("btn_gray_nor.png", size);
    if (!normal || !pressed || !disabled) {
        pf::log("HintPanel: missing btn_green or btn_gray frames");
        return nullptr;
    }
    pf::MenuItemSprite* item = pf::MenuItemSprite::create(normal, pressed, disabled, click);
    item->setTag(tag);
    if (pf::Sprite* icon = pf::Sprite::createWithSpriteFrameName(picture)) {
        icon->setPosition(size.width / 2, size.height / 2);
        item->addChild(icon, 1, "icon");
    } else {
        pf::log("HintPanel: no picture %s", picture);
    }
    return item;
}

}  // namespace

HintPanel* HintPanel::create(int level) {
    return pf::create<HintPanel>(level);
}

HintPanel* HintPanel::show(int level) {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) return nullptr;
    HintPanel* panel = create(level);
    if (panel) scene->addChild(panel, kZOrder);
    return panel;
}

HintPanel::~HintPanel() {
    IapManager::getInstance()->removeListener(this);
}

bool HintPanel::init(int level) {
    if (!initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    level_ = level;
    const float W = getVisibleWidth();

    setOpacity(0);
    runAction(pf::FadeTo::create(kAnimationTime, kDimOpacity));
    sheet_ = pf::LayerColor::create(pf::Color4B::WHITE, W, kHeight);
    sheet_->setPosition(0, -kSlide - kHeight);
    sheet_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, kHeight + kSlide)));
    addChild(sheet_);

    if (pf::Sprite* coin = pf::Sprite::createWithSpriteFrameName("coins_big.png")) {
        coin->setPosition(kMargin + getWidth(coin) / 2, kHeight - 50 - getHeight(coin) / 2);
        sheet_->addChild(coin);
    }
    balance_ = pf::Label::createWithSystemFont("", "", 32);
    balance_->setTextColor(pf::Color4B::BLACK);
    sheet_->addChild(balance_);

    const bool withVideo = AdManager::getInstance()->isRewardAdEnabled();
    const float t = withVideo ? (W - 2 * kMargin - kButtonGap) / 2 : W - 2 * kMargin;
    const pf::Size size(t, kButtonHeight);
    const float y = kHeight - 204;
    const auto click = [this](pf::Ref* sender) { onMenuItemClick(sender); };

    pf::Menu* menu = pf::Menu::create();
    menu->setPosition(0, 0);  // items in sheet coordinates
    sheet_->addChild(menu);
    pf::MenuItemSprite* hint = makeButton(kTagHint, size, "btn/use_hint.png", click);
    if (!hint) return false;
    if (pf::Node* icon = hint->getChildByName("icon")) {
        pf::Label* price = pf::Label::createWithSystemFont(to_string(kPrice), "", 33);
        price->setPosition(getRight(icon) + 24 + getWidth(price) / 2, 54);
        hint->addChild(price, 1);
    }
    hint->setPosition(withVideo ? kMargin + t / 2 : W / 2, y);
    menu->addChild(hint);
    hintButton_ = hint;
    if (withVideo) {
        pf::MenuItemSprite* video = makeButton(kTagVideo, size, "btn/watch_ad.png", click);
        if (!video) return false;
        video->setPosition(W - kMargin - t / 2, y);
        menu->addChild(video);
        videoButton_ = video;
    }
    refresh();
    scheduleUpdate();
    return true;
}

void HintPanel::refresh() {
    onCoinsChanged(IapManager::getInstance()->getCoins());
}

void HintPanel::onCoinsChanged(int coins) {
    if (balance_) {
        balance_->setString(to_string(kStrYouHaveCoins, coins));
        balance_->setPosition(kBalanceLeft + getWidth(balance_) / 2, kHeight - 83);
    }
    if (hintButton_) hintButton_->setEnabled(coins >= kPrice);
    if (videoButton_) videoButton_->setEnabled(AdManager::getInstance()->isRewardAdAvailable());
}

void HintPanel::update(float dt) {
    shownTime_ += dt;
}

void HintPanel::onMenuItemClick(pf::Ref* sender) {
    auto* node = dynamic_cast<pf::Node*>(sender);
    if (!node || dismissing_) return;
    pf::RefPtr<HintPanel> keep(this);
    Sounds::playEffect(Sounds::kEffectClick);
    switch (node->getTag()) {
        case kTagHint:
            if (Game::current && Game::current->useHint()) dismissSelf();
            break;
        case kTagVideo: {
            // The coins arrive through the balance; the host's readiness is read again after
            // the video, since one watched may leave none ready.
            pf::RefPtr<HintPanel> panel(this);
            AdManager::getInstance()->showRewardVideo(kAdUnitReward, [panel] { panel->refresh(); });
        } break;
        default:
            break;
    }
}

void HintPanel::dismissSelf() {
    if (dismissing_) return;
    dismissing_ = true;
    sheet_->stopAllActions();
    sheet_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, -(kHeight + kSlide))));
    stopAllActions();
    runAction(pf::Sequence::create(pf::FadeOut::create(kAnimationTime), pf::RemoveSelf::create()));
}

void HintPanel::onEnter() {
    pf::LayerColor::onEnter();
    IapManager::getInstance()->addListener(this);
    refresh();
    pf::EventDispatcher* dispatcher = pf::Director::getInstance()->getEventDispatcher();
    auto* touches = pf::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](pf::Touch* t, pf::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchEnded = [this](pf::Touch* t, pf::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = pf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pf::KeyCode k, pf::Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void HintPanel::onExit() {
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    IapManager::getInstance()->removeListener(this);
    pf::LayerColor::onExit();
}

bool HintPanel::onTouchBegan(pf::Touch*, pf::Event*) {
    return true;  // modal: nothing beneath is touched
}

void HintPanel::onTouchEnded(pf::Touch* touch, pf::Event*) {
    if (touch->getLocation().y > kHeight && shownTime_ > kCloseAfterSeconds) dismissSelf();
}

void HintPanel::onKeyReleased(pf::KeyCode key, pf::Event* event) {
    if (key != pf::KeyCode::BACK) return;
    event->stopPropagation();
    dismissSelf();
}
