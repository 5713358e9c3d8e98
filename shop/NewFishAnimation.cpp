/*
 * Builds a self-removing overlay for one fish and puts it on the running scene. show adds the
 * layer and plays the sound only after create and init have succeeded. init makes the pictures and
 * the banner first and gives up before attaching or starting any of them if one is missing. Two
 * timed sequences then run side by side, one on the content node and one on the layer, and have to
 * end together.
 */
#include "shop/NewFishAnimation.h"

#include "app/Sounds.h"
#include "app/Utils.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "shop/CoinAnimation.h"
#include "shop/SkinManager.h"
#include "ui/Strings.h"

namespace {
const pf::Rect kBannerInsets(38, 30, 2, 6);
constexpr float kBannerHeight = 66;
constexpr float kBannerGap = 40;  // between the picture's bottom edge and the banner's top
}  // namespace

NewFishAnimation* NewFishAnimation::show(int fish) {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) {
        pf::log("NewFishAnimation: no running scene");
        return nullptr;
    }
    NewFishAnimation* animation = create(fish);
    if (!animation) return nullptr;
    scene->addChild(animation, kZOrder);
    Sounds::playEffect(Sounds::kEffectReward);
    return animation;
}

NewFishAnimation* NewFishAnimation::create(int fish) {
    return pf::create<NewFishAnimation>(fish);
}

pf::Scale9Sprite* NewFishAnimation::createBanner() {
    pf::Scale9Sprite* banner = pf::Scale9Sprite::createWithSpriteFrameName("getfish_bg.png", kBannerInsets);
    pf::Label* text = pf::Label::createWithSystemFont(STR(kStrYouGotIt), "", 28);
    if (!banner || !text) {
        pf::log("NewFishAnimation: no banner");
        return nullptr;
    }
    // The text is made first because its width sets the banner's: 112 leaves 56 on either side, so
    // a text 200 wide gives a banner 312 wide.
    banner->setContentSize(pf::Size(text->getContentSize().width + 112, kBannerHeight));
    banner->setCascadeOpacityEnabled(true);
    text->setPosition(getCenter(banner));
    banner->addChild(text);
    return banner;
}

bool NewFishAnimation::init(int fish) {
    if (!initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    const pf::Vec2 centre = getCenter();

    content_ = pf::Node::create();
    light_ = pf::Sprite::create(CoinAnimation::kLightFile);
    fish_ = pf::Sprite::create(SkinManager::getInstance()->getFishNormalRes(fish));
    banner_ = createBanner();
    if (!content_ || !light_ || !fish_ || !banner_) return false;
    content_->setCascadeOpacityEnabled(true);
    addChild(content_);

    light_->setPosition(centre);
    light_->setScale(2);
    light_->runAction(pf::RepeatForever::create(pf::RotateBy::create(1, 60)));
    content_->addChild(light_);
    fish_->setPosition(centre);
    content_->addChild(fish_);
    // fish_ must be placed before getBottom is asked. A picture 100 high centred at y 500 ends at
    // 450, so the banner's centre is 450 - 40 - 33 = 377 and its top 410.
    banner_->setPosition(centre.x, getBottom(fish_) - kBannerGap - kBannerHeight / 2);
    content_->addChild(banner_);

    content_->setOpacity(0);
    // The fade-in is taken out of the wait, 0.3 + 1.7 = 2.0 s, so this fade-out starts with the
    // layer's and both are over at 2.3 s, when RemoveSelf acts.
    content_->runAction(pf::Sequence::create(pf::FadeIn::create(0.3f),
                                             pf::DelayTime::create(kShowTime - 0.3f),
                                             pf::FadeOut::create(kFadeOutTime)));
    runAction(pf::Sequence::create(pf::DelayTime::create(kShowTime), pf::FadeOut::create(kFadeOutTime),
                                   pf::RemoveSelf::create()));
    return true;
}
