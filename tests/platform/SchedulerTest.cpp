// Timers, update functions and the game-thread queue.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/core/Director.h"
#include "platform/core/Scheduler.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"

namespace {

// Puts one node on a running scene and counts frames by hand, so a test can state in which frame a
// timer fires. Frame numbers start at 1 for the first run after SetUp; frames run inside runScene
// are not counted.
struct SchedulerTest : ::testing::Test {
    pftest::TestHarness h;
    pf::Node* node = nullptr;
    std::vector<int> fired;  // frame numbers
    int frame = 0;
    void SetUp() override {
        auto* scene = pf::Scene::create();
        // The node has to be on stage, since timers of a node off stage wait.
        node = pf::Node::create();
        scene->addChild(node);
        h.runScene(scene);
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so a callback running inside it records the number of its
            // own frame.
            ++frame;
            h.step();
        }
    }
    // Makes a callback that notes the current frame in fired. It refers to the fixture, so a test
    // can reset both fired and frame between cases.
    std::function<void(float)> mark() {
        return [this](float) { fired.push_back(frame); };
    }
};

TEST_F(SchedulerTest, OneShotFiresOnceInTheFrameItsDelayHasElapsed) {
    node->scheduleOnce(mark(), 0.1f, "a");
    EXPECT_TRUE(node->isScheduled("a"));
    run(20);
    // 0.1 s is six frames; running twenty shows that it does not fire again.
    EXPECT_EQ(fired, std::vector<int>{6});
    EXPECT_FALSE(node->isScheduled("a"));
}

TEST_F(SchedulerTest, ANewOneShotWithTheSameKeyReplacesTheOld) {
    int old = 0;
    node->scheduleOnce([&](float) { ++old; }, 0.1f, "k");
    run(3);
    node->scheduleOnce(mark(), 0.1f, "k");  // restarts from now
    run(20);
    EXPECT_EQ(old, 0);
    // The replacement was made after frame 3 and waits its full six frames, giving 9. The old
    // timer would have fired in frame 6.
    EXPECT_EQ(fired, std::vector<int>{9});
    // Other keys and other targets are independent.
    auto* other = pf::Node::create();
    h.runningScene()->addChild(other);
    fired.clear();
    // Three timers due in the same frame, where each pair differs in node or key. If either were
    // left out of the timer's identity, one would replace another and fewer than three would fire.
    node->scheduleOnce(mark(), 0.05f, "k");
    other->scheduleOnce(mark(), 0.05f, "k");
    node->scheduleOnce(mark(), 0.05f, "j");
    run(3);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(SchedulerTest, RepeatingTimersFireOnTheirIntervalsAfterTheDelay) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> frames;
    } cases[] = {
        {0.1f, 2, 0, {6, 12, 18}},  // first after one interval, then 2 more
        {0.1f, 1, 0.05f, {3, 9}},   // first after the delay
        {0, 2, 0, {1, 2, 3}},       // every frame
        {0.05f, pf::Node::REPEAT_FOREVER, 0, {3, 6, 9, 12, 15, 18}},
    };
    for (const auto& c : cases) {
        fired.clear();
        // Each row counts from 1 again, which works because the previous row's timer is
        // unscheduled at the end of the loop.
        frame = 0;
        // The repeat count is the number of firings after the first, so 2 gives three in all. A
        // delay replaces the first interval: with 0.05 s the first firing is in frame 3, the next
        // six frames later.
        node->schedule(mark(), c.interval, c.repeat, c.delay, "r");
        run(18);
        EXPECT_EQ(fired, c.frames) << "interval " << c.interval << " repeat " << c.repeat;
        node->unschedule("r");
    }
}

TEST_F(SchedulerTest, ALongFrameFiresOncePerIntervalItCovers) {
    int count = 0;
    node->schedule([&](float) { ++count; }, 0.1f, "r");
    // 0.35 s covers three whole intervals, and the 0.05 s left over is kept. The next 0.05 s
    // completes the fourth.
    pf::Director::getInstance()->mainLoop(0.35f);
    EXPECT_EQ(count, 3);
    pf::Director::getInstance()->mainLoop(0.05f);
    EXPECT_EQ(count, 4);
}

TEST_F(SchedulerTest, ACallbackMayUnscheduleItselfOrRescheduleItsKey) {
    int a = 0;
    node->schedule(
        [&](float) {
            // The timer is removed during its own second call, with a zero interval that would
            // otherwise fire in each of the 30 frames.
            if (++a == 2) node->unschedule("a");
        },
        0.0f, "a");
    int b = 0;
    // The function captures itself by reference to schedule its next run, so this variable must
    // live as long as the timer can fire. The third call schedules nothing, which ends the chain.
    std::function<void(float)> again = [&](float) {
        ++b;
        if (b < 3) node->scheduleOnce(again, 0.05f, "b");  // replaces the timer that is running
    };
    node->scheduleOnce(again, 0.05f, "b");
    run(30);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
}

TEST_F(SchedulerTest, ACallbackRemovingItsOwnNodeIsSafe) {
    int count = 0;
    node->schedule(
        [&](float) {
            ++count;
            node->removeFromParent();  // the node is destroyed once the callback returns
        },
        0.0f, "bye");
    // The four frames after the removal show that the timer went with its node.
    run(5);
    EXPECT_EQ(count, 1);
}

TEST_F(SchedulerTest, FunctionsFromWorkerThreadsRunOnTheGameThreadInOrderAtTheNextFrame) {
    pf::Scheduler* scheduler = pf::Director::getInstance()->getScheduler();
    const int kThreads = 8, kPerThread = 500;
    // One list per worker, appended to by the queued functions. They are expected on the game
    // thread alone, so the lists need no lock; offThread is atomic to count any that run
    // elsewhere.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offThread{0};
    std::thread::id gameThread = std::this_thread::get_id();
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                // t and i are captured by value, because the function runs after the loops have
                // moved on.
                scheduler->performFunctionInGameThread([&, t, i] {
                    if (std::this_thread::get_id() != gameThread) ++offThread;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // After the join everything is queued, so a single frame must run all 4000 functions.
    for (auto& w : workers) w.join();
    EXPECT_TRUE(seen[0].empty());  // nothing runs before the next frame
    run(1);
    EXPECT_EQ(offThread.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread));
        // Order is checked within each worker only; how the workers interleave is left open.
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST_F(SchedulerTest, WorkersQueueingWhileFramesRunLoseNothing) {
    pf::Scheduler* scheduler = pf::Director::getInstance()->getScheduler();
    std::atomic<bool> stop{false};
    // A plain int is enough, as it is changed only by functions run in the game thread's frames;
    // queued is counted by the worker.
    int ran = 0;
    std::atomic<int> queued{0};
    std::thread worker([&] {
        while (!stop) {
            scheduler->performFunctionInGameThread([&] { ++ran; });
            ++queued;
        }
    });
    run(200);
    stop = true;
    worker.join();
    // Must follow the join: the worker may queue more after the last of the 200 frames, and this
    // frame runs what is left.
    run(1);
    EXPECT_EQ(ran, queued.load());
}

TEST_F(SchedulerTest, QueuedFunctionsRunWhilePausedButNotWhileStopped) {
    pf::Director* d = pf::Director::getInstance();
    int ran = 0;
    d->pause();
    d->getScheduler()->performFunctionInGameThread([&] { ++ran; });
    run(1);
    EXPECT_EQ(ran, 1);
    // Resumed first, so that the next part tests stopping alone.
    d->resume();
    d->stopAnimation();
    d->getScheduler()->performFunctionInGameThread([&] { ++ran; });
    run(3);
    EXPECT_EQ(ran, 1);
    // The function queued while stopped was held, not dropped, and runs in the first frame after
    // the restart.
    d->startAnimation();
    run(1);
    EXPECT_EQ(ran, 2);
}

TEST_F(SchedulerTest, UpdateFunctionsRunByPriority) {
    pf::Scheduler* s = pf::Director::getInstance()->getScheduler();
    std::vector<int> order;
    // Only the addresses are used, as three distinct targets; the values are never read.
    int a, b, c;
    // Lower priorities run first, so b at -1 goes ahead of a and c, which share 5 and keep the
    // order they were scheduled in.
    s->scheduleUpdate([&](float) { order.push_back(2); }, &a, 5, false);
    s->scheduleUpdate([&](float) { order.push_back(0); }, &b, -1, false);
    s->scheduleUpdate([&](float) { order.push_back(1); }, &c, 5, false);  // same priority: after a
    run(1);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
    // The harness outlives this function, while the callbacks refer to its local order, so they
    // have to be removed before it returns.
    s->unscheduleUpdate(&a);
    s->unscheduleUpdate(&b);
    s->unscheduleUpdate(&c);
}

}  // namespace
