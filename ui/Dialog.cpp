/*
 * Runs a dimmed layer with a sliding panel through its life: init builds it, showDelayed adds it
 * to a scene and starts the entrance, and dismiss plays the way out and removes it. Entering the
 * stage registers the touch and key listeners, which lead to dismiss when the dialog is
 * dismissible. The layer's fade and the panel's move are separate actions on two nodes, so both
 * have to be started and stopped together.
 */
#include "ui/Dialog.h"

#include "app/Utils.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/scene/Scene.h"
#include "ui/KeyFocus.h"

namespace {
constexpr float kAnimationTime = 0.2f;
const pf::Rect kPanelInsets(10, 10, 7, 7);
}  // namespace

Dialog* Dialog::create(const pf::Size& panelSize) {
    return pf::create<Dialog>(panelSize);
}

bool Dialog::init(const pf::Size& size) {
    if (!initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    // Virtual, so a subclass can build other content. One that makes no panel leaves panel_ null,
    // which the methods below allow for.
    return createContent(size);
}

bool Dialog::createContent(const pf::Size& size) {
    panel_ = pf::Scale9Sprite::createWithSpriteFrameName("dialog_bg.png", kPanelInsets);
    if (!panel_) return false;
    panel_->setContentSize(size);
    panel_->setPosition(getCenter());
    addChild(panel_);
    return true;
}

void Dialog::showDelayed(float delay) {
    // A dialog that already has a parent is left as it is, so a second call neither adds it twice
    // nor restarts the entrance.
    if (getParent()) return;
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) {
        pf::log("Dialog: no running scene");
        return;
    }
    scene->addChild(this, kZOrder);
    runEnterAnimation(delay);
}

pf::Vec2 Dialog::hiddenPanelPosition() const {
    // One screen height below the centre: on a screen 960 high the panel waits at y = -480, out of
    // sight for any panel up to 960 tall.
    return pf::Vec2(getCenter().x, getCenter().y - getVisibleHeight());
}

void Dialog::runEnterAnimation(float delay) {
    // Cleared at once, since the dim would otherwise show at full strength during the delay.
    setOpacity(0);
    pf::FiniteTimeAction* fade = pf::FadeTo::create(kAnimationTime, kDimOpacity);
    // The same delay precedes the fade here and the move below, so they start together. The cast
    // gives both branches of the conditional one type.
    runAction(delay > 0 ? pf::Sequence::create(pf::DelayTime::create(delay), fade)
                        : static_cast<pf::Action*>(fade));
    if (!panel_) return;
    panel_->setPosition(hiddenPanelPosition());
    pf::FiniteTimeAction* move = pf::MoveTo::create(kAnimationTime, getCenter());
    panel_->runAction(delay > 0 ? pf::Sequence::create(pf::DelayTime::create(delay), move)
                                : static_cast<pf::Action*>(move));
}

void Dialog::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    if (panel_) {
        // An entrance still running, or waiting out its delay, would otherwise go on moving the
        // panel back to the centre.
        panel_->stopAllActions();
        panel_->runAction(pf::MoveTo::create(kAnimationTime, hiddenPanelPosition()));
    }
    stopAllActions();
    // The fade lasts as long as the panel's slide, so the removal comes when both are done.
    runAction(pf::Sequence::create(pf::FadeOut::create(kAnimationTime), pf::RemoveSelf::create()));
}

void Dialog::onEnter() {
    // Before the children enter, so that a menu on the panel finds the dialog's focus.
    KeyFocus::attach(this, true);
    pf::LayerColor::onEnter();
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

void Dialog::onExit() {
    // Drops both listeners at once; onEnter makes new ones, so entering again does not double
    // them.
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    pf::LayerColor::onExit();
}

bool Dialog::onTouchBegan(pf::Touch* touch, pf::Event*) {
    touchStart_ = touch->getLocation();
    // Claiming the touch even when not dismissible keeps it from what lies beneath, and
    // onTouchEnded is called only for a claimed touch.
    return true;
}

void Dialog::onTouchEnded(pf::Touch* touch, pf::Event*) {
    if (!dismissible_ || !panel_) return;
    // The box is in the dialog's coordinates, hence the conversion of both points. A drag that
    // begins or ends on the panel leaves the dialog open.
    const pf::Rect box = panel_->getBoundingBox();
    if (box.containsPoint(convertToNodeSpace(touchStart_))) return;
    if (box.containsPoint(convertToNodeSpace(touch->getLocation()))) return;
    dismiss();
}

void Dialog::onKeyReleased(pf::KeyCode key, pf::Event* event) {
    if (key != pf::KeyCode::BACK || !dismissible_) return;
    event->stopPropagation();
    dismiss();
}
