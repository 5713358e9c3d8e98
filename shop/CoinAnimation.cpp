/*
 * Builds a timed coin reward display and lets it clean up after itself. show() is the entry point:
 * it finds the scene, builds the layer through create() and init(), attaches it and plays the
 * sound. init() queues every fade, spin and removal as actions, so nothing has to be called
 * afterwards. Leaving the scene, by timeout or by a scene change, ends in onExit(), which drops
 * the cached textures.
 */
#include "shop/CoinAnimation.h"

#include "app/Sounds.h"
#include "app/Utils.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/Scene.h"

const char* const CoinAnimation::kLightFile = "res/hint_light.png";
const char* const CoinAnimation::kCoinsFile = "res/get_coins.png";

namespace {
constexpr float kShowTime = 2.0f;
constexpr float kFadeOutTime = 0.3f;
}  // namespace

CoinAnimation* CoinAnimation::show(int coins) {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) {
        pf::log("CoinAnimation: no running scene");
        return nullptr;
    }
    CoinAnimation* animation = create(coins);
    // Returning here, before the sound, means that missing pictures give neither a layer nor a
    // reward sound.
    if (!animation) return nullptr;
    scene->addChild(animation, kZOrder);
    Sounds::playEffect(Sounds::kEffectReward);
    return animation;
}

CoinAnimation* CoinAnimation::create(int coins) {
    return pf::create<CoinAnimation>(coins);
}

bool CoinAnimation::init(int coins) {
    if (!initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    const pf::Vec2 centre = getCenter();

    light_ = pf::Sprite::create(kLightFile);
    coins_ = pf::Sprite::create(kCoinsFile);
    if (!light_ || !coins_) {
        pf::log("CoinAnimation: missing %s or %s", kLightFile, kCoinsFile);
        return false;
    }
    light_->setPosition(centre);
    light_->setScale(2);
    // Starts invisible so that the fade-in has something to raise.
    light_->setOpacity(0);
    addChild(light_);
    light_->runAction(pf::Sequence::create(pf::FadeIn::create(0.1f), pf::DelayTime::create(kShowTime),
                                           pf::FadeOut::create(kFadeOutTime)));
    // A separate action, so the spin runs beside the fades. It never finishes by itself and ends
    // with the node.
    light_->runAction(pf::RepeatForever::create(pf::RotateBy::create(1, 60)));

    coins_->setPosition(centre);
    // Lets the picture's fade-out reach the label, which is its child and has no fade of its own.
    coins_->setCascadeOpacityEnabled(true);
    addChild(coins_);
    label_ = pf::Label::createWithSystemFont(to_string("+%d", coins), "", 42);
    if (label_) {
        label_->setPosition(coins_->getContentSize().width / 2 - 4, 44);
        coins_->addChild(label_);
    }
    coins_->runAction(pf::Sequence::create(pf::ScaleTo::create(0.1f, 1.5f), pf::ScaleTo::create(0.1f, 1.0f)));
    coins_->runAction(
        pf::Sequence::create(pf::DelayTime::create(kShowTime), pf::FadeOut::create(kFadeOutTime)));

    // Removal comes last: 2.0 + 0.3 = 2.3 s after the start the layer goes and takes its children
    // along.
    runAction(pf::Sequence::create(pf::DelayTime::create(kShowTime), pf::FadeOut::create(kFadeOutTime),
                                   pf::RemoveSelf::create()));
    return true;
}

void CoinAnimation::preloadImages() {
    pf::TextureCache* cache = pf::TextureCache::getInstance();
    cache->addImage(kLightFile);
    cache->addImage(kCoinsFile);
}

void CoinAnimation::removeImages() {
    pf::TextureCache* cache = pf::TextureCache::getInstance();
    cache->removeTextureForKey(kLightFile);
    cache->removeTextureForKey(kCoinsFile);
}

void CoinAnimation::onExit() {
    pf::LayerColor::onExit();
    removeImages();
}
