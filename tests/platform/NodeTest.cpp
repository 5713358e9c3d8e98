// The scene graph: child order, drawing order, life on stage, spaces, cascading.
#include <gtest/gtest.h>

#include "platform/actions/Actions.h"
#include "platform/core/Director.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"
#include "tests/platform/Probe.h"

namespace {

using pf::Vec2;
using pftest::Probe;

// Lists the names in the order getChildren returns them, so comparing the result checks the
// parent's sorting as well as its membership.
std::vector<std::string> names(const pf::Node* parent) {
    std::vector<std::string> out;
    for (auto* c : parent->getChildren()) out.push_back(c->getName());
    return out;
}

// Keeps the draw entries of a Probe journal and strips their five-character prefix, so "draw:back"
// becomes "back". Enter and exit entries are dropped, which lets a test compare drawing order
// alone.
std::vector<std::string> draws(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (auto& s : journal)
        if (s.rfind("draw:", 0) == 0) out.push_back(s.substr(5));
    return out;
}

TEST(Node, ChildrenSortByZThenArrivalAndReorderGoesBehindEquals) {
    pftest::TestHarness h;
    auto* parent = pf::Node::create();
    parent->addChild(Probe::create("a"), 1);
    parent->addChild(Probe::create("b"), 0);
    parent->addChild(Probe::create("c"), 1);
    parent->addChild(Probe::create("d"), -1);
    parent->addChild(Probe::create("e"), 0);
    // Sorted by z first: d at -1, then b and e at 0, then a and c at 1. Within one z the order of
    // adding decides.
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
    parent->getChildByName("b")->setLocalZOrder(1);  // joins z 1 behind a and c
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
    parent->getChildByName("c")->setLocalZOrder(1);  // unchanged z keeps its place
    EXPECT_EQ(names(parent), (std::vector<std::string>{"d", "e", "a", "c", "b"}));
}

TEST(Node, VisitDrawsNegativeZThenSelfThenTheRestAndSkipsInvisible) {
    std::vector<std::string> journal;  // outlives the harness, whose end makes the probes exit
    pftest::TestHarness h;
    auto* scene = pf::Scene::create();
    auto* root = Probe::create("root", &journal);
    scene->addChild(root);
    root->addChild(Probe::create("front", &journal), 2);
    root->addChild(Probe::create("back", &journal), -3);
    auto* hidden = Probe::create("hidden", &journal);
    hidden->addChild(Probe::create("hiddenChild", &journal));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    root->addChild(Probe::create("same", &journal), 2);
    h.runScene(scene);
    // Running the scene has already written entries; clearing them leaves exactly the one frame
    // that step draws.
    journal.clear();
    h.step();
    // Only back has a negative z, so it precedes root. Hidden has z 0 and would come next, but
    // being invisible it also takes its visible child out of the drawing. Front and same share z 2
    // and keep the order they were added in.
    EXPECT_EQ(draws(journal), (std::vector<std::string>{"back", "root", "front", "same"}));
}

TEST(Node, AddAndRemoveDriveEnterExitAndRemovalStopsActionsAndTimers) {
    std::vector<std::string> journal;  // outlives the harness, whose end makes the probes exit
    pftest::TestHarness h;
    auto* scene = pf::Scene::create();
    h.runScene(scene);
    auto* p = Probe::create("p", &journal);
    auto* child = Probe::create("child", &journal);
    p->addChild(child);
    int fired = 0;
    p->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");
    p->runAction(pf::MoveBy::create(1, Vec2(100, 0)));
    // Having a child, a timer and an action does not put p on stage; only joining the running
    // scene does.
    EXPECT_EQ(p->enters, 0);
    scene->addChild(p);
    // Probe calls the base onEnter before writing its note, and the base enters the children, so
    // the child's entry comes first.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter:child", "enter:p"}));
    EXPECT_TRUE(p->isRunning());
    // Three frames move p part of the way but stay well short of the 0.5 s timer, so both are
    // still pending when p is removed.
    h.step(3);
    float x = p->getPositionX();
    EXPECT_GT(x, 0);

    // Holds p, and through it the child, past the removal, so that their counters and state can
    // still be read.
    pf::RefPtr<Probe> keep(p);
    p->removeFromParent();
    EXPECT_FALSE(p->isRunning());
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(p->exits, 1);
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(p->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(p->isScheduled("later"));
    // One second is enough for both the timer and the rest of the move. An unchanged fired and x
    // show that neither survived the removal.
    h.stepSeconds(1);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(p->getPositionX(), x);
}

TEST(Node, TimersAndActionsOfANodeOffStageWaitUntilItEnters) {
    pftest::TestHarness h;
    auto* scene = pf::Scene::create();
    h.runScene(scene);
    auto* n = pf::Node::create();
    n->runAction(pf::MoveBy::create(0.1f, Vec2(10, 0)));
    int fired = 0;
    n->scheduleOnce([&](float) { ++fired; }, 0.05f, "t");
    // Ten frames are longer than the timer's 0.05 s and the move's 0.1 s, so either would have
    // finished if time counted off stage.
    h.step(10);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(fired, 0);
    scene->addChild(n);
    // Six frames make 0.1 s, counted from entering: the timer is due in the third and the move
    // ends in the sixth, exactly at 10.
    h.step(6);
    EXPECT_EQ(n->getPositionX(), 10);
    EXPECT_EQ(fired, 1);
}

TEST(Node, RemovalWithoutCleanupKeepsActionsForReAdding) {
    pftest::TestHarness h;
    auto* scene = pf::Scene::create();
    h.runScene(scene);
    auto* n = pf::Node::create();
    scene->addChild(n);
    n->runAction(pf::MoveBy::create(0.1f, Vec2(10, 0)));
    // Half of the 0.1 s move; the other three frames follow after the node is added again.
    h.step(3);
    pf::RefPtr<pf::Node> keep(n);
    n->removeFromParentAndCleanup(false);
    h.step(10);  // paused off stage
    // The action is still counted after ten frames off stage. Had its clock kept running, the move
    // would have ended long ago.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene->addChild(n);
    h.step(3);
    EXPECT_EQ(n->getPositionX(), 10);
}

TEST(Node, UpdateRunsEveryFrameWithDt) {
    pftest::TestHarness h;
    auto* scene = pf::Scene::create();
    auto* p = Probe::create("p");
    scene->addChild(p);
    // Scheduled before the node is on stage; the updates start once the scene runs.
    p->scheduleUpdate();
    h.runScene(scene);  // the frame that puts the scene on stage does not update it yet
    h.step(5);
    EXPECT_EQ(p->updates, 5);
    EXPECT_FLOAT_EQ(p->lastDt, pftest::TestHarness::kFrameDt);
    p->unscheduleUpdate();
    h.step(2);
    EXPECT_EQ(p->updates, 5);
}

TEST(Node, SpacesFollowPositionAnchorScaleAndRotation) {
    pftest::TestHarness h;
    auto* parent = pf::Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto* child = pf::Node::create();
    child->setContentSize(pf::Size(40, 20));
    child->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    child->setPosition(10, 10);
    parent->addChild(child);
    // The child's centre sits at (10, 10) in the parent, (120, 220) in the world.
    Vec2 w = child->convertToWorldSpaceAR(Vec2::ZERO);
    // The parent's scale applies to the child's position before the parent's own position is
    // added: 100 + 2 * 10 and 200 + 2 * 10.
    EXPECT_FLOAT_EQ(w.x, 120);
    EXPECT_FLOAT_EQ(w.y, 220);
    // Without the AR suffix, the point is measured from the child's lower left corner, so its
    // centre reads as half its size, (20, 10), and not as zero.
    Vec2 local = child->convertToNodeSpace(Vec2(120, 220));
    EXPECT_NEAR(local.x, 20, 1e-4);
    EXPECT_NEAR(local.y, 10, 1e-4);
    // This box is in the parent's space, before the parent's scale: the centre (10, 10) less half
    // the size gives (-10, 0).
    EXPECT_EQ(child->getBoundingBox(), pf::Rect(-10, 0, 40, 20));
    pf::Rect world = child->getWorldBoundingBox();
    // In the world, the left edge is 100 + 2 * -10 = 80 and the width is 2 * 40.
    EXPECT_FLOAT_EQ(world.origin.x, 80);
    EXPECT_FLOAT_EQ(world.size.width, 80);

    // A clockwise quarter turn around the anchor: the right edge's centre goes below it.
    child->setRotation(90);
    // The offset (20, 0) turns to (0, -20), and the parent's scale doubles it, so y is 220 - 40 =
    // 180.
    Vec2 right = child->convertToWorldSpaceAR(Vec2(20, 0));
    EXPECT_NEAR(right.x, 120, 1e-3);
    EXPECT_NEAR(right.y, 180, 1e-3);
    // The box stays aligned to the parent's axes, so a quarter turn swaps width and height.
    pf::Rect rotated = child->getBoundingBox();
    EXPECT_NEAR(rotated.size.width, 20, 1e-3);
    EXPECT_NEAR(rotated.size.height, 40, 1e-3);
}

TEST(Node, OpacityAndColourCascadeOnlyWhenTheParentCascades) {
    pftest::TestHarness h;
    auto* parent = pf::Node::create();
    auto* child = pf::Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(128);
    parent->setColor(pf::Color3B(255, 0, 128));
    // Without cascading, the child shows its own 128 and ignores the parent's.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // Cascading multiplies the two: 128 * 128 / 255 is about 64.25, shown as 64. Enabling it takes
    // effect at once, on values that were set earlier.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    // Colour has a switch of its own, so turning on the opacity cascade leaves it alone. Once it
    // is on, the white child takes the parent's colour unchanged.
    EXPECT_EQ(child->getDisplayedColor(), pf::Color3B::WHITE);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), pf::Color3B(255, 0, 128));
}

TEST(Node, TreeGuardsAgainstMisuse) {
    pftest::TestHarness h;
    auto* a = pf::Node::create();
    auto* b = pf::Node::create();
    a->addChild(b);
    b->addChild(a);  // a cycle
    // The second addChild is refused and changes nothing: a stays a root and keeps b as its child.
    EXPECT_EQ(a->getParent(), nullptr);
    auto* c = pf::Node::create();
    c->addChild(b);  // already has a parent
    EXPECT_EQ(b->getParent(), a);
    // A null child is ignored, so the count still covers b alone.
    a->addChild(nullptr);
    EXPECT_EQ(a->getChildrenCount(), 1u);
    EXPECT_EQ(a->getChildByTag(42), nullptr);
    b->setTag(42);
    EXPECT_EQ(a->getChildByTag(42), b);
    a->removeChildByTag(42);
    EXPECT_EQ(a->getChildrenCount(), 0u);
}

TEST(Node, RemoveAllChildrenExitsEveryChild) {
    pftest::TestHarness h;
    auto* scene = pf::Scene::create();
    auto* a = Probe::create("a");
    auto* b = Probe::create("b");
    scene->addChild(a);
    scene->addChild(b);
    h.runScene(scene);
    // The scene drops its references to the children, so these keep them alive for the checks that
    // follow.
    pf::RefPtr<Probe> ka(a), kb(b);
    scene->removeAllChildren();
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(b->exits, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(a->getParent(), nullptr);
}

}  // namespace
