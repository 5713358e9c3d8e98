/*
 * Builds a self-removing overlay in which a skin's preview flies from a given point to the centre
 * before the light and banner appear. show adds the layer and plays the sound only after create
 * and init have succeeded. The banner and the closing times come from NewFishAnimation, so
 * changing them there changes both overlays.
 */
#include "shop/NewSkinAnimation.h"

#include "app/Sounds.h"
#include "app/Utils.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "shop/CoinAnimation.h"
#include "shop/NewFishAnimation.h"

namespace {
constexpr float kFlyTime = 0.2f;
// The banner's placement in init relies on this being 2, because half of a doubled picture is its
// unscaled height.
constexpr float kPreviewScale = 2.0f;
constexpr float kBannerGap = 40;
// Half the height NewFishAnimation::createBanner gives the banner (66); the two have to change
// together.
constexpr float kBannerHalfHeight = 33;

// Waits while the preview flies in, then fades in.
pf::FiniteTimeAction* fadeInAfterTheFlight() {
    // Each call builds a new sequence, since the light and the banner need one each. It ends 0.4 s
    // after the start.
    return pf::Sequence::create(pf::DelayTime::create(kFlyTime), pf::FadeIn::create(0.2f));
}
}  // namespace

NewSkinAnimation* NewSkinAnimation::show(int skin, const pf::Vec2& from) {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) {
        pf::log("NewSkinAnimation: no running scene");
        return nullptr;
    }
    NewSkinAnimation* animation = create(skin, from);
    if (!animation) return nullptr;
    scene->addChild(animation, kZOrder);
    Sounds::playEffect(Sounds::kEffectReward);
    return animation;
}

NewSkinAnimation* NewSkinAnimation::create(int skin, const pf::Vec2& from) {
    return pf::create<NewSkinAnimation>(skin, from);
}

bool NewSkinAnimation::init(int skin, const pf::Vec2& from) {
    if (!initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    skin_ = skin;
    const pf::Vec2 centre = getCenter();

    content_ = pf::Node::create();
    light_ = pf::Sprite::create(CoinAnimation::kLightFile);
    // File numbers start at 1 and skin indexes at 0, so skin 0 loads shop/skin_1.png.
    preview_ = makeSprite(nullptr, to_string("shop/skin_%d.png", skin + 1));
    banner_ = NewFishAnimation::createBanner();
    if (!content_ || !light_ || !preview_ || !banner_) {
        pf::log("NewSkinAnimation: missing pictures of skin %d", skin);
        return false;
    }
    content_->setCascadeOpacityEnabled(true);
    addChild(content_);

    light_->setPosition(centre);
    light_->setScale(2);
    // Starts invisible, because the delayed fade-in would otherwise leave the light showing during
    // the flight.
    light_->setOpacity(0);
    light_->runAction(fadeInAfterTheFlight());
    light_->runAction(pf::RepeatForever::create(pf::RotateBy::create(1, 60)));
    content_->addChild(light_);

    // The layer covers the scene from its origin, so world and layer coordinates agree.
    preview_->setPosition(from);
    // Spawn runs the move and the growth together, so the preview reaches the centre and its full
    // size at the same moment.
    preview_->runAction(pf::Spawn::create(pf::MoveTo::create(kFlyTime, centre),
                                          pf::ScaleTo::create(kFlyTime, kPreviewScale)));
    content_->addChild(preview_);

    // The unscaled height from the centre: the banner's top lies 40 below the enlarged preview.
    const float previewHeight = preview_->getContentSize().height;
    // For a preview 200 high, the enlarged one reaches 200 below the centre, the banner's top lies
    // at 240 and its centre at 273.
    banner_->setPosition(centre.x, centre.y - (previewHeight + kBannerGap + kBannerHalfHeight));
    banner_->setOpacity(0);
    banner_->runAction(fadeInAfterTheFlight());
    content_->addChild(banner_);

    // Fades the pictures through content_'s cascading opacity, in step with the layer's own fade
    // below; both end at 2.3 s, just before the layer is removed.
    content_->runAction(pf::Sequence::create(pf::DelayTime::create(NewFishAnimation::kShowTime),
                                             pf::FadeOut::create(NewFishAnimation::kFadeOutTime)));
    runAction(pf::Sequence::create(pf::DelayTime::create(NewFishAnimation::kShowTime),
                                   pf::FadeOut::create(NewFishAnimation::kFadeOutTime),
                                   pf::RemoveSelf::create()));
    return true;
}
