/*
 * Builds a panel dialog in code and animates it in and out. A subclass calls initDialog first,
 * because that creates menu_, then puts its own button there; its show hands the finished dialog
 * to addToRunningScene. The dim is this layer's own opacity while the panel moves with container_,
 * so entrance and exit each run two actions on two nodes.
 */
#include "net/AccountDialog.h"

#include "app/Utils.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/FadeTo.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RemoveSelf.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/ui/MenuItemSprite.h"
#include "ui/MenuShollowTouches.h"

namespace {
constexpr uint8_t kDimOpacity = 0x66;
const pf::Color4B kTextColor(0x40, 0x7A, 0x6E, 255);
const pf::Color4B kRuleColor(0x41, 0x80, 0x75, 0x33);
constexpr float kReferenceHeight = 506;
}  // namespace

// Works out to (0, 253 - 364) = (0, -111), that is 111 points below the menu's origin.
const pf::Vec2 AccountDialog::kButtonPosition(0, kReferenceHeight / 2 - 312 - 52);

bool AccountDialog::addToRunningScene(AccountDialog* dialog) {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    // A dialog whose creation failed arrives here as null and is reported like a missing scene.
    if (!scene || !dialog) return false;
    scene->addChild(dialog, kZOrder);
    return true;
}

bool AccountDialog::initDialog(const std::string& title, const std::string& message, float messageSize) {
    if (!initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    container_ = pf::Node::create();
    addChild(container_);

    background_ = pf::Sprite::create("res/account_bg.png");
    if (!background_) {
        pf::log("AccountDialog: no res/account_bg.png");
        return false;
    }
    const pf::Size bg = background_->getContentSize();
    background_->setPosition(getCenter());
    container_->addChild(background_);

    if (pf::Label* label = pf::Label::createWithSystemFont(title, "", 40)) {
        label->setTextColor(kTextColor);
        label->setPosition(bg.width / 2, bg.height - 40 - label->getContentSize().height / 2);
        background_->addChild(label);
    }
    if (pf::LayerColor* rule = pf::LayerColor::create(kRuleColor, bg.width - 64, 2)) {
        rule->setPosition(32, bg.height - 115);
        background_->addChild(rule);
    }
    // Height 0 lets the text wrap to as many lines as it needs; the resulting height then places
    // the label so that its top stays 164 below the panel's top.
    if (pf::Label* label = pf::Label::createWithSystemFont(
            message, "", messageSize, pf::Size(bg.width - 80, 0), pf::TextHAlignment::CENTER)) {
        label->setTextColor(kTextColor);
        label->setPosition(bg.width / 2, bg.height - 164 - label->getContentSize().height / 2);
        background_->addChild(label);
    }

    menu_ = MenuShollowTouches::create();
    if (!menu_) return false;
    container_->addChild(menu_, 1);
    pf::Sprite* closeNormal = pf::Sprite::createWithSpriteFrameName("btn/close_nor.png");
    pf::Sprite* closePressed = pf::Sprite::createWithSpriteFrameName("btn/close_click.png");
    pf::MenuItemSprite* close =
        closeNormal
            ? pf::MenuItemSprite::create(closeNormal, closePressed, [this](pf::Ref* s) { onMenuClick(s); })
            : nullptr;
    if (!close) {
        pf::log("AccountDialog: no close button");
        return false;
    }
    close->setTag(kTagClose);
    // Menu coordinates start at the panel's middle, so half the panel's size reaches its corner; 4
    // points pull the button inwards.
    close->setPosition(bg.width / 2 - 4, bg.height / 2 - 4);
    menu_->addChild(close);

    const float vh = getVisibleHeight();
    // The start offset and the move cancel out: with a visible height of 1136 the container goes
    // from y 1136 to 0.
    container_->setPosition(0, vh);
    container_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, -vh)));
    // The layer was created at its final dim, so it must be cleared before it can fade in.
    setOpacity(0);
    runAction(pf::FadeTo::create(kAnimationTime, kDimOpacity));
    return true;
}

void AccountDialog::dismiss(const std::function<void()>& done) {
    // A repeated call is ignored entirely, and the callback passed with it does not run.
    if (dismissing_) return;
    dismissing_ = true;
    container_->stopAllActions();
    container_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, getVisibleHeight())));
    stopAllActions();
    // The callback is captured by value because it runs after the fade, when the caller's argument
    // may be gone. It runs before RemoveSelf, so the dialog is still in the scene at that moment.
    runAction(pf::Sequence::create(pf::FadeOut::create(kAnimationTime), pf::CallFunc::create([done] {
                                       if (done) done();
                                   }),
                                   pf::RemoveSelf::create()));
}
