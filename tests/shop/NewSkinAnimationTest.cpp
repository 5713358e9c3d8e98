/*
 * Checks the celebration for a new skin, in which a preview flies from its card to the centre
 * while growing to twice its size. The main test reads the start state, then steps through the
 * flight, the fade-in of light and banner, the stay and the fade-out. The second test covers a
 * skin that has no preview to show.
 */
#include "shop/NewSkinAnimation.h"

#include "app/Utils.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrame.h"
#include "platform/resources/SpriteFrameCache.h"
#include "tests/shop/RewardTestEnv.h"

using NewSkinAnimationTest = RewardTest;

TEST_F(NewSkinAnimationTest, ThePreviewFliesFromItsCardAndTheLightAndBannerFollow) {
    runEmptyScene();
    clearSounds();
    const pf::Vec2 card(200, 900);
    pf::RefPtr<NewSkinAnimation> layer(NewSkinAnimation::show(3, card));
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getSkin(), 3);
    EXPECT_EQ(layer->getParent(), h().runningScene());
    EXPECT_EQ(layer->getLocalZOrder(), 16);
    EXPECT_EQ(layer->getOpacity(), 136);
    EXPECT_EQ(plays("sfx/win.mp3"), 1);

    pf::Sprite* preview = layer->getPreview();
    // Frame names count from one, so skin 3 uses skin_4.
    pf::SpriteFrame* frame = pf::SpriteFrameCache::getInstance()->getSpriteFrameByName("shop/skin_4.png");
    ASSERT_TRUE(frame);
    EXPECT_EQ(preview->getContentSize(), frame->getOriginalSize()) << "skin 3's preview";
    EXPECT_EQ(preview->getPosition(), card);
    EXPECT_FLOAT_EQ(preview->getScale(), 1);
    const float h0 = preview->getContentSize().height;
    // The banner is placed at once for the enlarged preview: doubled, it reaches h0 below the
    // centre, then come the gap of 40 and half the banner's height, 33. With h0 = 200 the banner's
    // middle lies 273 below the centre.
    EXPECT_FLOAT_EQ(layer->getBanner()->getPositionY(), getCenter().y - (h0 + 40 + 33));
    EXPECT_FLOAT_EQ(layer->getBanner()->getPositionX(), getCenter().x);
    EXPECT_EQ(layer->getLight()->getOpacity(), 0);
    EXPECT_EQ(layer->getBanner()->getOpacity(), 0);

    h().stepSeconds(0.1);
    // The bounds are wide because 0.1 s falls partway through the growth from 1 to 2.
    EXPECT_GT(preview->getScale(), 1.2f);
    EXPECT_LT(preview->getScale(), 1.8f);
    EXPECT_EQ(layer->getLight()->getOpacity(), 0) << "the light waits for the flight";
    h().stepSeconds(0.12);
    EXPECT_EQ(preview->getPosition(), getCenter());
    EXPECT_FLOAT_EQ(preview->getScale(), 2);
    // The enlarged preview's bottom edge is 40 above the banner's top.
    EXPECT_FLOAT_EQ(getCenter().y - preview->getContentSize().height - 40, getTop(layer->getBanner()));
    h().stepSeconds(0.2);  // 0.42 s
    EXPECT_EQ(layer->getLight()->getOpacity(), 255);
    EXPECT_EQ(layer->getBanner()->getOpacity(), 255);
    h().stepSeconds(1.55);  // 1.97 s
    EXPECT_EQ(layer->getContent()->getOpacity(), 255);
    h().stepSeconds(0.18);
    EXPECT_LT(layer->getContent()->getOpacity(), 255);
    EXPECT_LT(layer->getOpacity(), 136);
    h().stepSeconds(0.2);
    EXPECT_FALSE(onStage(layer.get()));
}

TEST_F(NewSkinAnimationTest, ASkinWithoutAPreviewShowsNothing) {
    runEmptyScene();
    EXPECT_EQ(NewSkinAnimation::show(10, getCenter()), nullptr);
    EXPECT_EQ(h().findByKind("NewSkinAnimation"), nullptr);
}
