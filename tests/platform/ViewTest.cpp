// The view's viewport under frame shape limits (desktop windows of any shape), the mapping of
// touches through it across resizes, the backdrop drawn around it, the text scale of dense
// frames, and mouse-wheel events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessView.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerMouse.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "platform/resources/TextureCache.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "tests/harness/TestHarness.h"

namespace {

// Limits are width over height, so the narrowest shape is the smaller number: 9 / 19.5 is about
// 0.4615 and 3 / 4 is 0.75.
constexpr float kNarrowest = 9.0f / 19.5f;
constexpr float kWidest = 3.0f / 4.0f;

// The tolerance absorbs float noise but still tells a whole-pixel viewport from an unrounded one,
// such as 540 from 540.75. It serves rectangles in frame pixels and in design units alike.
void expectRect(const pf::Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3f);
    EXPECT_NEAR(r.origin.y, y, 1e-3f);
    EXPECT_NEAR(r.size.width, w, 1e-3f);
    EXPECT_NEAR(r.size.height, h, 1e-3f);
}

TEST(View, AViewportOfAShapeWithinTheLimitsBeforeADesignIsSet) {
    // x, y, w and h are the expected viewport in frame pixels. For 1281x721 the widest column is
    // 721 * 0.75 = 540.75, cut to 540, and its margin (1281 - 540) / 2 = 370.5 is cut to 370. For
    // 400x1000 the height is 400 / 0.4615 = 866.67, cut to 866, which leaves (1000 - 866) / 2 = 67
    // above and below.
    const struct {
        pf::Size frame;
        float x, y, w, h;
    } cases[] = {
        {{450, 800}, 0, 0, 450, 800},      // 9:16 phone: the whole frame
        {{600, 800}, 0, 0, 600, 800},      // exactly 3:4: the widest shape, whole
        {{1080, 2340}, 0, 0, 1080, 2340},  // 9:19.5: the narrowest shape, whole
        {{1280, 720}, 370, 0, 540, 720},   // landscape: a 3:4 column in the middle
        {{1000, 1000}, 125, 0, 750, 1000},
        {{1281, 721}, 370, 0, 540, 721},  // rounded down: never wider than 3:4
        {{400, 1000}, 0, 67, 400, 866},   // taller than 9:19.5: a band across
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height)));
        pf::HeadlessView view(c.frame);
        view.setFrameShapeLimits(kNarrowest, kWidest);
        expectRect(view.getViewportRect(), c.x, c.y, c.w, c.h);
        // Checked on the rounded size, because cutting a pixel moves the shape: 540 / 721 stays
        // under 3:4, and 400 / 866 stays just above 9:19.5. The small slack is for frames lying
        // exactly on a limit.
        const float shape = view.getViewportSize().width / view.getViewportSize().height;
        EXPECT_LE(shape, kWidest + 1e-6f);
        EXPECT_GE(shape, kNarrowest - 1e-6f);
        // Without limits the whole frame, as before.
        pf::HeadlessView plain(c.frame);
        expectRect(plain.getViewportRect(), 0, 0, c.frame.width, c.frame.height);
    }
}

TEST(View, AResizeKeepsTheDesignAndScalesTheViewportKeepingItsShape) {
    pf::HeadlessView view(pf::Size(1280, 720));
    view.setFrameShapeLimits(kNarrowest, kWidest);
    // This design is itself 3:4, the shape of the 540x720 viewport, so both axes give the same
    // scale: 540 / 1000 = 720 / 1333.3334 = 0.54.
    view.setDesignResolutionSize(1000, 1333.3334f, pf::ResolutionPolicy::Cover);
    expectRect(view.getViewportRect(), 370, 0, 540, 720);
    EXPECT_NEAR(view.getScaleX(), 0.54f, 1e-5f);
    // A design point (the middle of a board cell) and the pixel under it.
    const pf::Vec2 cell(600, 700);
    const pf::Vec2 before = view.designToFrame(cell);
    EXPECT_NEAR(before.x, 370 + 600 * 0.54f, 0.01f);

    // Once a design is set, its shape decides the viewport, not the limits alone. A 450x800 frame
    // lies within the limits and was used whole in the test above, but here it keeps 3:4: 450 wide
    // gives 600 high at scale 0.45, with (800 - 600) / 2 = 100 left over at each end.
    const struct {
        pf::Size frame;
        float x, y, w, h;
    } sizes[] = {
        {{1920, 1080}, 555, 0, 810, 1080},  // maximised
        {{450, 800}, 0, 100, 450, 600},     // narrower than the game: bands above and below
        {{1280, 720}, 370, 0, 540, 720},    // and back
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(int(s.frame.width)) + "x" + std::to_string(int(s.frame.height)));
        view.setFrameSize(s.frame);
        EXPECT_EQ(view.getDesignResolutionSize(), pf::Size(1000, 1333.3334f));
        expectRect(view.getViewportRect(), s.x, s.y, s.w, s.h);
        expectRect(view.getVisibleRect(), 0, 0, 1000, 1333.3334f);
        // Nothing stretched: one scale both ways.
        EXPECT_FLOAT_EQ(view.getScaleX(), view.getScaleY());
        // The pixel of the cell maps back onto the cell.
        const pf::Vec2 px = view.designToFrame(cell);
        const pf::Vec2 back = view.frameToDesign(px);
        EXPECT_NEAR(back.x, cell.x, 0.01f);
        EXPECT_NEAR(back.y, cell.y, 0.01f);
        // The whole frame in design units: the visible rectangle plus the bands around it.
        const pf::Rect all = view.getFrameDesignRect();
        // In the 1280x720 frame the rectangle is 1280 / 0.54 = 2370.37 design units wide and
        // starts at x = -370 / 0.54 = -685.19, because the design's zero is the viewport's left
        // edge. Multiplying by the scale must give back the frame's width and the left margin.
        EXPECT_NEAR(all.size.width * view.getScaleX(), s.frame.width, 0.01f);
        EXPECT_NEAR(all.size.height * view.getScaleY(), s.frame.height, 0.01f);
        EXPECT_NEAR(-all.origin.x * view.getScaleX(), s.x, 0.01f);
    }
    // The last size equals the first, so the cell must be back at pixel x = 370 + 600 * 0.54 =
    // 694. A resize that accumulated error or kept an old margin would show here.
    EXPECT_NEAR(view.designToFrame(cell).x, before.x, 0.01f);
}

// 1080x1920 is 9:16, inside the limits, and so is the design, so no margin arises. Results are
// compared exactly, not within a tolerance: turning the limits on must not change a single touch
// or rectangle on such a frame.
TEST(View, APhoneShapedFrameMapsAsWithoutLimits) {
    pf::HeadlessView limited(pf::Size(1080, 1920)), plain(pf::Size(1080, 1920));
    limited.setFrameShapeLimits(kNarrowest, kWidest);
    limited.setDesignResolutionSize(750, 1333.3334f, pf::ResolutionPolicy::Cover);
    plain.setDesignResolutionSize(750, 1333.3334f, pf::ResolutionPolicy::Cover);
    EXPECT_EQ(limited.getViewportSize(), limited.getFrameSize());
    EXPECT_EQ(limited.getScaleX(), plain.getScaleX());
    EXPECT_EQ(limited.getVisibleRect(), plain.getVisibleRect());
    EXPECT_EQ(limited.getFrameDesignRect(), plain.getVisibleRect());
    for (const pf::Vec2 px : {pf::Vec2(0, 0), pf::Vec2(540, 960), pf::Vec2(1079, 1919)})
        EXPECT_EQ(limited.frameToDesign(px), plain.frameToDesign(px));
}

// The scale starts from pixels per design unit, here frame width / 750: 450 gives 0.6, raised to
// 1; 1080 gives 1.44, raised to 1.5; 9000 gives 12, held at 4.
TEST(View, TextScaleFollowsDenseFramesOnlyWhenAsked) {
    const struct {
        pf::Size frame;
        bool sharp;
        float scale;
    } cases[] = {
        {{450, 800}, true, 1},       // fewer pixels than design units: 1
        {{1080, 1920}, false, 1},    // off: 1 whatever the density
        {{1080, 1920}, true, 1.5f},  // 1.44 rounded up to a quarter
        {{1500, 2666}, true, 2},     // 2.0
        {{9000, 16000}, true, 4},    // at most 4
    };
    for (const auto& c : cases) {
        pf::HeadlessView view(c.frame);
        view.setSharpText(c.sharp);
        view.setDesignResolutionSize(750, 1333.3334f, pf::ResolutionPolicy::Cover);
        EXPECT_FLOAT_EQ(view.getTextScale(), c.scale) << c.frame.width << " sharp " << c.sharp;
    }
}

TEST(ViewTest, SharpPicturesKeepTheTextureScaleAtTheViewsScaleUpToWhole) {
    {
        pf::HeadlessView view(pf::Size(450, 800));
        view.setDesignResolutionSize(750, 1330, pf::ResolutionPolicy::Cover);
        EXPECT_FLOAT_EQ(pf::TextureCache::getTextureScale(), 1.0f);  // off: pictures whole
        view.setSharpPictures(true);
        // The two axes differ slightly here: 450 / 750 = 0.6 and 800 / 1330 = 0.6015. Cover takes
        // the larger so that the design leaves no gap, and the texture scale must follow that one.
        EXPECT_FLOAT_EQ(pf::TextureCache::getTextureScale(), 800.0f / 1330);
        view.setFrameSize(pf::Size(600, 1064));
        EXPECT_FLOAT_EQ(pf::TextureCache::getTextureScale(), 0.8f);
        // The view's scale is now 1500 / 750 = 2, but the texture scale stops at 1, so pictures
        // are never enlarged beyond their own size.
        view.setFrameSize(pf::Size(1500, 2660));
        EXPECT_FLOAT_EQ(pf::TextureCache::getTextureScale(), 1.0f);
    }
    // The scale belongs to TextureCache as a whole, not to the view, so it is put back for the
    // tests that follow.
    pf::TextureCache::resetTextureScale();
}

// Runs the game in a 1280x720 window with a 3:4 design, so the viewport is the 540x720 column from
// x = 370 to 910 at scale 0.54. The listener records touch locations in design units.
class ViewportFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        pftest::HarnessOptions options;
        options.frameSize = pf::Size(1280, 720);
        // The harness must exist before view() is called, since that reaches through it to the
        // backend.
        harness_ = std::make_unique<pftest::TestHarness>(options);
        view().setFrameShapeLimits(kNarrowest, kWidest);
        pf::Director::getInstance()->setDesignResolutionSize(1000, 1333.3334f, pf::ResolutionPolicy::Cover);
        harness_->runScene(pf::Scene::create());
        auto* touches = pf::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](pf::Touch* t, pf::Event*) {
            began_.push_back(t->getLocation());
            return true;
        };
        touches->onTouchMoved = [this](pf::Touch* t, pf::Event*) { moved_.push_back(t->getLocation()); };
        pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, -1);
    }
    pf::HeadlessView& view() { return harness_->backend().view(); }

    std::unique_ptr<pftest::TestHarness> harness_;
    std::vector<pf::Vec2> began_, moved_;
};

TEST_F(ViewportFrameTest, ATouchOnTheBackdropIsNotDispatchedButADragMayLeaveTheViewport) {
    // x = 100 is left of the viewport's edge at 370. The touch is ended afterwards so that id 0
    // can begin afresh below.
    view().queueTouch(pf::HeadlessView::InputKind::TouchBegan, 0, 100, 300);  // left of the game
    harness_->step();
    EXPECT_TRUE(began_.empty());
    view().queueTouch(pf::HeadlessView::InputKind::TouchEnded, 0, 100, 300);
    harness_->step();

    view().queueTouch(pf::HeadlessView::InputKind::TouchBegan, 0, 640, 360);   // the middle
    view().queueTouch(pf::HeadlessView::InputKind::TouchMoved, 0, 1200, 360);  // out over the backdrop
    harness_->step();
    ASSERT_EQ(began_.size(), 1u);
    // (640 - 370) / 0.54 = 500, half the design's width.
    EXPECT_NEAR(began_[0].x, 500, 0.01f);
    EXPECT_NEAR(began_[0].y, 1333.3334f / 2, 0.01f);
    ASSERT_EQ(moved_.size(), 1u);
    // 830 / 0.54 is about 1537, well past the design's width of 1000: a drag's location is not
    // clamped to the viewport.
    EXPECT_NEAR(moved_[0].x, (1200 - 370) / 0.54f, 0.05f);
}

TEST_F(ViewportFrameTest, TheBackdropIsDrawnOverTheFrameAndTheSceneInTheViewport) {
    // 5000 units exceed the 2370 that the whole window spans, so the layer covers both side bands.
    // The RefPtr keeps it alive for the length of the test.
    pf::RefPtr<pf::LayerColor> backdrop = pf::LayerColor::create(pf::Color4B(10, 20, 30, 255), 5000, 5000);
    pf::Director::getInstance()->setBackdrop(backdrop.get());
    harness_->step();
    const pf::HeadlessRenderer& r = harness_->renderer();
    expectRect(r.lastViewport(), 370, 0, 540, 720);
    expectRect(r.lastViewportDesignRect(), 0, 0, 1000, 1333.3334f);
    // The frame began with the whole window's design rectangle, where the backdrop drew.
    EXPECT_NEAR(r.lastVisibleRect().size.width, 1280 / 0.54f, 0.05f);
    // The scene is empty, so the one submission is the backdrop's.
    EXPECT_EQ(r.lastFrame().triangleSubmissions, 1u);

    // A frame of the game's own shape: no backdrop, no narrowing.
    view().setFrameSize(pf::Size(540, 720));
    harness_->step();
    // 540x720 has the design's own shape and leaves no bands. The empty rectangle means that no
    // viewport was set during this frame.
    EXPECT_EQ(r.lastViewport(), pf::Rect());
    EXPECT_EQ(r.lastFrame().triangleSubmissions, 0u);
    pf::Director::getInstance()->setBackdrop(nullptr);
}

TEST_F(ViewportFrameTest, TheMouseWheelReachesListenersFrontMostFirstWithThePointer) {
    pf::Scene* scene = harness_->runningScene();
    auto* back = pf::Node::create();
    auto* front = pf::Node::create();
    scene->addChild(back, 1);
    scene->addChild(front, 2);
    std::vector<std::string> heard;
    pf::Vec2 where;
    auto listen = [&](pf::Node* node, const std::string& name, bool stop) {
        auto* mouse = pf::EventListenerMouse::create();
        // name and stop are captured by value because the callback outlives this call of listen;
        // heard and where live as long as the test.
        mouse->onMouseScroll = [&heard, &where, name, stop](float dx, float dy, const pf::Vec2& at,
                                                            pf::Event* e) {
            heard.push_back(name + " " + std::to_string(int(dx)) + " " + std::to_string(int(dy)));
            where = at;
            if (stop) e->stopPropagation();
        };
        pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mouse,
                                                                                                  node);
        return mouse;
    };
    pf::EventListenerMouse* frontListener = listen(front, "front", true);
    listen(back, "back", false);
    harness_->step();
    view().queueScroll(0, -1, 640, 360);
    harness_->step();
    // Only the front node hears the wheel, since its listener stops the event before the back
    // one's turn.
    EXPECT_EQ(heard, std::vector<std::string>{"front 0 -1"});
    EXPECT_NEAR(where.x, 500, 0.01f);
    heard.clear();
    // With the front listener disabled, nothing stops the event and it reaches the back node. This
    // scroll is horizontal, so both deltas are seen to arrive in their own place.
    frontListener->setEnabled(false);
    view().queueScroll(2, 0, 640, 360);
    harness_->step();
    EXPECT_EQ(heard, std::vector<std::string>{"back 2 0"});
}

}  // namespace
