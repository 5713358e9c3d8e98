// List and page views: layout of items, dragging with and without bounce, taps on items,
// page index and page events.

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/HBox.h"
#include "platform/ui/LinearLayoutParameter.h"
#include "platform/ui/ListView.h"
#include "platform/ui/PageView.h"
#include "platform/ui/VBox.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

// Exercises scrolling containers through simulated drags and taps, then reads back the container
// position, page index and events. The list fixture holds 24 rows in a view too short for them,
// and the page fixture holds three pages as large as the view; both get their items from row.
// Positions are exact because sizes, margins and finger paths are fixed, and animations are given
// half a second of stepped time to settle. The last test lays out nested boxes directly and
// involves no scrolling.
Widget* row(float w, float h) {
    Widget* item = Widget::create();
    item->setContentSize(Size(w, h));
    return item;
}

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        list = ListView::create();
        list->setContentSize(Size(400, 300));
        list->setPosition(100, 100);  // spans 100..500 × 100..400 on screen
        list->setItemsMargin(10);
        // With inertia off the container stays where the finger leaves it, so positions can be
        // compared right after a drag.
        list->setInertiaScrollEnabled(false);
        for (int i = 0; i < 24; ++i) list->pushBackCustomItem(row(400, 50));
        scene->addChild(list);
        fx.harness().runScene(scene);
    }
    // Runs from -1130, the top rows showing, to 0, the bottom rows showing: the content is 1430
    // high and the view 300.
    float innerY() { return list->getInnerContainerPosition().y; }

    restest::Fixture fx;
    ListView* list = nullptr;
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithMargins) {
    EXPECT_EQ(list->getInnerContainerSize(), Size(400, 24 * 50 + 23 * 10));
    EXPECT_FLOAT_EQ(innerY(), 300 - 1430);  // the first items are shown
    // Widgets have centred anchors.
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 1430 - 25);
    // One row and one margin lower, 50 + 10 = 60; the 25 is half a row, down to its centre.
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionY(), 1430 - 60 - 25);
    EXPECT_FLOAT_EQ(list->getItem(23)->getPositionY(), 25);
    list->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(), 0);
    list->jumpToTop();
    EXPECT_FLOAT_EQ(innerY(), -1130);
}

TEST_F(ListViewTest, DraggingMovesTheContainerWithTheFinger) {
    // The finger moves up 200 and the container with it, to -930, which brings later rows into
    // view.
    fx.harness().drag(Vec2(300, 150), Vec2(300, 350), 4);
    EXPECT_FLOAT_EQ(innerY(), -1130 + 200);
    list->setInnerContainerPosition(Vec2(0, -500));
    EXPECT_FLOAT_EQ(innerY(), -500);
}

TEST_F(ListViewTest, WithoutBounceTheContainerStopsAtTheTop) {
    // A downward drag from the top has nowhere to go: -1130 is already the limit.
    fx.harness().drag(Vec2(300, 350), Vec2(300, 150), 4);
    EXPECT_FLOAT_EQ(innerY(), -1130);
}

TEST_F(ListViewTest, BouncePullsPastTheEdgeAndSpringsBack) {
    list->setBounceEnabled(true);
    std::vector<ScrollView::EventType> events;
    list->addEventListener([&](Ref*, ScrollView::EventType t) { events.push_back(t); });
    auto& h = fx.harness();
    h.touchBegin(Vec2(300, 350));
    h.touchMove(Vec2(300, 250));
    // The finger moved 100 down, the container only 50.
    EXPECT_FLOAT_EQ(innerY(), -1130 - 50);  // half speed past the edge
    h.touchEnd(Vec2(300, 250));
    h.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(innerY(), -1130);
    // Looks only for presence, so neither the order of the events nor how often each occurs
    // matters.
    auto has = [&](ScrollView::EventType t) {
        return std::find(events.begin(), events.end(), t) != events.end();
    };
    EXPECT_TRUE(has(ScrollView::EventType::SCROLLING_BEGAN));
    EXPECT_TRUE(has(ScrollView::EventType::BOUNCE_TOP));
    EXPECT_TRUE(has(ScrollView::EventType::AUTOSCROLL_ENDED));
}

TEST_F(ListViewTest, TapOnItemClicksAndDragOverItemScrollsInstead) {
    int clicks = 0;
    Widget* first = list->getItem(0);
    first->setTouchEnabled(true);
    first->addClickEventListener([&](Ref*) { ++clicks; });
    // Item 0 occupies the top 50 units of the view: y 350..400 on screen.
    fx.harness().tap(Vec2(300, 375));
    EXPECT_EQ(clicks, 1);
    // Starts on the same point as the tap and ends above the view's top edge at 400. The list
    // still follows the full 175 units, and the item gets no second click.
    fx.harness().drag(Vec2(300, 375), Vec2(300, 550), 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(innerY(), -1130 + 175);
}

TEST_F(ListViewTest, ItemsOutsideTheClipAreNotTouchable) {
    int clicks = 0;
    Widget* last = list->getItem(23);  // far below the view
    last->setTouchEnabled(true);
    last->addClickEventListener([&](Ref*) { ++clicks; });
    // (200, 25) is the middle of a 400 × 50 row. On screen its y is 100 - 1130 + 25 = -1005, far
    // under the view's bottom edge at 100.
    Vec2 world = last->convertToWorldSpace(Vec2(200, 25));
    // Guards the premise: a point inside the view would make the tap below prove nothing about
    // clipping.
    ASSERT_LT(world.y, 100);
    fx.harness().tap(world);
    EXPECT_EQ(clicks, 0);
}

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* scene = Scene::create();
        pages = PageView::create();
        pages->setContentSize(Size(400, 300));
        pages->setPosition(100, 100);
        for (int i = 0; i < 3; ++i) {
            Widget* page = row(400, 300);
            // Overrides the centred anchor so that a page's position is its left edge; page 2 is
            // then at 2 × 400 = 800.
            page->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            pages->addPage(page);
        }
        pages->addEventListener([this](Ref*, PageView::EventType t) {
            // Anything other than TURNING is counted as scrolling.
            if (t == PageView::EventType::TURNING)
                ++turning;
            else
                ++scrolling;
        });
        scene->addChild(pages);
        fx.harness().runScene(scene);
    }
    restest::Fixture fx;
    PageView* pages = nullptr;
    int turning = 0;
    int scrolling = 0;
};

TEST_F(PageViewTest, PagesSitSideBySide) {
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getInnerContainerSize(), Size(1200, 300));
    EXPECT_FLOAT_EQ(pages->getItem(2)->getPositionX(), 800);
}

TEST_F(PageViewTest, DragPastTheThresholdTurnsOnePage) {
    fx.harness().drag(Vec2(400, 250), Vec2(250, 250), 5);  // 150 left
    EXPECT_GT(scrolling, 0);
    // Letting go does not report the turn yet; that comes once the page has settled during the
    // frames stepped next.
    EXPECT_EQ(turning, 0);
    fx.harness().stepSeconds(0.5);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -400);
    EXPECT_EQ(turning, 1);
}

TEST_F(PageViewTest, ShortDragSettlesBack) {
    // 30 units is too little to turn a page 400 wide, while the 150 of the previous test is
    // enough.
    fx.harness().drag(Vec2(400, 250), Vec2(370, 250), 3);
    fx.harness().stepSeconds(0.5);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
}

TEST_F(PageViewTest, DraggingBeforeTheFirstPageBouncesBack) {
    // 250 units is more than enough to turn a page, but there is none before the first, so the
    // view returns to 0.
    fx.harness().drag(Vec2(200, 250), Vec2(450, 250), 5);
    fx.harness().stepSeconds(0.5);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, 0);
}

TEST_F(PageViewTest, ScrollToPageAnimatesAndReportsTurning) {
    pages->scrollToPage(2);
    // The index changes at once, while the container needs the following frames to arrive at -800.
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    fx.harness().stepSeconds(0.5);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -800);
    // Passing over page 1 on the way does not count as a turn of its own.
    EXPECT_EQ(turning, 1);
    pages->scrollToPage(7);  // clamped to the last page
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
}

TEST_F(PageViewTest, SetCurrentPageIndexJumpsWithoutEvents) {
    pages->setCurrentPageIndex(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -400);
    // Leaves 30 frames for a delayed event to show up before checking that none did.
    fx.harness().step(30);
    EXPECT_EQ(turning, 0);
}

TEST(PageViewEmptyTest, NoPagesMeansIndexMinusOne) {
    restest::Fixture fx;
    PageView* pages = PageView::create();
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
    // With no pages there is no last page to clamp to, so the request leaves the index at -1.
    pages->scrollToPage(1);
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
}

TEST(LinearLayoutTest, BoxesStackWidgetsWithMarginsAndGravity) {
    restest::Fixture fx;
    VBox* page = VBox::create(Size(750, 1000));
    for (int r = 0; r < 2; ++r) {
        HBox* line = HBox::create(Size(750, 118));
        auto* p = LinearLayoutParameter::create();
        // The second margin value is the top one: the first line's bottom edge is at 1000 - 102 -
        // 118 = 780, the second's at 780 - 40 - 118 = 622.
        p->setMargin(Margin(0, r == 0 ? 102 : 40, 0, 0));
        line->setLayoutParameter(p);
        for (int c = 0; c < 4; ++c) {
            Widget* button = row(118, 118);
            auto* bp = LinearLayoutParameter::create();
            // Four buttons and three gaps take 4 × 118 + 3 × 52 = 628, so a left margin of 61 on
            // the first button centres the group in 750.
            bp->setMargin(Margin(c == 0 ? (750 - 628) / 2.0f : 52, 0, 0, 0));
            button->setLayoutParameter(bp);
            line->addChild(button);
        }
        page->addChild(line);
    }
    page->forceDoLayout();
    auto* first = dynamic_cast<HBox*>(page->getChildren()[0]);
    auto* second = dynamic_cast<HBox*>(page->getChildren()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->getPositionY(), 1000 - 102 - 118);
    EXPECT_FLOAT_EQ(second->getPositionY(), 1000 - 102 - 118 - 40 - 118);
    // The line is laid out itself before its buttons' positions are read.
    first->forceDoLayout();
    const auto& buttons = first->getChildren();
    // 61 is the button's left edge and 59 half its width, as its anchor is centred. The second
    // comes to 290.
    EXPECT_FLOAT_EQ(buttons[0]->getPositionX(), 61 + 59);
    EXPECT_FLOAT_EQ(buttons[1]->getPositionX(), 61 + 118 + 52 + 59);
    EXPECT_FLOAT_EQ(buttons[3]->getPositionX() + 59 + 61, 750);  // four buttons centred
    EXPECT_FLOAT_EQ(buttons[0]->getPositionY(), 118 - 59);

    auto* centred = LinearLayoutParameter::create();
    centred->setGravity(LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL);
    // Takes the place of the parameter that held the top margin; the layout has to run again
    // before the position is read.
    first->setLayoutParameter(centred);
    page->forceDoLayout();
    EXPECT_FLOAT_EQ(first->getPositionX(), 0);  // as wide as the page: centred is flush
}

}  // namespace
