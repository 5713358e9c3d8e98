// The ripple bursts: the wait between them, the three staggered rings and the sound.

#include <algorithm>

#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "scenery/Ripple.h"
#include "tests/harness/SceneryTestEnv.h"

namespace {

using RippleTest = SceneryTest;

// Matches the path as a substring, so a directory prefix does not matter. The result is a running
// total over the harness's recorded plays, not the sounds since the last call.
int startSounds(pftest::TestHarness& h) {
    int n = 0;
    for (const auto& call : h.audio().plays())
        if (call.path.find("sfx/start.mp3") != std::string::npos) ++n;
    return n;
}

// run() is not called here, so the wait read below is the one the node holds before its first
// update. The range is half open: 8 passes, 10 does not.
TEST_F(RippleTest, WaitsEightToTenSecondsWithHiddenRings) {
    start(0);
    Ripple* r = Ripple::create();
    ASSERT_NE(r, nullptr);
    holder_->addChild(r, 9);
    EXPECT_GE(r->getSecondsLeft(), 8.0f);
    EXPECT_LT(r->getSecondsLeft(), 10.0f);
    EXPECT_EQ(r->getChildrenCount(), 3u);
    for (int i = 0; i < Ripple::kRings; ++i) {
        EXPECT_FALSE(r->getRing(i)->isVisible());
        EXPECT_FLOAT_EQ(r->getRing(i)->getScale(), 0.1f);
        EXPECT_EQ(r->getRing(i)->getSpriteFrame()->getName(), "r.png");
    }
    EXPECT_EQ(r->getRing(3), nullptr);
}

TEST_F(RippleTest, StartsBesideALevelCompletePanel) {
    start(0);
    bool panel = true;
    // The query is static and outlives this test, while the lambda refers to the local panel. It
    // has to be cleared before the test returns, or a later Ripple would read a dead variable.
    Ripple::setPanelQuery([&panel] { return panel; });
    Ripple* r = Ripple::create();
    holder_->addChild(r, 9);
    run();
    EXPECT_EQ(r->getRing(0)->getPosition(), pf::Vec2(375 + 258, 667)) << "beside the panel";
    panel = false;
    r->prepare();
    // Free centres have x of at most 750 - 150 = 600, so a random one cannot land on 375 + 258 =
    // 633 by chance.
    EXPECT_NE(r->getRing(0)->getPosition(), pf::Vec2(375 + 258, 667)) << "anywhere again";
    Ripple::setPanelQuery(nullptr);
}

TEST_F(RippleTest, BurstsStaggeredRingsThatGrowAndFade) {
    start(0);
    Ripple* r = Ripple::create();
    holder_->addChild(r, 9);
    run();
    const float wait = r->getSecondsLeft();
    advance(wait - 0.01f);
    EXPECT_EQ(startSounds(*harness_), 0);
    EXPECT_FALSE(r->getRing(0)->isVisible());
    advance(0.02f);  // the burst
    EXPECT_EQ(startSounds(*harness_), 1);
    // The next wait is drawn in the same step as the burst, and up to 0.02 s of it may already
    // have run down.
    EXPECT_GE(r->getSecondsLeft(), 8.0f - 0.02f);
    const pf::Vec2 c = r->getRing(0)->getPosition();
    EXPECT_GE(c.x, 150);
    EXPECT_LE(c.x, 750 - 150);
    EXPECT_GE(c.y, 150);
    EXPECT_LE(c.y, 1334 - 150);
    for (int i = 1; i < 3; ++i) EXPECT_EQ(r->getRing(i)->getPosition(), c);

    advance(0.3f);  // ring 0 grows, rings 1 and 2 still wait
    EXPECT_TRUE(r->getRing(0)->isVisible());
    EXPECT_GT(r->getRing(0)->getScale(), 0.1f);
    EXPECT_FALSE(r->getRing(1)->isVisible());
    advance(0.4f);  // 0.7 s in
    EXPECT_TRUE(r->getRing(1)->isVisible());
    EXPECT_FALSE(r->getRing(2)->isVisible());
    advance(3.0f);  // 3.7 s: ring 0 has ended, ring 2 is on its way
    EXPECT_FLOAT_EQ(r->getRing(0)->getScale(), 5.0f);
    EXPECT_EQ(r->getRing(0)->getOpacity(), 0);
    EXPECT_TRUE(r->getRing(2)->isVisible());
    EXPECT_LT(r->getRing(2)->getScale(), 5.0f);
    advance(1.0f);
    EXPECT_FLOAT_EQ(r->getRing(2)->getScale(), 5.0f);
}

TEST_F(RippleTest, KeepsBurstingEveryEightToTenSeconds) {
    start(0);
    Ripple* r = Ripple::create();
    holder_->addChild(r, 9);
    run();
    // 1860 steps make 31 s, one second clear of both limits below, so small rounding in the steps
    // cannot change the count.
    for (int i = 0; i < 60 * 31; ++i) advance(1.0f / 60);
    // Waits of 8 to 10 s each: the third burst comes by 30 s, a fourth not before 32 s.
    EXPECT_EQ(startSounds(*harness_), 3);
}

}  // namespace
