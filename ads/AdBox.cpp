/*
 * Builds a floating reward box from a shadow sprite that carries the chest, which in turn carries
 * the lid and the water. A press swaps the chest and water frames; a release restores them and, if
 * it lands on the chest, calls open(). That lifts the lid and, in the callback at the end of the
 * lift, asks AdManager for the ad. initBox() has to succeed before the box is touched, opened or
 * reset, since those methods use the child sprites unchecked.
 */
#include "ads/AdBox.h"

#include "ads/AdManager.h"
#include "app/Stats.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/base/Log.h"
#include "platform/resources/SpriteFrameCache.h"

namespace {

const float kBobHeight = 15;
const float kBobSeconds = 1.5f;
const float kLidLift = 50;
const float kLidSeconds = 0.2f;

bool videosOn() {
    return AdManager::getInstance()->isRewardAdEnabled();
}

const char* baseFrame(bool pressed) {
    if (videosOn()) return pressed ? "ad_base_click.png" : "ad_base_nor.png";
    return pressed ? "iad_base_click.png" : "iad_base_nor.png";
}

}  // namespace

AdBox* AdBox::create() {
    return pf::createWith<AdBox>([](AdBox* box) { return box->initBox(); });
}

bool AdBox::initBox() {
    pf::SpriteFrame* shadow = pf::SpriteFrameCache::getInstance()->findSpriteFrame("ad_shadow.png");
    if (!shadow || !initWithSpriteFrame(shadow)) {
        pf::log("AdBox: missing picture ad_shadow.png");
        return false;
    }
    const bool videos = videosOn();
    base_ = pf::Sprite::createWithSpriteFrameName(baseFrame(false));
    cover_ = pf::Sprite::createWithSpriteFrameName(videos ? "ad_box_cover.png" : "iad_box_cover.png");
    water_ = pf::Sprite::createWithSpriteFrameName("ad_water_nor.png");
    if (!base_ || !cover_ || !water_) {
        pf::log("AdBox: missing pictures of the reward box");
        return false;
    }
    // Opacity passes down one level per flag, so both the box and the chest need it for a fade to
    // reach the lid and the water.
    setCascadeOpacityEnabled(true);
    base_->setCascadeOpacityEnabled(true);
    const pf::Size size = getContentSize();
    base_->setPosition(size.width / 2 + 16, size.height / 2 + 28);
    addChild(base_);
    cover_->setPosition(coverRestPosition());
    base_->addChild(cover_);
    water_->setPosition(base_->getContentSize().width / 2, water_->getContentSize().height / 2);
    base_->addChild(water_);
    // The two moves are relative and cancel out, so each 3 s round ends where it began and the box
    // does not drift.
    runAction(pf::RepeatForever::create(
        pf::Sequence::create(pf::MoveBy::create(kBobSeconds, pf::Vec2(0, -kBobHeight)),
                             pf::MoveBy::create(kBobSeconds, pf::Vec2(0, kBobHeight)))));
    return true;
}

pf::Vec2 AdBox::coverRestPosition() const {
    // The lid's centre sits half its height below the chest's top edge, so the two tops line up: a
    // chest 100 high with a lid 40 high gives y = 80.
    const pf::Size base = base_->getContentSize();
    return pf::Vec2(base.width / 2, base.height - cover_->getContentSize().height / 2);
}

void AdBox::reset() {
    // A lift still running would go on moving the lid and then ask for the ad, so it is stopped
    // before the lid is put back.
    cover_->stopAllActions();
    cover_->setPosition(coverRestPosition());
    opening_ = false;
    setVisible(true);
}

bool AdBox::contains(const pf::Vec2& worldPoint) const {
    return base_->getBoundingBox().containsPoint(convertToNodeSpace(worldPoint));
}

void AdBox::setPressed(bool pressed) {
    base_->setSpriteFrame(baseFrame(pressed));
    water_->setSpriteFrame(pressed ? "ad_water_click.png" : "ad_water_nor.png");
    water_->setPosition(base_->getContentSize().width / 2, water_->getContentSize().height / 2);
}

void AdBox::onTouchDown(const pf::Vec2&) {
    setPressed(true);
}

void AdBox::onTouchUp(const pf::Vec2& worldPoint) {
    setPressed(false);
    if (contains(worldPoint)) open();
}

void AdBox::open() {
    if (opening_) return;
    opening_ = true;
    Stats::onEvent("adbox");
    cover_->runAction(
        pf::Sequence::create(pf::MoveBy::create(kLidSeconds, pf::Vec2(0, kLidLift)), pf::CallFunc::create([] {
                                 // The callback holds nothing of the box, which the calls below
                                 // may dismiss.
                                 AdManager* ads = AdManager::getInstance();
                                 if (ads->getHooks().preloadCoinImages) ads->getHooks().preloadCoinImages();
                                 if (ads->isRewardAdEnabled())
                                     ads->showRewardAd(kAdUnitReward);
                                 else
                                     ads->showRewardInterstitial();
                             })));
}
