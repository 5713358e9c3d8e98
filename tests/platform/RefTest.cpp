// Reference counting, the autorelease pool and RefPtr.
#include <gtest/gtest.h>

#include "platform/base/AutoreleasePool.h"
#include "platform/base/Ref.h"
#include "platform/base/RefPtr.h"
#include "platform/scene/Node.h"
#include "tests/harness/TestHarness.h"

namespace {

struct Counted : pf::Ref {
    explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
    ~Counted() override { --*alive_; }
    int* alive_;
};

TEST(Ref, AutoreleasedObjectDiesWithThePoolUnlessRetained) {
    int alive = 0;
    auto* kept = new Counted(&alive);
    kept->autorelease();
    auto* dropped = new Counted(&alive);
    dropped->autorelease();
    kept->retain();
    EXPECT_EQ(alive, 2);
    pf::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(alive, 0);
}

TEST(Ref, RefPtrRetainsAndReleasesAcrossCopiesMovesAndSelfAssignment) {
    int alive = 0;
    {
        pf::RefPtr<Counted> a(new Counted(&alive));
        a->release();  // the RefPtr now holds the only reference
        pf::RefPtr<Counted> b = a;
        EXPECT_EQ(a->getReferenceCount(), 2u);
        pf::RefPtr<Counted> c = std::move(b);
        EXPECT_FALSE(b);
        EXPECT_EQ(c->getReferenceCount(), 2u);
        c = c.get();  // self-assignment through a raw pointer must not free it
        EXPECT_EQ(alive, 1);
        c = nullptr;
        EXPECT_EQ(a->getReferenceCount(), 1u);
    }
    EXPECT_EQ(alive, 0);
}

TEST(Ref, PoolDrainsObjectsAutoreleasedWhileDraining) {
    pftest::TestHarness h;
    // A parent dropped by the pool releases its child, which was also only autoreleased once.
    pf::Node* parent = pf::Node::create();
    pf::Node* child = pf::Node::create();
    parent->addChild(child);
    pf::RefPtr<pf::Node> watch(child);
    pf::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(watch->getReferenceCount(), 1u);  // only our RefPtr is left
    EXPECT_EQ(watch->getParent(), nullptr);
}

}  // namespace
