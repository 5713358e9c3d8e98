/*
 * Builds and runs a modal window that asks whether to quit. init assembles the panel and the
 * buttons inside one container and starts the way-in animation; the buttons all report to
 * onMenuClick, which tells them apart by tag. The close button, NO, QUIT and the back key end in
 * dismiss, which sets a flag so that later clicks are ignored and the way out runs once. The key
 * listener lives from onEnter to onExit.
 */
#include "ui/QuitDialog.h"

#include "app/Rovav.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/Scene.h"
#include "platform/ui/MenuItemSprite.h"
#include "ui/MenuItems.h"
#include "ui/MenuShollowTouches.h"
#include "ui/Strings.h"

namespace {
constexpr float kAnimationTime = 0.15f;
constexpr uint8_t kDimOpacity = 102;
constexpr int kZOrder = 14;
const pf::Size kPanelSize(624, 706);
const pf::Size kButtonSize(486, 114);
const pf::Rect kButtonInsets(25, 25, 6, 6);
}  // namespace

QuitDialog* QuitDialog::create() {
    return pf::create<QuitDialog>();
}

void QuitDialog::show() {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) return;
    if (QuitDialog* dialog = create()) scene->addChild(dialog, kZOrder);
}

bool QuitDialog::init() {
    if (!initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    // Loaded before the sprites below are looked up by frame name.
    pf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/setting.plist");

    // The panel and menu get a node of their own, so they can slide while the dim layer stays in
    // place and only fades.
    container_ = pf::Node::create();
    addChild(container_);

    pf::Scale9Sprite* panel =
        pf::Scale9Sprite::createWithSpriteFrameName("setting_bg.png", pf::Rect(48, 43, 4, 4));
    if (!panel) return false;
    panel->setContentSize(kPanelSize);
    panel->setPosition(getCenter());
    container_->addChild(panel);
    if (pf::Label* title = pf::Label::createWithSystemFont(STR(kStrQuitGameAsk), "", 32)) {
        title->setTextColor(pf::Color4B(0x33, 0x33, 0x33, 255));
        // Keeps the title's top edge 70 below the panel's top whatever its height: a title 40 high
        // is centred at 706 - 70 - 20 = 616.
        title->setPosition(kPanelSize.width / 2, kPanelSize.height - 70 - title->getContentSize().height / 2);
        panel->addChild(title);
    }

    MenuShollowTouches* menu = MenuShollowTouches::create();
    if (!menu) return false;
    container_->addChild(menu);
    auto click = [this](pf::Ref* sender) { onMenuClick(sender); };
    // Heights are offsets from the menu's origin. The step is 174, which leaves a gap of 60
    // between buttons 114 high.
    const struct {
        int tag;
        const char* base;
        kString text;
        float y;
    } buttons[] = {
        {kTagRate, "btn_green", kStrGiveUs5Stars, 129},
        {kTagNo, "btn_green", kStrQuitGameNo, -45},
        {kTagQuit, "btn_gray", kStrQuitGame, -219},
    };
    for (const auto& b : buttons) {
        pf::MenuItemSprite* item =
            createScale9MenuItem(b.base, kButtonInsets, kButtonSize, STR(b.text), 32, click);
        if (!item) return false;
        item->setTag(b.tag);
        item->setPosition(0, b.y);
        menu->addChild(item);
    }
    pf::Sprite* closeNormal = pf::Sprite::createWithSpriteFrameName("btn/close_nor.png");
    pf::Sprite* closePressed = pf::Sprite::createWithSpriteFrameName("btn/close_click.png");
    // Only the normal picture is tested here; without it there is no close button and init fails.
    pf::MenuItemSprite* close =
        closeNormal ? pf::MenuItemSprite::create(closeNormal, closePressed, click) : nullptr;
    if (!close) return false;
    // Shares the tag of the NO button and so takes the same path in onMenuClick.
    close->setTag(kTagNo);
    close->setPosition(kPanelSize.width / 2 - 4, kPanelSize.height / 2 - 4);
    menu->addChild(close);

    const float vh = getVisibleHeight();
    // Starts one visible height up; the relative move by -vh then ends exactly at 0.
    container_->setPosition(0, vh);
    container_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, -vh)));
    // The layer was created at its final opacity, so it is set to 0 first to give the fade
    // something to cover.
    setOpacity(0);
    runAction(pf::FadeTo::create(kAnimationTime, kDimOpacity));
    return true;
}

void QuitDialog::onMenuClick(pf::Ref* sender) {
    auto* node = dynamic_cast<pf::Node*>(sender);
    if (!node || dismissing_) return;
    // Holds a reference until the handler returns, since dismiss still uses the dialog after the
    // call to Rovav::exit.
    pf::RefPtr<QuitDialog> keep(this);
    Sounds::playEffect(Sounds::kEffectClick);
    switch (node->getTag()) {
        case kTagRate:
            Rovav::rateApp();
            break;
        case kTagNo:
            dismiss();
            break;
        case kTagQuit:
            Rovav::exit();
            dismiss();
            break;
        default:
            break;
    }
}

void QuitDialog::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    // Ends a drop-in that is still running, or the two moves would work against each other. Closed
    // halfway with a height of 1000, the container goes from 500 to 1500, which is still off the
    // screen.
    container_->stopAllActions();
    container_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, getVisibleHeight())));
    stopAllActions();
    // Removal waits for the fade, which lasts as long as the panel's move, so both are finished by
    // then.
    runAction(pf::Sequence::create(pf::FadeOut::create(kAnimationTime), pf::RemoveSelf::create()));
}

void QuitDialog::onEnter() {
    pf::LayerColor::onEnter();
    auto* keys = pf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pf::KeyCode k, pf::Event* e) { onKeyReleased(k, e); };
    pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void QuitDialog::onExit() {
    // The listener's callback holds a plain pointer to the dialog, so it must not outlast the
    // dialog's time on screen.
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    pf::LayerColor::onExit();
}

void QuitDialog::onKeyReleased(pf::KeyCode key, pf::Event* event) {
    if (key != pf::KeyCode::BACK) return;
    // Stopped even when the dialog is already leaving, in which case dismiss does nothing.
    event->stopPropagation();
    dismiss();
}
