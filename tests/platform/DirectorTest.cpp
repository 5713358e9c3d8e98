// The Director: design resolution (cover policy), scene switching, transitions, frame loop.
#include <gtest/gtest.h>

#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/TransitionFade.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"
#include "tests/platform/Probe.h"

namespace {

using pf::Director;
using pf::Vec2;

// Cover takes the larger of the two ratios frame/design as the scale, so no part of the frame
// stays empty. In the second case 1536/750 = 2.048 beats 2048/1334 = 1.535; the visible height is
// 2048/2.048 = 1000, and the origin is half of what is cropped, (1334 - 1000)/2 = 167.
TEST(DirectorResolution, CoverPolicyScalesUniformlyAndShowsTheCentreOfTheDesignSpace) {
    struct Case {
        pf::Size frame, design, visible;
        Vec2 origin;
    } cases[] = {
        // Same aspect ratio: everything visible.
        {{1080, 1920}, {750, 1333.3334f}, {750, 1333.3334f}, {0, 0}},
        // Frame relatively wider: the design height is cropped, top and bottom alike.
        {{1536, 2048}, {750, 1334}, {750, 1000}, {0, 167}},
        // Frame relatively taller: the sides are cropped.
        {{1080, 1920}, {750, 1000}, {562.5f, 1000}, {93.75f, 0}},
        // Landscape frame with a portrait design.
        {{2048, 1536}, {750, 1334}, {750, 562.5f}, {0, 385.75f}},
    };
    for (const auto& c : cases) {
        pftest::HarnessOptions o;
        o.frameSize = c.frame;
        // The frame size is fixed when the harness is built, so each case needs a new one.
        pftest::TestHarness h(o);
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(c.design.width, c.design.height, pf::ResolutionPolicy::Cover);
        SCOPED_TRACE(testing::Message() << "frame " << c.frame.width << "x" << c.frame.height);
        EXPECT_NEAR(d->getVisibleSize().width, c.visible.width, 1e-2);
        EXPECT_NEAR(d->getVisibleSize().height, c.visible.height, 1e-2);
        EXPECT_NEAR(d->getVisibleOrigin().x, c.origin.x, 1e-2);
        EXPECT_NEAR(d->getVisibleOrigin().y, c.origin.y, 1e-2);
        // The window size stays the whole design size, cropped part included; only the visible
        // size shrinks.
        EXPECT_EQ(d->getWinSize(), c.design);
        // The visible rectangle fills the frame: its corners are the frame's corners.
        Vec2 bottomLeft = d->getView()->designToFrame(c.origin);
        EXPECT_NEAR(bottomLeft.x, 0, 1e-2);
        // Design y grows upwards and frame y downwards, so the bottom left corner lands at the
        // full frame height and the top right corner at y 0.
        EXPECT_NEAR(bottomLeft.y, c.frame.height, 1e-2);
        Vec2 topRight = d->getView()->designToFrame(c.origin + Vec2(c.visible.width, c.visible.height));
        EXPECT_NEAR(topRight.x, c.frame.width, 1e-2);
        EXPECT_NEAR(topRight.y, 0, 1e-2);
        // And the renderer is told so.
        h.step();
        // The renderer learns the rectangle while a frame is drawn, hence the step before this
        // check.
        EXPECT_NEAR(h.renderer().lastVisibleRect().size.width, c.visible.width, 1e-2);
    }
}

TEST(DirectorResolution, WithoutADesignResolutionTheFrameIsTheDesignSpace) {
    pftest::HarnessOptions o;
    o.frameSize = pf::Size(640, 960);
    pftest::TestHarness h(o);
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), pf::Size(640, 960));
    EXPECT_EQ(Director::getInstance()->getVisibleOrigin(), Vec2(0, 0));
}

struct SceneTest : ::testing::Test {
    // Members are destroyed in reverse order, so with these two lines swapped the probes would
    // write their exit entries into a destroyed vector.
    std::vector<std::string> journal;  // before the harness: scenes exit into it at teardown
    pftest::TestHarness h;
    // The scene holds one Probe that writes to the journal under the given name. The caller gets a
    // plain pointer that owns nothing, so a test that reads a scene after it has left the stack
    // keeps a RefPtr to it.
    pf::Scene* makeScene(const std::string& name) {
        auto* s = pf::Scene::create();
        s->addChild(pftest::Probe::create(name, &journal));
        return s;
    }
    // The enter/exit entries of the journal.
    std::vector<std::string> lifecycle() const {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Draw entries are dropped because their number depends on how many frames a test
        // steps.
        for (auto& e : journal)
            if (e.rfind("draw:", 0) != 0) out.push_back(e);
        return out;
    }
    // The cast is unchecked: it holds for scenes from makeScene whose probe is still the first
    // child, and not for a transition.
    pftest::Probe* probe(pf::Scene* s) { return static_cast<pftest::Probe*>(s->getChildren().front()); }
};

TEST_F(SceneTest, ReplacePushAndPopSwitchBetweenFramesAndCleanUpReplacedScenes) {
    Director* d = Director::getInstance();
    pf::Scene* a = makeScene("a");
    // Keeps a alive after the director lets go of it, because its state is read once b has
    // replaced it.
    pf::RefPtr<pf::Scene> keepA(a);
    d->runWithScene(a);
    EXPECT_EQ(d->getRunningScene(), nullptr);  // takes effect in the next frame
    h.step();
    EXPECT_EQ(d->getRunningScene(), a);
    int aTimer = 0;
    a->schedule([&](float) { ++aTimer; }, "tick");

    pf::Scene* b = makeScene("b");
    d->replaceScene(b);
    EXPECT_EQ(d->getRunningScene(), a);
    h.step();
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(a->isScheduled("tick"));  // replaced: cleaned up
    EXPECT_EQ(d->getSceneStackSize(), 1u);

    int bTimer = 0;
    b->schedule([&](float) { ++bTimer; }, "tick");
    pf::Scene* c = makeScene("c");
    d->pushScene(c);
    h.step();
    EXPECT_EQ(d->getRunningScene(), c);
    EXPECT_FALSE(b->isRunning());
    EXPECT_TRUE(b->isScheduled("tick"));  // pushed over: waits, paused
    // Read after the frame of the switch, so a tick that b may still have had in that frame does
    // not matter.
    int before = bTimer;
    h.step(5);
    EXPECT_EQ(bTimer, before);
    d->popScene();
    h.step();
    EXPECT_EQ(d->getRunningScene(), b);
    h.step(2);
    // Three frames have passed since the pop but only two ticks: the frame in which b comes back
    // gives its timer no turn.
    EXPECT_EQ(bTimer, before + 2);
    d->popScene();  // nothing under b: ignored
    h.step();
    EXPECT_EQ(d->getRunningScene(), b);
    // b enters twice, as the same scene and not a rebuilt one, and has no second exit because the
    // last pop was ignored.
    EXPECT_EQ(lifecycle(), (std::vector<std::string>{"enter:a", "exit:a", "enter:b", "exit:b", "enter:c",
                                                     "exit:c", "enter:b"}));
}

TEST_F(SceneTest, FadeTransitionRunsItsDurationThenItsTargetReplacesTheRunningScene) {
    Director* d = Director::getInstance();
    pf::Scene* a = makeScene("a");
    h.runScene(a);
    pf::RefPtr<pf::Scene> keepA(a);
    pf::Scene* b = makeScene("b");
    auto* fade = pf::TransitionFade::create(0.8f, b, pf::Color3B(255, 255, 255));
    d->replaceScene(fade);
    h.step();
    // While the fade runs it is itself the running scene; getRunningOrEnteringScene looks through
    // it to the target.
    EXPECT_EQ(d->getRunningScene(), fade);
    EXPECT_EQ(d->getRunningOrEnteringScene(), b);
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    // Touches are not delivered while the transition runs.
    int touches = 0;
    auto* l = pf::EventListenerTouchOneByOne::create();
    // The comma operator counts the touch and then yields true, so the listener claims it.
    l->onTouchBegan = [&](pf::Touch*, pf::Event*) { return ++touches, true; };
    // b is already running here, so a touch that fails to arrive is held back by the transition
    // and not by b being off stage.
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, b);
    h.step(24);  // 0.4 s: fully coloured
    EXPECT_EQ(fade->getFadeOpacity(), 255);
    h.tap(Vec2(10, 10));
    EXPECT_EQ(touches, 0);

    h.step(21);  // 47 frames of 0.8 s
    EXPECT_EQ(d->getRunningScene(), fade);
    // 0.8 s at 60 frames a second is 48 frames: the fade is still there after 47 and gone after
    // this one.
    h.step();
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(d->getSceneStackSize(), 1u);
    // b enters before a exits, since both are on stage during the fade.
    EXPECT_EQ(lifecycle(), (std::vector<std::string>{"enter:a", "enter:b", "exit:a"}));
    h.tap(Vec2(10, 10));
    // The same tap now arrives, which shows that the listener was in order all along and that the
    // zero above came from the transition.
    EXPECT_EQ(touches, 1);
}

TEST_F(SceneTest, AStackedSceneIsShownEnteringOrWaitingAndAReplacedOneIsNot) {
    Director* d = Director::getInstance();
    pf::Scene* a = makeScene("a");
    pf::RefPtr<pf::Scene> keepA(a);
    h.runScene(a);
    EXPECT_TRUE(d->isStacked(a));
    EXPECT_FALSE(d->isStacked(nullptr));

    // Pushed over (through a transition and after it): a waits.
    pf::Scene* b = makeScene("b");
    pf::RefPtr<pf::Scene> keepB(b);
    d->pushScene(pf::TransitionFade::create(0.5f, b, pf::Color3B(0, 0, 0)));
    // No frame has run since the push: isStacked already counts a change that is still waiting for
    // the next frame.
    EXPECT_TRUE(d->isStacked(a));
    EXPECT_TRUE(d->isStacked(b)) << "the scene the transition leads to";
    h.step(10);
    EXPECT_TRUE(d->isStacked(a));
    EXPECT_TRUE(d->isStacked(b));
    // 0.5 s is 30 frames; 10 and 40 make 50, well past the end of the fade.
    h.step(40);
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_TRUE(d->isStacked(a));

    // Replaced: b is off the stack at once, though the fade still shows it for a while.
    pf::Scene* c = makeScene("c");
    d->replaceScene(pf::TransitionFade::create(0.5f, c, pf::Color3B(0, 0, 0)));
    // Replacing affects only the top entry, so b goes and a, which waits beneath it, stays. Being
    // stacked and being running are different things: b is drawn and running until the fade ends,
    // yet there is no way back to it.
    EXPECT_FALSE(d->isStacked(b));
    h.step(10);
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(d->isStacked(b));
    EXPECT_TRUE(d->isStacked(c));
    EXPECT_TRUE(d->isStacked(a));
}

TEST_F(SceneTest, ANodeAddedToTheEnteringSceneDuringATransitionSurvivesIt) {
    Director* d = Director::getInstance();
    h.runScene(makeScene("a"));
    pf::Scene* b = makeScene("b");
    d->replaceScene(pf::TransitionFade::create(0.5f, b, pf::Color3B::BLACK));
    h.step(5);
    auto* dialog = pf::Node::create();
    dialog->setName("dialog");
    // The running scene is the fade at this moment, and it goes away at the end; a node meant to
    // last has to be added to the entering scene. As b has entered already, the node starts
    // running at once.
    d->getRunningOrEnteringScene()->addChild(dialog, 14);
    EXPECT_TRUE(dialog->isRunning());
    h.stepSeconds(1);
    EXPECT_EQ(d->getRunningScene(), b);
    EXPECT_EQ(h.findByName("dialog"), dialog);
    EXPECT_TRUE(dialog->isRunning());
}

TEST_F(SceneTest, ANewSceneChangeDuringATransitionEndsItFirst) {
    Director* d = Director::getInstance();
    pf::Scene* a = makeScene("a");
    h.runScene(a);
    pf::Scene* b = makeScene("b");
    d->replaceScene(pf::TransitionFade::create(0.8f, b, pf::Color3B::BLACK));
    h.step(10);
    pf::Scene* c = makeScene("c");
    // Only 10 of the first fade's 48 frames have passed. That fade is finished on the spot, so a
    // exits before c enters, and the second fade then leads from b to c.
    d->replaceScene(pf::TransitionFade::create(0.8f, c, pf::Color3B::BLACK));
    h.stepSeconds(1);
    EXPECT_EQ(d->getRunningScene(), c);
    EXPECT_EQ(lifecycle(), (std::vector<std::string>{"enter:a", "enter:b", "exit:a", "enter:c", "exit:b"}));
}

TEST_F(SceneTest, AResetDuringATransitionExitsBothScenes) {
    Director* d = Director::getInstance();
    pf::Scene* a = makeScene("a");
    h.runScene(a);
    pf::Scene* b = makeScene("b");
    // Both scenes are examined after the reset, when the director no longer holds them.
    pf::RefPtr<pf::Scene> keepA(a), keepB(b);
    d->replaceScene(pf::TransitionFade::create(0.8f, b, pf::Color3B::BLACK));
    h.step(3);
    d->reset();
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(lifecycle(), (std::vector<std::string>{"enter:a", "enter:b", "exit:a", "exit:b"}));
    // The harness lives on after the reset, so its backend is put back before the fixture is torn
    // down.
    pf::installBackend(h.backend());
}

TEST_F(SceneTest, PausedStillDrawsAndStoppedDoesNothing) {
    Director* d = Director::getInstance();
    pf::Scene* a = makeScene("a");
    h.runScene(a);
    auto* p = probe(a);
    p->scheduleUpdate();
    // The probe gets both an update callback and an action, so that both kinds of time-driven work
    // are seen to stand still.
    p->runAction(pf::MoveBy::create(1, Vec2(60, 0)));
    d->pause();
    unsigned long frames = h.renderer().totals().frames;
    // This takes the whole journal with its draw entries, unlike lifecycle(), because here the
    // draws are what is counted.
    size_t drawn = journal.size();
    h.step(5);
    EXPECT_EQ(p->updates, 0);
    EXPECT_EQ(p->getPositionX(), 0);
    EXPECT_EQ(h.renderer().totals().frames, frames + 5);
    EXPECT_EQ(journal.size(), drawn + 5);  // five draws of the probe
    d->resume();
    d->stopAnimation();
    h.step(5);
    // Still the five frames from the pause: stopped steps draw nothing, whereas paused ones do.
    EXPECT_EQ(h.renderer().totals().frames, frames + 5);
    EXPECT_EQ(p->updates, 0);
    d->startAnimation();
    h.step(1);
    EXPECT_EQ(p->updates, 1);
    // 60 units in one second make 1 unit for a frame of 1/60 s. The steps spent paused or stopped
    // are not caught up.
    EXPECT_NEAR(p->getPositionX(), 1, 1e-4);
}

TEST_F(SceneTest, AnimationIntervalAndDisplayStatsAreKept) {
    Director* d = Director::getInstance();
    d->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 30);
    // An interval of zero leaves the earlier value in force.
    d->setAnimationInterval(0);  // refused
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 30);
    d->setDisplayStats(false);
    EXPECT_FALSE(d->isDisplayStats());
}

}  // namespace
