// The swimming fish pair: its parts, its colours, its heading, and the three paths' segment
// ends and timing.

#include <cmath>

#include "game/Fish.h"
#include "platform/scene/Scene.h"
#include "tests/harness/SceneryTestEnv.h"

namespace {

class FishTest : public SceneryTest {
protected:
    // Starts the scene, adds the fish and lets it run. A function that returns a value cannot use
    // ASSERT, so it may return null after a failed expectation and each caller asserts again.
    Fish* make() {
        start(0);
        Fish* fish = Fish::create();
        EXPECT_NE(fish, nullptr);
        if (fish) scene_->addChild(fish, 2);
        run();
        return fish;
    }
};

TEST_F(FishTest, PairOfTwoFishAndTwoShadows) {
    Fish* fish = make();
    ASSERT_NE(fish, nullptr);
    // The fish node is itself a shadow sprite, so three children complete the two fish and two
    // shadows. The rfind() from position 0 tests for a prefix.
    EXPECT_EQ(fish->getSpriteFrame()->getName().rfind("fish_shadow_", 0), 0u);
    ASSERT_EQ(fish->getChildrenCount(), 3u);
    const pf::Vec2 centre(fish->getContentSize().width / 2, fish->getContentSize().height / 2);
    EXPECT_EQ(fish->getSurface1()->getPosition(), centre + pf::Vec2(12, 16));
    EXPECT_EQ(fish->getChildren()[1]->getPosition(), pf::Vec2(-4, 16));
    // The second fish lies (12, 16) from the child at (-4, 16), the same offset as the first fish
    // has from the centre.
    EXPECT_EQ(fish->getSurface2()->getPosition(), pf::Vec2(8, 32));
    EXPECT_GE(fish->getPathIndex(), 0);
    EXPECT_LT(fish->getPathIndex(), Fish::kNumOfPaths);
}

TEST_F(FishTest, SetTypeShowsTheTypesFramesAndAnimates) {
    Fish* fish = make();
    ASSERT_NE(fish, nullptr);
    const char* prefixes[] = {"fish_", "fish_blue_", "fish_golden_"};
    // Counts down so that the loop ends on type 0, whose frame names the timing check below
    // expects.
    for (int t = 2; t >= 0; --t) {
        fish->setType(static_cast<Fish::kFishType>(t));
        EXPECT_EQ(fish->getType(), t);
        for (pf::Sprite* s : {fish->getSurface1(), fish->getSurface2()}) {
            EXPECT_EQ(s->getSpriteFrame()->getName(), std::string(prefixes[t]) + "1.png");
            // Exactly one action each time: a new type replaces the running animation instead of
            // adding another.
            EXPECT_EQ(s->getNumberOfRunningActions(), 1u);
        }
    }
    // 0.15 s per frame: after 0.16 s the second frame shows.
    advance(0.16f);
    EXPECT_EQ(fish->getSurface1()->getSpriteFrame()->getName(), "fish_2.png");
    EXPECT_EQ(fish->getSpriteFrame()->getName(), "fish_shadow_2.png");
}

TEST_F(FishTest, FirstPositionKeepsTheHeadingLaterOnesTurnIt) {
    start(0);
    Fish* fish = Fish::create();
    ASSERT_NE(fish, nullptr);
    // create() placed it at its path's start: the first position set, so no turn.
    EXPECT_FLOAT_EQ(fish->getRotation(), 0);
    const pf::Vec2 p = fish->getPosition();
    struct Step {
        pf::Vec2 delta;
        float rotation;
    };
    // Rotation is clockwise from straight up: right is 90, left is -90, down is 180, and equal
    // steps right and up give 45.
    const Step steps[] = {{{10, 0}, 90}, {{0, 10}, 0}, {{-10, 0}, -90}, {{0, -10}, 180}, {{10, 10}, 45}};
    pf::Vec2 at = p;
    for (const Step& s : steps) {
        at = at + s.delta;
        fish->setPosition(at.x, at.y);
        EXPECT_NEAR(fish->getRotation(), s.rotation, 1e-3) << s.delta.x << "," << s.delta.y;
    }
    fish->setPosition(at);  // no movement, no heading: the rotation stays
    EXPECT_NEAR(fish->getRotation(), 45, 1e-3);
}

struct PathCase {
    int index;
    size_t segments;
    float segmentSeconds;
};

class FishPaths : public FishTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FishPaths, SegmentsEndOnTheirEndPointsAtEqualShares) {
    const PathCase& c = GetParam();
    Fish* fish = make();
    ASSERT_NE(fish, nullptr);
    const Fish::SwimPath& path = Fish::getSwimPath(c.index);
    ASSERT_EQ(path.segments.size(), c.segments);
    EXPECT_NEAR(path.duration / path.segments.size(), c.segmentSeconds, 1e-5);

    // make() already let the fish run on some path; this puts it at the start of the path under
    // test.
    fish->swim(c.index);
    EXPECT_EQ(fish->getPosition(), path.start);
    const float each = path.duration / static_cast<float>(path.segments.size());
    // Leaves out the last segment, because at its end the fish jumps to the start of a new pass
    // and the end point can no longer be read.
    for (size_t i = 0; i + 1 < path.segments.size(); ++i) {
        advance(each);
        EXPECT_NEAR(fish->getPositionX(), path.segments[i].endPosition.x, 1e-2) << "segment " << i;
        EXPECT_NEAR(fish->getPositionY(), path.segments[i].endPosition.y, 1e-2) << "segment " << i;
    }
    // Just before the end it is at the last end point; at the end a new pass begins at the
    // start of its (random) path.
    advance(each - 0.001f);
    // One millisecond short of the end the fish is not quite there, hence the wider tolerance.
    EXPECT_NEAR(fish->getPositionX(), path.segments.back().endPosition.x, 0.5);
    EXPECT_NEAR(fish->getPositionY(), path.segments.back().endPosition.y, 0.5);
    // Carries the clock 1 ms past the end. The path index is read afterwards, since the new pass
    // may have picked another path.
    advance(0.002f);
    EXPECT_EQ(fish->getPosition(), Fish::getSwimPath(fish->getPathIndex()).start);
}

// Path 0 takes 30 s over seven segments; paths 1 and 2 take 15 s each, as 2 x 7.5 and 3 x 5.
INSTANTIATE_TEST_SUITE_P(AllPaths, FishPaths,
                         ::testing::Values(PathCase{0, 7, 30.0f / 7}, PathCase{1, 2, 7.5f},
                                           PathCase{2, 3, 5.0f}));

}  // namespace
