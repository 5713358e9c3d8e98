// Frame animation: each frame shows for its share of the duration.

#include <gtest/gtest.h>

#include "platform/actions/Animate.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/Scene.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

// Cuts a 30 by 10 picture into three frames, runs them as a looping Animate on a sprite, and steps
// the harness clock to see which frame shows at chosen moments. A second test covers the
// animations from which no action can be made. The texture comes from the shared TextureCache, so
// the playing test empties the cache when it ends.
TEST(AnimateTest, ShowsFramesInTurnAndLoops) {
    restest::Fixture fx;
    fx.writePng("f.png", 30, 10, Color4B::WHITE);
    Scene* scene = Scene::create();
    fx.harness().runScene(scene);
    // Built after the scene is on stage: autoreleased objects live until the next frame ends.
    Texture2D* tex = TextureCache::getInstance()->addImage("f.png");
    std::vector<SpriteFrame*> frames;
    for (int i = 0; i < 3; ++i)
        frames.push_back(SpriteFrame::createWithTexture(tex, Rect(float(i) * 10, 0, 10, 10)));
    Animation* animation = Animation::createWithSpriteFrames(frames, 0.1f, 2);
    // One loop is 3 frames of 0.1 s, so 0.3 s; the Animate below covers both loops, so 0.6 s.
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    Sprite* sprite = Sprite::createWithSpriteFrame(frames[0]);
    scene->addChild(sprite);
    Animate* animate = Animate::create(animation);
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.6f);
    sprite->runAction(animate);
    fx.harness().step(1);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
    fx.harness().stepSeconds(0.12);  // into the second frame
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[1]));
    fx.harness().stepSeconds(0.1);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[2]));
    fx.harness().stepSeconds(0.1);  // second loop
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[0]));
    // Roughly 0.82 s have now passed, beyond the 0.6 s total: the action has ended and been
    // removed, and the sprite keeps the last frame.
    fx.harness().stepSeconds(0.5);
    EXPECT_TRUE(sprite->isFrameDisplayed(frames[2]));
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    TextureCache::getInstance()->removeAllTextures();
}

TEST(AnimateTest, EmptyAnimationGivesNull) {
    restest::Fixture fx;
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
}

}  // namespace
