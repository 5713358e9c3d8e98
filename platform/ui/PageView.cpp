/*
 * Adds page logic to the scroll view through its hooks: the press is recorded, moves update the
 * current index, and a release picks a target page and animates to it. The index is the shared
 * state; scrollToPage sets it before the animation starts, while the container's x is always minus
 * the index times the view width once settled. Layout has to run before positions are computed, so
 * the public scroll methods force it first.
 */
#include "platform/ui/PageView.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"

namespace pf {

namespace {
// A drag farther than this fraction of the page width turns the page.
constexpr float kTurnThreshold = 0.15f;
constexpr float kSettleSeconds = 0.3f;
}  // namespace

PageView* PageView::create() {
    return pf::create<PageView>();
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    ScrollView::setDirection(Direction::HORIZONTAL);
    setBounceEnabled(true);
    // An inertia glide could come to rest between two pages, so releases are left to the settle in
    // handleRelease.
    setInertiaScrollEnabled(false);
    return true;
}

void PageView::addPage(Widget* page) {
    insertPage(page, pages_.size());
}

void PageView::insertPage(Widget* page, size_t index) {
    if (page == nullptr) return;
    if (page->getParent() != nullptr) {
        log("PageView: page already has a parent; ignored");
        return;
    }
    // An index past the end appends the page.
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + long(index), page);
    addChild(page);
    if (currentPage_ < 0) currentPage_ = 0;
    requestDoLayout();
}

void PageView::removePage(Widget* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it != pages_.end()) removePageAtIndex(size_t(it - pages_.begin()));
}

void PageView::removePageAtIndex(size_t index) {
    if (index >= pages_.size()) return;
    Widget* page = pages_[index];
    // The entry leaves pages_ before the child is removed, as the page may not outlive
    // removeChild.
    pages_.erase(pages_.begin() + long(index));
    removeChild(page, true);
    // Removing any page of three while the last (2) is current leaves two pages, so the index
    // becomes 1. The layout is then forced and the container moved to match.
    currentPage_ = pages_.empty() ? -1 : clampPage(currentPage_);
    requestDoLayout();
    forceDoLayout();
    if (currentPage_ >= 0) setCurrentPageIndex(currentPage_);
}

void PageView::removeAllPages() {
    pages_.clear();
    getInnerContainer()->removeAllChildrenWithCleanup(true);
    currentPage_ = -1;
    requestDoLayout();
}

long PageView::clampPage(long index) const {
    if (pages_.empty()) return -1;
    return std::clamp(index, 0L, long(pages_.size()) - 1);
}

// The container moves left as pages advance, hence the minus sign. At width 300 and x -460 the
// quotient is 1.53, which rounds to page 2; beyond either end the result is clamped.
long PageView::nearestPage() const {
    float width = getContentSize().width;
    if (pages_.empty() || width <= 0) return -1;
    return clampPage(std::lround(-getInnerContainer()->getPositionX() / width));
}

void PageView::setCurrentPageIndex(long index) {
    forceDoLayout();
    if (pages_.empty()) return;
    // A running animation would otherwise pull the container away again on the next update. The
    // position is set directly, not through moveInnerTo, so no event is sent.
    stopAutoScroll();
    currentPage_ = clampPage(index);
    getInnerContainer()->setPosition(-float(currentPage_) * getContentSize().width,
                                     getInnerContainer()->getPositionY());
}

void PageView::scrollToPage(long index, float seconds) {
    forceDoLayout();
    if (pages_.empty()) return;
    currentPage_ = clampPage(index);
    startAutoScroll(Vec2(-float(currentPage_) * getContentSize().width, getInnerContainer()->getPositionY()),
                    seconds, true);
}

void PageView::doLayout() {
    Layout* inner = getInnerContainer();
    pages_.erase(
        std::remove_if(pages_.begin(), pages_.end(), [inner](Widget* w) { return w->getParent() != inner; }),
        pages_.end());
    const Size view = getContentSize();
    setInnerContainerSize(Size(view.width * float(pages_.size()), view.height));
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i];
        const Size s(page->getContentSize().width * page->getScaleX(),
                     page->getContentSize().height * page->getScaleY());
        // The anchor offset puts the page's lower-left corner at its slot: with view and page 300
        // wide and an anchor of 0.5, page 1 gets x 450.
        const Vec2 ap = page->getAnchorPoint();
        page->setPosition(view.width * float(i) + ap.x * s.width, ap.y * s.height);
    }
    currentPage_ = clampPage(currentPage_);
    Layout::doLayout();
}

void PageView::handlePress(const Vec2& location) {
    ScrollView::handlePress(location);
    // Read after the base call, which runs any pending layout and may change both values.
    pageAtPress_ = currentPage_;
    xAtPress_ = getInnerContainer()->getPositionX();
}

void PageView::handleRelease() {
    if (!isScrolling()) return;
    bool dragged = isDragStarted();
    ScrollView::handleRelease();  // reports SCROLLING_ENDED; the settle below replaces a bounce
    if (pages_.empty()) return;
    float width = getContentSize().width;
    if (!dragged) {
        // A tap: settle only if a press interrupted an earlier settle.
        float home = -float(currentPage_) * width;
        if (getInnerContainer()->getPositionX() != home) scrollToPage(currentPage_, kSettleSeconds);
        return;
    }
    float moved = getInnerContainer()->getPositionX() - xAtPress_;  // > 0: dragged right
    long target = nearestPage();
    // A short but clear drag still turns the page. At width 300 the limit is 45: dragging 60 to
    // the left from page 0 leaves page 0 nearest, so the target becomes 1. A drag of 200 already
    // has page 1 nearest and needs no correction.
    if (width > 0 && std::fabs(moved) > width * kTurnThreshold && target == pageAtPress_) {
        target = clampPage(pageAtPress_ + (moved < 0 ? 1 : -1));
    }
    scrollToPage(target, kSettleSeconds);
}

// The callback is copied so that it can replace itself while running, and the view is held in case
// it is released there.
void PageView::onAutoScrollEnded() {
    RefPtr<PageView> keep(this);
    if (pageCallback_) {
        PageCallback callback = pageCallback_;
        callback(this, EventType::TURNING);
    }
}

void PageView::dispatchEvent(ScrollView::EventType type) {
    if (type != ScrollView::EventType::SCROLLING) return;
    // During a settle the index set by scrollToPage must stand, so it follows the container only
    // while isScrolling holds.
    if (isScrolling()) currentPage_ = nearestPage();
    if (pageCallback_) {
        PageCallback callback = pageCallback_;
        callback(this, EventType::SCROLLING);
    }
}

void PageView::addDescriptionFields(Json::Value& fields) const {
    ScrollView::addDescriptionFields(fields);
    fields["pages"] = Json::UInt64(pages_.size());
    fields["currentPage"] = Json::Int64(currentPage_);
}

}  // namespace pf
