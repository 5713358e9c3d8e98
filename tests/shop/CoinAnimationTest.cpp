/*
 * Follows a coin grant from IapManager::addCoins to the animation layer it puts on the running
 * scene, and checks that the money never depends on the picture. The harness advances time in
 * steps, so the checks between the steps read the layer at known moments of its life. Layers are
 * looked up by kind in the scene, and the texture cache is asked directly to see when the two
 * images are released.
 */
#include "shop/CoinAnimation.h"

#include "app/Utils.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/TextureCache.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "shop/IapManager.h"
#include "tests/shop/RewardTestEnv.h"

using CoinAnimationTest = RewardTest;

namespace {
// Looks the texture up without loading it, so null means that the cache no longer holds it.
pf::Texture2D* cached(const char* file) {
    return pf::TextureCache::getInstance()->getTextureForKey(file);
}
}  // namespace

TEST_F(CoinAnimationTest, AnAnimatedGrantPaysOnceAndPlaysItsStepsOverTwoSeconds) {
    ASSERT_TRUE(start(1, false));
    IapManager* iap = IapManager::getInstance();
    const int before = iap->getCoins();
    clearSounds();
    // The balance rises within this call, before a single frame has run; the animation merely
    // shows it.
    iap->addCoins(1, true);
    EXPECT_EQ(iap->getCoins(), before + 1);

    // The RefPtr keeps the layer alive after it has left the scene, so that it can still be asked
    // about at the end.
    pf::RefPtr<CoinAnimation> layer(dynamic_cast<CoinAnimation*>(h().findByKind("CoinAnimation")));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getParent(), h().runningScene());
    EXPECT_EQ(layer->getLocalZOrder(), 16);
    EXPECT_EQ(layer->getOpacity(), 136);
    EXPECT_EQ(layer->getContentSize(), pf::Director::getInstance()->getVisibleSize());
    EXPECT_EQ(plays("sfx/win.mp3"), 1) << "the reward sound";
    ASSERT_TRUE(layer->getCoinsLabel());
    EXPECT_EQ(layer->getCoinsLabel()->getString(), "+1");
    pf::Sprite* coins = layer->getCoinPicture();
    pf::Sprite* light = layer->getLight();
    EXPECT_EQ(layer->getCoinsLabel()->getPosition(), pf::Vec2(coins->getContentSize().width / 2 - 4, 44));
    EXPECT_EQ(coins->getPosition(), getCenter());
    EXPECT_EQ(light->getPosition(), getCenter());
    EXPECT_FLOAT_EQ(light->getScale(), 2);
    EXPECT_LT(light->getOpacity(), 255) << "the light fades in";

    // The steps add up: 0.1, 0.25, 1.0, 1.95, 2.15 and 2.35 seconds after the grant.
    h().stepSeconds(0.1);
    EXPECT_NEAR(coins->getScale(), 1.5f, 0.1f) << "the coins pop";
    EXPECT_EQ(light->getOpacity(), 255);
    h().stepSeconds(0.15);
    EXPECT_FLOAT_EQ(coins->getScale(), 1.0f);
    // One second has passed, hence 60 degrees; the tolerance of 2 allows for the length of a
    // frame.
    h().stepSeconds(0.75);
    EXPECT_NEAR(light->getRotation(), 60, 2) << "60 degrees per second";
    h().stepSeconds(0.95);  // 1.95 s: still all there
    EXPECT_EQ(layer->getOpacity(), 136);
    EXPECT_EQ(coins->getOpacity(), 255);
    h().stepSeconds(0.2);  // 2.15 s: fading out
    EXPECT_LT(layer->getOpacity(), 136);
    EXPECT_LT(coins->getOpacity(), 255);
    EXPECT_TRUE(onStage(layer.get()));
    h().stepSeconds(0.2);  // 2.35 s: gone, and so are its textures
    EXPECT_FALSE(onStage(layer.get()));
    // The test still holds the layer here, so the textures must be dropped when it leaves the
    // stage and not when it is destroyed.
    EXPECT_EQ(cached(CoinAnimation::kLightFile), nullptr);
    EXPECT_EQ(cached(CoinAnimation::kCoinsFile), nullptr);
    EXPECT_EQ(iap->getCoins(), before + 1);
}

TEST_F(CoinAnimationTest, OnlyAnAnimatedGrantShowsItAndTwoGrantsStack) {
    runEmptyScene();
    IapManager* iap = IapManager::getInstance();
    const int before = iap->getCoins();
    iap->addCoins(8, false);
    EXPECT_EQ(h().findByKind("CoinAnimation"), nullptr);
    iap->addCoins(8, true);
    h().stepSeconds(0.5);
    // The second layer starts half a second after the first, so the two end at different times.
    iap->addCoins(1, true);
    const auto layers = h().findAllByKind("CoinAnimation");
    ASSERT_EQ(layers.size(), 2u) << "a new grant does not stop the running one";
    EXPECT_EQ(static_cast<CoinAnimation*>(layers[0])->getCoinsLabel()->getString(), "+8");
    EXPECT_EQ(static_cast<CoinAnimation*>(layers[1])->getCoinsLabel()->getString(), "+1");
    EXPECT_EQ(iap->getCoins(), before + 17);
    // The first layer is now 2.5 s old and the second 2.0 s. The first took the textures out of
    // the cache as it left, but the second's sprite keeps its own reference and can still draw.
    h().stepSeconds(2.0);  // the first has gone; the second still draws its pictures
    ASSERT_EQ(h().findAllByKind("CoinAnimation").size(), 1u);
    EXPECT_TRUE(static_cast<CoinAnimation*>(h().findByKind("CoinAnimation"))->getCoinPicture()->getTexture());
    h().stepSeconds(0.5);
    EXPECT_TRUE(h().findAllByKind("CoinAnimation").empty());
}

TEST_F(CoinAnimationTest, WithoutAScenePaysWithoutAnimation) {
    IapManager* iap = IapManager::getInstance();
    const int before = iap->getCoins();
    // No scene has been started in this case. show returns null then, and addCoins must cope with
    // that and still pay.
    EXPECT_EQ(CoinAnimation::show(3), nullptr);
    iap->addCoins(3, true);
    EXPECT_EQ(iap->getCoins(), before + 3);
}

TEST_F(CoinAnimationTest, PreloadAndRemoveTheTwoTextures) {
    CoinAnimation::preloadImages();
    EXPECT_NE(cached(CoinAnimation::kLightFile), nullptr);
    EXPECT_NE(cached(CoinAnimation::kCoinsFile), nullptr);
    CoinAnimation::removeImages();
    EXPECT_EQ(cached(CoinAnimation::kLightFile), nullptr);
    EXPECT_EQ(cached(CoinAnimation::kCoinsFile), nullptr);
}

TEST_F(CoinAnimationTest, TouchesGoThroughToTheSceneBelow) {
    runEmptyScene();
    int pressed = 0;
    pf::Sprite* picture = pf::Sprite::create(CoinAnimation::kCoinsFile);
    ASSERT_TRUE(picture);
    auto* item = pf::MenuItemSprite::create(picture, nullptr, [&pressed](pf::Ref*) { ++pressed; });
    pf::Menu* menu = pf::Menu::create();
    menu->addChild(item);
    // The menu sits in the centre, where the animation puts its coins, so the tap lands on a point
    // that both cover.
    menu->setPosition(getCenter());
    h().runningScene()->addChild(menu);
    ASSERT_TRUE(CoinAnimation::show(2));
    // A frame passes first, so that the layer is in place when the touch arrives.
    h().step();
    tap(item);
    EXPECT_EQ(pressed, 1);
}
