// Creation of autoreleased objects (pf::create, pf::createWith) and a screen's scene
// (Scene::createHolding).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/base/AutoreleasePool.h"
#include "platform/base/Create.h"
#include "platform/core/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"

namespace {

// Built only through create: constructor, destructor and every init are private, with
// access granted once to pf::CreateAccess, as the platform's own classes do.
class Built : public pf::Ref {
public:
    // The count is never reset and carries over from test to test, so a test reads it first and
    // compares with that value afterwards. It also answers once the object is gone, when no member
    // may be read.
    static int destroyed;

    // The three ways a create() builds one, each named from inside the class.
    static Built* byInit(bool succeed) { return pf::create<Built>(succeed); }
    static Built* byMember(bool succeed) { return pf::createWith<Built>(&Built::initWithResult, succeed); }
    // The lambda is written inside the class, so it may call the private initWithResult; the same
    // lambda in a test body would not compile.
    static Built* byCallable(bool succeed) {
        return pf::createWith<Built>([&](Built* b) { return b->initWithResult(succeed); });
    }

    // A move-only type: an argument copied anywhere on the way to init would not compile.
    std::unique_ptr<int> payload;
    std::string how;

private:
    Built() = default;
    // Private, so a test cannot delete a Built itself; it goes away through its reference count.
    ~Built() override { ++destroyed; }
    friend pf::CreateAccess;

    bool init(bool succeed) { return succeed; }
    // Ownership is taken before the check, so a refused call has still consumed the argument. An
    // empty pointer makes init fail, which gives the tests a failure caused by the argument
    // itself.
    bool init(std::unique_ptr<int> p) {
        payload = std::move(p);
        return payload != nullptr;
    }
    // A named string chooses this overload and a moved one the next, so the prefix in how tells
    // whether the caller's kind of argument survived the forwarding.
    bool init(const std::string& s) {
        how = "copied " + s;
        return true;
    }
    bool init(std::string&& s) {
        // The text is copied into how first, because the next statement empties s.
        how = "moved " + s;
        s.clear();  // shows the caller's own string arrived, not a copy
        return true;
    }
    bool initWithResult(bool succeed) { return succeed; }
};
int Built::destroyed = 0;

// One signature for all three ways, so a single loop body can put the same demands on them.
struct Way {
    const char* name;
    Built* (*create)(bool succeed);
};
const Way kWays[] = {
    {"create: init", &Built::byInit},
    {"createWith: member function", &Built::byMember},
    {"createWith: callable", &Built::byCallable},
};

pf::AutoreleasePool& pool() {
    return pf::AutoreleasePool::getInstance();
}

TEST(Create, FailedInitDeletesTheObjectAndGivesNull) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const int destroyed = Built::destroyed;
        const size_t pooled = pool().size();
        EXPECT_EQ(way.create(false), nullptr);
        EXPECT_EQ(Built::destroyed, destroyed + 1);
        // An entry left in the pool would point at the deleted object and be released again at the
        // next clear.
        EXPECT_EQ(pool().size(), pooled);
    }
}

TEST(Create, SuccessHandsTheOnlyReferenceToThePool) {
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        const int destroyed = Built::destroyed;
        Built* b = way.create(true);
        ASSERT_NE(b, nullptr);
        // The count is 1 although b is held here too: the raw pointer does not count, and the one
        // reference is the pool's. That is why clear() below destroys the object and b must not be
        // used after it.
        EXPECT_EQ(b->getReferenceCount(), 1u);
        EXPECT_TRUE(pool().contains(b));
        EXPECT_EQ(Built::destroyed, destroyed);
        pool().clear();
        EXPECT_EQ(Built::destroyed, destroyed + 1);
    }
}

TEST(Create, ArgumentsReachInitAsTheCallerPassedThem) {
    const int destroyed = Built::destroyed;

    Built* withPayload = pf::create<Built>(std::make_unique<int>(7));
    ASSERT_NE(withPayload, nullptr);
    ASSERT_NE(withPayload->payload, nullptr);
    EXPECT_EQ(*withPayload->payload, 7);
    EXPECT_EQ(pf::create<Built>(std::unique_ptr<int>()), nullptr);  // init refused the empty one

    std::string text = "caption";
    Built* copied = pf::create<Built>(text);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->how, "copied caption");
    EXPECT_EQ(text, "caption");
    // text is empty afterwards because init clears it through the reference; a plain move would
    // leave its value unspecified.
    Built* moved = pf::create<Built>(std::move(text));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->how, "moved caption");
    EXPECT_TRUE(text.empty());

    // createWith passes its extra arguments on the same way.
    Built* viaCallable = pf::createWith<Built>(
        [](Built* b, std::unique_ptr<int> p, std::string& out) {
            // The callable takes the place of init, so it stores the pointer itself; it can do so
            // from outside the class because payload is public.
            b->payload = std::move(p);
            out = "seen";
            return true;
        },
        std::make_unique<int>(3), text);
    ASSERT_NE(viaCallable, nullptr);
    ASSERT_NE(viaCallable->payload, nullptr);
    EXPECT_EQ(*viaCallable->payload, 3);
    EXPECT_EQ(text, "seen");

    pool().clear();
    // Five: the objects with payloads 7 and 3, the copied and the moved one, and the one whose
    // init refused the empty pointer.
    EXPECT_EQ(Built::destroyed, destroyed + 5);
}

TEST(SceneCreateHolding, NoContentNoSceneOtherwiseASceneWithOnlyThatContent) {
    pftest::TestHarness h;
    // Read after the harness is built, so that anything its construction pooled is already
    // counted.
    const size_t pooled = pool().size();
    EXPECT_EQ(pf::Scene::createHolding(nullptr), nullptr);
    EXPECT_EQ(pool().size(), pooled);  // no scene was built

    pf::Node* content = pf::Node::create();
    content->setTag(5);
    content->setName("screen");
    pf::Scene* scene = pf::Scene::createHolding(content);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0], content);
    EXPECT_EQ(content->getParent(), scene);
    EXPECT_EQ(content->getLocalZOrder(), 0);
    EXPECT_EQ(content->getTag(), 5);
    EXPECT_EQ(content->getName(), "screen");
    // The content's tag 5 stays with the content and is not taken over by the scene.
    EXPECT_EQ(scene->getTag(), pf::Node::INVALID_TAG);
    EXPECT_EQ(scene->getContentSize(), pf::Director::getInstance()->getVisibleSize());  // initialised
}

}  // namespace
