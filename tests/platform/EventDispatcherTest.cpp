// Touch and key dispatch: order, claiming, swallowing, visibility, changes during dispatch.
#include <gtest/gtest.h>

#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"

namespace {

using pf::Vec2;

struct EventTest : ::testing::Test {
    // Frame and design have the same size, so the scale is 1, nothing is cropped and a test can
    // use the same numbers for nodes and touches.
    pftest::HarnessOptions options() {
        pftest::HarnessOptions o;
        o.frameSize = pf::Size(750, 1334);
        o.designSize = pf::Size(750, 1334);
        return o;
    }
    // The callbacks made by listen() write here through the fixture, so it has to be declared
    // before the harness that keeps them.
    std::vector<std::string> journal;  // outlives the harness
    pftest::TestHarness h{options()};
    pf::Scene* scene = nullptr;

    // The scene is on stage before a test body starts, so a box added to it is on stage at once;
    // listeners of nodes off stage hear nothing.
    void SetUp() override {
        scene = pf::Scene::create();
        h.runScene(scene);
    }
    pf::EventDispatcher* dispatcher() { return pf::Director::getInstance()->getEventDispatcher(); }

    // A node covering `area` (world units) that claims touches inside it.
    pf::EventListenerTouchOneByOne* listen(pf::Node* node, const std::string& name, bool swallow,
                                           bool claim = true) {
        auto* l = pf::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The copy capture takes node as a raw pointer and the fixture as this, so both must
        // outlive the listener. The entry is written before the area is checked: "began" means
        // that the listener was asked, not that it claimed the touch. With claim false it is asked
        // and always declines.
        l->onTouchBegan = [=](pf::Touch* t, pf::Event*) {
            journal.push_back("began:" + name);
            return claim && node->getWorldBoundingBox().containsPoint(t->getLocation());
        };
        l->onTouchMoved = [=](pf::Touch*, pf::Event*) { journal.push_back("moved:" + name); };
        l->onTouchEnded = [=](pf::Touch*, pf::Event*) { journal.push_back("ended:" + name); };
        l->onTouchCancelled = [=](pf::Touch*, pf::Event*) { journal.push_back("cancelled:" + name); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // The last parameter of the size is called h2 because h is the harness.
    pf::Node* box(pf::Node* parent, float x, float y, float w, float h2, int z = 0) {
        auto* n = pf::Node::create();
        n->setPosition(x, y);
        n->setContentSize(pf::Size(w, h2));
        parent->addChild(n, z);
        return n;
    }
};

TEST_F(EventTest, FrontMostNodeHearsFirstAndASwallowingClaimStopsTheRest) {
    auto* back = pf::Layer::create();
    auto* front = pf::Layer::create();
    scene->addChild(back, 1);
    scene->addChild(front, 2);
    // The listeners are registered in the order back, panel, front, which differs from the order
    // expected below, so the result must come from the scene graph.
    listen(back, "back", true);
    listen(box(front, 0, 0, 300, 300), "panel", true);
    listen(front, "front", false, false);  // hears but never claims

    // panel claims and swallows, so the other two are not even asked. Moves and ends then go to
    // claimers only.
    h.touchBegin(Vec2(100, 100));
    h.touchMove(Vec2(110, 100));
    h.touchEnd(Vec2(110, 100));
    // panel is the child of front, drawn after it: it is in front of its parent.
    EXPECT_EQ(journal, (std::vector<std::string>{"began:panel", "moved:panel", "ended:panel"}));

    journal.clear();
    // Swallowing takes effect only together with a claim: panel is set to swallow but declines
    // this point, so the touch goes on. Only back gets an end, as the only claimer.
    h.tap(Vec2(500, 500));  // outside the panel: goes on to front, then back, which claims it
    EXPECT_EQ(journal, (std::vector<std::string>{"began:panel", "began:front", "began:back", "ended:back"}));
}

TEST_F(EventTest, WithoutSwallowingEveryClaimerHearsTheTouch) {
    auto* a = box(scene, 0, 0, 400, 400, 1);
    auto* b = box(scene, 0, 0, 400, 400, 2);
    listen(a, "a", false);
    listen(b, "b", false);
    h.tap(Vec2(10, 10));
    // Both are asked before either hears the end, and the front one comes first in both rounds.
    EXPECT_EQ(journal, (std::vector<std::string>{"began:b", "began:a", "ended:b", "ended:a"}));
}

TEST_F(EventTest, EqualZKeepsArrivalOrderAndNegativeZIsBehindTheParent) {
    auto* parent = box(scene, 0, 0, 400, 400);
    auto* first = box(parent, 0, 0, 400, 400, 0);
    auto* second = box(parent, 0, 0, 400, 400, 0);
    auto* under = box(parent, 0, 0, 400, 400, -1);
    // None of them claims, so all four are asked and the full order shows. It is the drawing order
    // reversed: under, parent, first and second are drawn in that order, and the last one drawn is
    // asked first.
    for (auto [n, name] :
         {std::pair{parent, "parent"}, {first, "first"}, {second, "second"}, {under, "under"}})
        listen(n, name, false, false);
    h.touchBegin(Vec2(10, 10));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"began:second", "began:first", "began:parent", "began:under"}));
}

TEST_F(EventTest, InvisibleOrOffStageNodesHearNothing) {
    auto* hiddenParent = box(scene, 0, 0, 400, 400, 3);
    auto* child = box(hiddenParent, 0, 0, 400, 400);
    listen(child, "child", true);
    // Only the parent is hidden, the child's own flag stays on; an invisible ancestor is enough.
    // The parent has the highest z, so the child would otherwise be asked first and swallow the
    // touch.
    hiddenParent->setVisible(false);
    auto* loose = pf::Node::create();  // never added to the scene
    listen(loose, "loose", true);
    auto* visible = box(scene, 0, 0, 400, 400, 1);
    listen(visible, "visible", true);
    h.tap(Vec2(10, 10));
    EXPECT_EQ(journal, (std::vector<std::string>{"began:visible", "ended:visible"}));
}

TEST_F(EventTest, ListenerRemovingItsNodeDuringDispatchIsSafeAndLowerListenersStillHear) {
    auto* lower = box(scene, 0, 0, 400, 400, 1);
    listen(lower, "lower", false);
    auto* top = box(scene, 0, 0, 400, 400, 2);
    auto* l = pf::EventListenerTouchOneByOne::create();
    // The callback removes the very node it is registered for, so it writes its entry first and
    // uses no capture after the removal. top is captured by value, as the plain pointer it is.
    l->onTouchBegan = [&, top](pf::Touch*, pf::Event*) {
        journal.push_back("began:top");
        top->removeFromParent();  // destroys the node and its listener's registration
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, top);
    h.tap(Vec2(10, 10));
    EXPECT_EQ(journal, (std::vector<std::string>{"began:top", "began:lower", "ended:lower"}));
    // Only lower is left, so the removal took effect during the dispatch and not later.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(EventTest, ListenerRemovedByAnEarlierOneIsNotCalledAndAddedOnesWaitForTheNextTouch) {
    auto* a = box(scene, 0, 0, 400, 400, 2);
    auto* b = box(scene, 0, 0, 400, 400, 1);
    auto* lb = listen(b, "b", false);
    auto* la = pf::EventListenerTouchOneByOne::create();
    // a is in front of b, so lb is removed before its turn comes. The new box has z 3, in front of
    // both, and still does not hear the touch during which it was added.
    la->onTouchBegan = [&](pf::Touch*, pf::Event*) {
        journal.push_back("began:a");
        dispatcher()->removeEventListener(lb);
        listen(box(scene, 0, 0, 400, 400, 3), "new", false);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(la, a);
    h.touchBegin(Vec2(10, 10));
    EXPECT_EQ(journal, (std::vector<std::string>{"began:a"}));
    // Nobody claimed this touch, so its end adds no entry; it lifts the finger so that the next
    // begin is a new touch.
    h.touchEnd(Vec2(10, 10));
    journal.clear();
    // Otherwise la would run again at the next touch, hand over the already removed lb and add yet
    // another box.
    dispatcher()->removeEventListener(la);
    h.touchBegin(Vec2(10, 10));
    EXPECT_EQ(journal, (std::vector<std::string>{"began:new"}));
}

TEST_F(EventTest, ClaimedTouchKeepsGoingToItsClaimerWhenTheNodeIsHiddenMidTouch) {
    auto* n = box(scene, 0, 0, 400, 400);
    listen(n, "n", true);
    h.touchBegin(Vec2(10, 10));
    // Visibility counts when listeners are asked about a new touch. A claimer still gets the end,
    // so it is not left in a pressed state.
    n->setVisible(false);
    h.touchEnd(Vec2(10, 10));
    EXPECT_EQ(journal, (std::vector<std::string>{"began:n", "ended:n"}));
}

TEST_F(EventTest, TouchesInProgressAreTheFingersStillDown) {
    EXPECT_TRUE(dispatcher()->getTouchesInProgress().empty());
    h.touchBegin(Vec2(10, 20), 1);
    h.touchBegin(Vec2(30, 40), 2);
    h.touchMove(Vec2(50, 60), 2);
    // Each finger is listed with its latest position, so finger 2 is at (50, 60) and not where it
    // began. No listener is registered here: the record does not depend on anyone claiming the
    // touch. An end and a cancel both take a finger out.
    EXPECT_EQ(dispatcher()->getTouchesInProgress(),
              (std::map<int, Vec2>{{1, Vec2(10, 20)}, {2, Vec2(50, 60)}}));
    h.touchEnd(Vec2(10, 20), 1);
    h.touchCancel(Vec2(50, 60), 2);
    EXPECT_TRUE(dispatcher()->getTouchesInProgress().empty());
}

TEST_F(EventTest, TouchCarriesDesignLocationsThroughTheViewMapping) {
    auto* n = box(scene, 0, 0, 750, 1334);
    std::vector<Vec2> seen;
    auto* l = pf::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](pf::Touch* t, pf::Event*) {
        seen.push_back(t->getLocation());
        // Without the claim onTouchMoved would not be called and three of the four values would be
        // missing.
        return true;
    };
    l->onTouchMoved = [&](pf::Touch* t, pf::Event*) {
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
        seen.push_back(t->getStartLocation());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    h.touchBegin(Vec2(100, 200));
    h.touchMove(Vec2(150, 260));
    // One location from the begin and three from the move. This has to stop the test on failure
    // because the entries are indexed below.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].fuzzyEquals(Vec2(100, 200), 1e-3));
    EXPECT_TRUE(seen[1].fuzzyEquals(Vec2(100, 200), 1e-3));
    EXPECT_TRUE(seen[2].fuzzyEquals(Vec2(150, 260), 1e-3));
    // After a single move the start and the previous location are the same point, (100, 200).
    EXPECT_TRUE(seen[3].fuzzyEquals(Vec2(100, 200), 1e-3));
}

TEST_F(EventTest, StopPropagationAndFixedPriorities) {
    auto* n = box(scene, 0, 0, 400, 400);
    listen(n, "graph", false);
    auto* early = pf::EventListenerTouchOneByOne::create();
    early->onTouchBegan = [&](pf::Touch*, pf::Event*) {
        journal.push_back("began:early");
        return false;
    };
    // A clone is a listener of its own, so it can be registered beside the original. It gets its
    // own callback at once, to be told apart in the journal.
    auto* late = early->clone();
    late->onTouchBegan = [&](pf::Touch*, pf::Event* e) {
        journal.push_back("began:late");
        // Stopping does not depend on claiming: late returns false and the listener after it is
        // still not asked.
        e->stopPropagation();
        return false;
    };
    auto* never = early->clone();
    never->onTouchBegan = [&](pf::Touch*, pf::Event*) {
        journal.push_back("began:never");
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(late, 5);
    dispatcher()->addEventListenerWithFixedPriority(never, 6);
    dispatcher()->addEventListenerWithFixedPriority(early, -5);
    h.touchBegin(Vec2(10, 10));
    // The order is negative fixed priority, then the scene graph, then positive fixed priority,
    // whatever the order of registration. never has 6 and comes after late with 5, which has
    // stopped the event.
    EXPECT_EQ(journal, (std::vector<std::string>{"began:early", "began:graph", "began:late"}));
}

TEST_F(EventTest, BackKeyReachesKeyboardListenersFrontFirstUntilStopped) {
    std::vector<std::string> keys;
    auto add = [&](pf::Node* node, const std::string& name, bool stop) {
        auto* l = pf::EventListenerKeyboard::create();
        // name and stop are captured by value because they are gone when add returns; keys lives
        // until the end of the test, so a reference will do.
        l->onKeyReleased = [&keys, name, stop](pf::KeyCode k, pf::Event* e) {
            keys.push_back(name + ":" + pf::keyCodeName(k));
            if (stop) e->stopPropagation();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    };
    auto* game = box(scene, 0, 0, 10, 10, 1);
    add(game, "game", false);
    h.pressBack();
    auto* dialog = box(scene, 0, 0, 10, 10, 14);
    add(dialog, "dialog", true);
    // dialog has z 14 against 1 for game, so it hears the key first and stops it; game gets no
    // second BACK.
    h.pressBack();
    // With the dialog's listener gone, keys reach game again.
    dispatcher()->removeEventListenersForTarget(dialog);
    h.pressKey(pf::KeyCode::ENTER);
    EXPECT_EQ(keys, (std::vector<std::string>{"game:BACK", "dialog:BACK", "game:ENTER"}));
}

TEST_F(EventTest, RegistrationMistakesAreRefused) {
    auto* n = box(scene, 0, 0, 10, 10);
    auto* l = pf::EventListenerTouchOneByOne::create();
    // A touch listener without onTouchBegan has no way to claim a touch, so it is not registered.
    // The refusal leaves no trace in the listener: the same one is accepted below once its
    // callback is set.
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);  // no onTouchBegan
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
    l->onTouchBegan = [](pf::Touch*, pf::Event*) { return true; };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    // A listener belongs to one node at a time; a second registration is refused even for another
    // node, and the first one stays.
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);  // twice
    EXPECT_EQ(dispatcher()->getListenerCount(), 1u);
    EXPECT_TRUE(h.logContains("already registered"));
    h.touchEnd(Vec2(1, 1));  // an end without a beginning is ignored
}

}  // namespace
