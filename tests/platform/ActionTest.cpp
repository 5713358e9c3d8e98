// Actions: frame-exact timing, composition, end points, removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"

namespace {

using pf::Vec2;

// Each h.step() advances one frame of 1/60 s, so the tests turn durations into frame counts: 0.1 s
// is 6 steps. The scene holds node, and both pointers are plain, so a test that takes node out of
// the scene must hold it itself.
struct ActionTest : ::testing::Test {
    pftest::TestHarness h;
    pf::Scene* scene = nullptr;
    pf::Node* node = nullptr;
    void SetUp() override {
        scene = pf::Scene::create();
        node = pf::Node::create();
        scene->addChild(node);
        h.runScene(scene);
    }
    // Steps one frame at a time until pred holds; returns the frame number (1-based), or -1.
    template <typename Pred>
    int framesUntil(Pred pred, int limit = 600) {
        // The predicate is tested after each step, so the smallest result is 1 even if it held
        // beforehand. The default limit is ten seconds of frames.
        for (int i = 1; i <= limit; ++i) {
            h.step();
            if (pred()) return i;
        }
        return -1;
    }
};

TEST_F(ActionTest, SequenceRunsTheCallInTheFrameItsTimeHasElapsed) {
    // At 60 frames per second 0.1 s elapse in the 6th frame, 0.25 s in the 15th.
    struct Case {
        float move;
        float delay;
        int frame;
    } cases[] = {{0.1f, 0, 6}, {0.1f, 0.15f, 15}, {0, 0, 1}, {1.0f / 60, 0, 1}, {0.5f, 0.5f, 60}};
    // The frame is the summed time times 60: 0.1 + 0.15 s gives 15 and 0.5 + 0.5 s gives 60. A
    // sequence of zero length still needs one frame, because nothing runs inside runAction.
    for (const auto& c : cases) {
        int calledAt = -1, frame = 0;
        // All cases share one node, so it goes back to the origin; otherwise the check for x = 60
        // would hold just for the first case.
        node->setPosition(0, 0);
        node->runAction(pf::Sequence::create(pf::MoveBy::create(c.move, Vec2(60, 0)),
                                             pf::DelayTime::create(c.delay),
                                             pf::CallFunc::create([&] { calledAt = frame; })));
        while (calledAt < 0 && frame < 200) {
            // Counted before the step, so the call made during that step records a 1-based frame
            // number.
            ++frame;
            h.step();
        }
        EXPECT_EQ(calledAt, c.frame) << "move " << c.move << " delay " << c.delay;
        EXPECT_EQ(node->getPositionX(), 60);
        // The finished sequence is gone in the same frame as its last call, not one frame later.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeIntoTheNextPart) {
    // Two moves of 0.025 s: the first ends 1/120 s into the 2nd frame, so the second part has
    // already advanced by that much in the same frame.
    node->runAction(pf::Sequence::create(pf::MoveBy::create(0.025f, Vec2(100, 0)),
                                         pf::MoveBy::create(0.025f, Vec2(0, 100))));
    h.step(2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    // After 2/60 s the second move has run for 0.0333 - 0.025 = 0.0083 s, a third of its length,
    // so y is about 33.3. Dropping the leftover would give 0 here and make the whole sequence end
    // late.
    EXPECT_NEAR(node->getPositionY(), 100 * (2.0 / 60 - 0.025) / 0.025, 0.01);
    h.step();
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(ActionTest, MoveByTwiceEndsExactlyTwoOffsetsAwayAndComposesWithOutsideMoves) {
    node->setPosition(3.25f, 7.5f);
    auto* by = pf::MoveBy::create(0.3f, Vec2(112, -56));
    // The clone gives the second part its own object and state. Together they take 2 * 0.3 s = 36
    // frames.
    node->runAction(pf::Sequence::create(by, by->clone()));
    h.step(36);
    EXPECT_EQ(node->getPosition(), Vec2(3.25f + 224, 7.5f - 112));

    // Two at once add up as well (to rounding).
    node->runAction(pf::MoveBy::create(0.3f, Vec2(-112, 56)));
    // Both moves add their own change per frame instead of setting a position worked out from
    // their start, so they overlap without overwriting each other. The shorter ends at frame 12,
    // the longer at frame 18.
    node->runAction(pf::MoveBy::create(0.2f, Vec2(-112, 56)));
    h.step(18);
    EXPECT_NEAR(node->getPositionX(), 3.25f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 7.5f, 1e-3);
    // The overlap is exact just to rounding, so the position is set afresh for the exact
    // comparison below.
    node->setPosition(3.25f + 224, 7.5f - 112);

    node->runAction(pf::MoveBy::create(0.1f, Vec2(10, 0)));
    h.step(3);
    // Halfway through the 6 frames. The move has to carry on from the changed position; one that
    // kept to its starting point would wipe out the 50.
    node->setPositionY(node->getPositionY() + 50);  // a drag meanwhile
    h.step(3);
    EXPECT_EQ(node->getPosition(), Vec2(3.25f + 234, 7.5f - 112 + 50));
}

TEST_F(ActionTest, SpawnEndsEachPartAtItsOwnDuration) {
    int calls = 0;
    node->runAction(pf::Spawn::create(pf::MoveTo::create(0.1f, Vec2(50, 0)), pf::FadeOut::create(0.2f),
                                      pf::CallFunc::create([&] { ++calls; }), nullptr));
    h.step();
    EXPECT_EQ(calls, 1);  // an instant part happens at once
    // Frame 6 in all: the 0.1 s move has reached its end while the 0.2 s fade is only half done.
    // The spawn lasts as long as its longest part, until frame 12.
    h.step(5);
    EXPECT_EQ(node->getPosition(), Vec2(50, 0));
    EXPECT_GT(node->getOpacity(), 0);
    h.step(6);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The instant part stays finished while the longer ones go on; it is not called again in later
    // frames.
    EXPECT_EQ(calls, 1);
}

TEST_F(ActionTest, RepeatForeverLoopsWithoutDriftAndStopsByTag) {
    int rounds = 0;
    auto* loop = pf::RepeatForever::create(
        pf::Sequence::create(pf::MoveBy::create(0.1f, Vec2(10, 0)), pf::CallFunc::create([&] { ++rounds; })));
    loop->setTag(7);
    node->runAction(loop);
    // A round takes 6 frames. Starting each round a frame late would give fewer than ten, and lost
    // fractions would show in the position.
    h.step(60);  // one second: ten rounds exactly
    EXPECT_EQ(rounds, 10);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    // The very same object comes back: the node runs the action it was given, not a copy.
    EXPECT_EQ(node->getActionByTag(7), loop);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // Time for two more rounds, had the loop not stopped.
    h.step(12);
    EXPECT_EQ(rounds, 10);
}

TEST_F(ActionTest, RepeatRunsTheGivenNumberOfRounds) {
    int calls = 0;
    node->runAction(pf::Repeat::create(
        pf::Sequence::create(pf::DelayTime::create(0.05f), pf::CallFunc::create([&] { ++calls; })), 4));
    // A round is 0.05 s = 3 frames, so the fourth call falls in frame 12. The ten frames after it
    // would hold three more rounds if the count were ignored.
    EXPECT_EQ(framesUntil([&] { return calls == 4; }), 12);
    h.step(10);
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, BezierActionsEndOnTheirEndPoints) {
    // Two control points, then the end. BezierBy takes them relative to the node's start, so from
    // (100, 100) the end is (400, 100).
    pf::BezierConfig c{Vec2(0, 200), Vec2(300, 200), Vec2(300, 0)};
    node->setPosition(100, 100);
    node->runAction(pf::BezierBy::create(0.4f, c));
    h.step(12);  // halfway: the curve's midpoint 0.125·0 + 0.375·c1 + 0.375·c2 + 0.125·end
    // x is 100 + 112.5 + 37.5 = 250; the first control point adds nothing since its x is 0. y is
    // 100 + 150 = 250, from the two control points alone.
    EXPECT_NEAR(node->getPositionX(), 100 + 0.375f * 300 + 0.125f * 300, 0.01);
    EXPECT_NEAR(node->getPositionY(), 100 + 0.75f * 200, 0.01);
    h.step(12);
    EXPECT_EQ(node->getPosition(), Vec2(400, 100));

    node->runAction(
        pf::BezierTo::create(0.3f, pf::BezierConfig{Vec2(0, 0), Vec2(-50, 80), Vec2(17.3f, -4.1f)}));
    h.step(18);
    // BezierTo's end point is absolute: the node lands on it whatever its start, and exactly,
    // although these values have no exact binary form.
    EXPECT_EQ(node->getPosition(), Vec2(17.3f, -4.1f));
}

TEST_F(ActionTest, RemoveSelfRemovesTheNodeAndNothingAfterItRuns) {
    int after = 0;
    // Keeps the node alive once the scene lets go of it; the checks after the removal still read
    // it.
    pf::RefPtr<pf::Node> keep(node);
    node->runAction(pf::Sequence::create(pf::DelayTime::create(0.1f), pf::RemoveSelf::create(),
                                         pf::CallFunc::create([&] { ++after; })));
    h.step(5);
    EXPECT_EQ(node->getParent(), scene);
    // Frame 6, when the delay has elapsed. The call after RemoveSelf would be due in this same
    // frame, so the removal must end the sequence at once.
    h.step();
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(node->isRunning());
    h.step(5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ACallThatStopsAllActionsEndsItsOwnSequenceSafely) {
    int after = 0;
    node->runAction(pf::MoveBy::create(1, Vec2(100, 0)));
    // The call runs from inside the sequence that it stops, so the sequence has to survive its own
    // removal and then not go on to the next part. The unrelated one-second move is stopped as
    // well.
    node->runAction(pf::Sequence::create(pf::CallFunc::create([&] { node->stopAllActions(); }),
                                         pf::CallFunc::create([&] { ++after; })));
    h.step(3);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, EndValuesAreExactForEveryInterpolatingKind) {
    // Start values from which start + change need not round to the target. The exact comparisons
    // below therefore require each action to land on its target value itself, through the easing
    // wrappers too.
    node->setScale(0.3f);
    node->setOpacity(10);
    node->setRotation(350);
    node->runAction(pf::Spawn::create(pf::EaseBackOut::create(pf::ScaleTo::create(0.2f, 1.7f)),
                                      pf::EaseSineOut::create(pf::FadeTo::create(0.2f, 201)),
                                      pf::EaseIn::create(pf::RotateTo::create(0.2f, 20), 2.5f),
                                      pf::EaseOut::create(pf::MoveTo::create(0.2f, Vec2(0.1f, 0.7f)), 3)));
    h.step(12);
    EXPECT_EQ(node->getScaleX(), 1.7f);
    EXPECT_EQ(node->getScaleY(), 1.7f);
    EXPECT_EQ(node->getOpacity(), 201);
    // Ends as 20, not as the equivalent 380 that the way up from 350 leads to.
    EXPECT_EQ(node->getRotation(), 20);  // the short way: +30 degrees through 360
    EXPECT_EQ(node->getPosition(), Vec2(0.1f, 0.7f));
}

TEST_F(ActionTest, RotateToTakesTheShortWay) {
    node->setRotation(350);
    node->runAction(pf::RotateTo::create(0.1f, 20));
    h.step(3);
    // Halfway along +30 degrees is 365, not wrapped to 5 while it turns. The long way, -330
    // degrees, would be at 185 here.
    EXPECT_NEAR(node->getRotation(), 365, 0.01);
}

TEST_F(ActionTest, ShowHideAndReversedActions) {
    node->runAction(
        pf::Sequence::create(pf::Hide::create(), pf::DelayTime::create(0.1f), pf::Show::create()));
    h.step();
    // Hide is instant and acts in the first frame; Show follows in the 6th, once the 0.1 s delay
    // has passed.
    EXPECT_FALSE(node->isVisible());
    h.step(5);
    EXPECT_TRUE(node->isVisible());

    auto* move = pf::MoveBy::create(0.1f, Vec2(30, 40));
    // The reverse is built from the move's offset before either part has run, and brings the node
    // back to its starting point.
    node->runAction(pf::Sequence::create(move, move->reverse()));
    h.step(12);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(ActionTest, PausedDirectorStopsActionsAndAnActionCannotRunTwice) {
    auto* move = pf::MoveBy::create(0.1f, Vec2(10, 0));
    node->runAction(move);
    auto* other = pf::Node::create();
    scene->addChild(other);
    other->runAction(move);  // already running: refused
    EXPECT_TRUE(h.logContains("already runs"));
    pf::Director::getInstance()->pause();
    h.step(10);
    EXPECT_EQ(node->getPositionX(), 0);
    pf::Director::getInstance()->resume();
    // The ten paused frames must not count: the move still needs its full 6 frames after the
    // resume. The refused second run leaves other where it was and does not disturb the first.
    h.step(6);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(other->getPositionX(), 0);
}

TEST_F(ActionTest, ClonesRunIndependently) {
    auto* seq = pf::Sequence::create(pf::MoveBy::create(0.1f, Vec2(5, 0)), pf::ScaleBy::create(0.1f, 2));
    auto* other = pf::Node::create();
    scene->addChild(other);
    node->runAction(seq);
    // Cloned after the original was handed to node, yet free to run on another node: a clone does
    // not take over the original's running state.
    other->runAction(seq->clone());
    // 6 frames for the move and 6 for the scale.
    h.step(12);
    EXPECT_EQ(node->getPositionX(), 5);
    EXPECT_EQ(other->getPositionX(), 5);
    EXPECT_EQ(other->getScale(), 2);
}

}  // namespace

TEST_F(ActionTest, RateEasesCurveReverseAndCloneWithTheirRate) {
    // The three power-of-t wrappers: their curve at a few points, what they reverse into.
    struct Case {
        const char* name;
        // One signature for the three factories, so that the table can hold them side by side.
        std::function<pf::ActionEase*(pf::ActionInterval*, float)> create;
        // EaseIn is t^rate: 0.5^3 = 0.125. EaseOut is t^(1/rate): 0.125^(1/3) = 0.5. EaseInOut
        // bends each half: 0.5 * (2 * 0.25)^2 = 0.125, and mirrored 1 - 0.5 * (2 - 2 * 0.75)^2 =
        // 0.875.
        float rate, t, expected;
        const char* reversed;
    };
    // Names the dynamic type, because the factories, reverse and clone hand back base pointers.
    auto kind = [](const pf::ActionEase* a) -> std::string {
        if (dynamic_cast<const pf::EaseIn*>(a)) return "EaseIn";
        if (dynamic_cast<const pf::EaseOut*>(a)) return "EaseOut";
        if (dynamic_cast<const pf::EaseInOut*>(a)) return "EaseInOut";
        return "?";
    };
    auto in = [](pf::ActionInterval* a, float r) -> pf::ActionEase* { return pf::EaseIn::create(a, r); };
    auto out = [](pf::ActionInterval* a, float r) -> pf::ActionEase* { return pf::EaseOut::create(a, r); };
    auto inOut = [](pf::ActionInterval* a, float r) -> pf::ActionEase* {
        return pf::EaseInOut::create(a, r);
    };
    const Case cases[] = {
        {"EaseIn", in, 2, 0.5f, 0.25f, "EaseOut"},
        {"EaseIn", in, 3, 0.5f, 0.125f, "EaseOut"},
        {"EaseOut", out, 2, 0.25f, 0.5f, "EaseIn"},
        {"EaseOut", out, 3, 0.125f, 0.5f, "EaseIn"},
        {"EaseInOut", inOut, 2, 0.25f, 0.125f, "EaseInOut"},
        {"EaseInOut", inOut, 2, 0.75f, 0.875f, "EaseInOut"},
        {"EaseInOut", inOut, 3, 0.5f, 0.5f, "EaseInOut"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " rate " + std::to_string(c.rate));
        pf::ActionEase* ease = c.create(pf::MoveBy::create(1, Vec2(10, 0)), c.rate);
        ASSERT_NE(ease, nullptr);
        EXPECT_EQ(kind(ease), c.name);
        // The curve is asked directly, without running the action, so no frames are stepped in
        // this test.
        EXPECT_NEAR(ease->ease(c.t), c.expected, 1e-6f);
        EXPECT_EQ(ease->ease(0), 0.0f);
        EXPECT_NEAR(ease->ease(1), 1.0f, 1e-6f);
        // reverse() returns the general action type; the cast below checks that the result is
        // still an easing wrapper. EaseIn and EaseOut turn into each other, while EaseInOut is its
        // own counterpart.
        pf::RefPtr<pf::Action> reversed(ease->reverse());
        auto* back = dynamic_cast<pf::ActionEase*>(reversed.get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(kind(back), c.reversed);
        pf::RefPtr<pf::Action> copy(ease->clone());
        auto* clone = dynamic_cast<pf::ActionEase*>(copy.get());
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(kind(clone), c.name);
        EXPECT_NEAR(clone->ease(c.t), c.expected, 1e-6f);
        // The inner action holds running state, so a wrapper and its clone must not share one.
        EXPECT_NE(clone->getInnerAction(), ease->getInnerAction());
    }
    // With nothing to wrap, create returns null instead of a wrapper around null.
    EXPECT_EQ(pf::EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(pf::EaseOut::create(pf::MoveBy::create(1, Vec2()), 4)->clone()->getRate(), 4.0f);
    // The reverse keeps the rate as it is, 5 and not 1/5: the change of direction lies in the
    // type, not in the number.
    EXPECT_EQ(static_cast<pf::EaseInOut*>(pf::EaseInOut::create(pf::MoveBy::create(1, Vec2()), 5)->reverse())
                  ->getRate(),
              5.0f);
}
