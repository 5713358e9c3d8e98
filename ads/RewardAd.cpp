/*
 * Keeps one layer in the play scene and drives the box on it. The layer is not cached: show,
 * isShowing and dismissIfShowing look it up by its tag, so they follow the scene of Game::current.
 * show creates the layer when there is none and starts a drift, while dismissSelf fades the box
 * and takes the layer away. Touches reach the box through the listener that onEnter installs and
 * onExit removes.
 */
#include "ads/RewardAd.h"

#include "ads/AdBox.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/Sequence.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "shop/SkinManager.h"

namespace {

const int kBoxZOrder = 10;

// The scene of the current play scene, or null.
pf::Node* playScene() {
    return Game::current ? Game::current->getParent() : nullptr;
}

}  // namespace

RewardAd* RewardAd::current() {
    pf::Node* scene = playScene();
    return scene ? scene->getChildByTag<RewardAd*>(kTag) : nullptr;
}

// When isIPhoneX holds, skin 2 gives 172 + 120 = 292 and skin 8 gives 132 + 120 + 20 = 272.
float RewardAd::getOffsetY() {
    const int skin = SkinManager::getInstance()->getSkinIndex();
    float y = skin == 2 ? 172 : 132;
    if (isIPhoneX()) {
        y += 120;
        if (skin == 8 || skin == 1) y += 20;
    }
    return y;
}

void RewardAd::show() {
    pf::Node* scene = playScene();
    // The isShowing test keeps a drifting box from being thrown back to the start.
    if (!scene || isShowing()) return;
    RewardAd* layer = current();
    if (!layer) {
        layer = create();
        if (!layer) return;
        const int skin = SkinManager::getInstance()->getSkinIndex();
        layer->setTag(kTag);
        scene->addChild(layer, skin >= 2 && skin <= 8 ? 9 : 11);
    }
    layer->onShow();
}

bool RewardAd::isShowing() {
    RewardAd* layer = current();
    return layer && layer->isBoxVisible();
}

void RewardAd::dismissIfShowing() {
    if (RewardAd* layer = current()) layer->dismissSelf();
}

RewardAd* RewardAd::create() {
    return pf::create<RewardAd>();
}

bool RewardAd::init() {
    if (!pf::Layer::init()) return false;
    box_ = AdBox::create();
    if (!box_) return false;
    box_->setPosition(getVisibleWidth() / 2, getOffsetY() + box_->getContentSize().height / 2);
    addChild(box_, kBoxZOrder);
    return true;
}

// The drift ends on this limit, so a finished one does not count: with 750 visible and a box 200
// wide it runs from -100 by 950 to 850, which is 750 + 100.
bool RewardAd::isBoxVisible() const {
    return box_->isVisible() && box_->getPositionX() < getVisibleWidth() + box_->getContentSize().width / 2;
}

void RewardAd::onShow() {
    box_->reset();
    const pf::Size size = box_->getContentSize();
    // Only the drift is replaced: the bobbing keeps running on the box.
    box_->stopActionByTag(kTag);
    box_->setPosition(-size.width / 2, getOffsetY() + size.height / 2);
    pf::Action* drift = pf::MoveBy::create(kDriftSeconds, pf::Vec2(getVisibleWidth() + size.width, 0));
    // The tag lets the next onShow find and stop this action alone.
    drift->setTag(kTag);
    box_->runAction(drift);
}

void RewardAd::dismissSelf() {
    // A second call would start another fade and removal.
    if (dismissing_) return;
    dismissing_ = true;
    box_->runAction(pf::Sequence::create(pf::FadeOut::create(kFadeSeconds),
                                         pf::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}

void RewardAd::onEnter() {
    pf::Layer::onEnter();
    auto* touches = pf::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](pf::Touch* touch, pf::Event*) {
        // Returning false leaves the touch to whatever lies below; a box already fading takes
        // none.
        if (dismissing_ || !box_->contains(touch->getLocation())) return false;
        box_->onTouchDown(touch->getLocation());
        return true;
    };
    touches->onTouchEnded = [this](pf::Touch* touch, pf::Event*) { box_->onTouchUp(touch->getLocation()); };
    // A cancelled touch only restores the normal frames: a point far off the box never opens it.
    touches->onTouchCancelled = [this](pf::Touch*, pf::Event*) { box_->onTouchUp(pf::Vec2(-1e6f, -1e6f)); };
    pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
}

void RewardAd::onExit() {
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    pf::Layer::onExit();
}
