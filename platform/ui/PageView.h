#pragma once
// PageView: a horizontal scroll view of pages, each as wide as the view, that settles on
// one page after every drag.
//
// Pages are widgets placed side by side (page i's lower-left corner at i × view width).
// While a finger drags, the current page index follows the page nearest to the view and a
// SCROLLING event is sent for every move. On release the view settles (animated, 0.3 s):
// on the next or previous page when the drag went more than 15% of the width that way,
// else back on the nearest page; a TURNING event follows when it has settled.
// scrollToPage animates to a page (index set at once, TURNING when settled);
// setCurrentPageIndex jumps there without events. With no pages the index is −1.
// Game thread only.

#include <functional>
#include <vector>

#include "platform/ui/ScrollView.h"

namespace pf {

class PageView : public ScrollView {
public:
    enum class EventType { TURNING, SCROLLING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, size_t index);
    void removePage(Widget* page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    const std::vector<Widget*>& getPages() const { return pages_; }
    // The page at index, or null.
    Widget* getItem(size_t index) const { return index < pages_.size() ? pages_[index] : nullptr; }

    long getCurrentPageIndex() const { return currentPage_; }
    void setCurrentPageIndex(long index);
    void scrollToPage(long index, float seconds = 0.3f);
    void scrollToItem(long index) { scrollToPage(index); }

    // Hides the scroll view's listener: a page view reports page events.
    void addEventListener(const PageCallback& callback) { pageCallback_ = callback; }

    void doLayout() override;
    std::string getDescriptionKind() const override { return "PageView"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    PageView() = default;
    friend CreateAccess;
    void handlePress(const Vec2& location) override;
    void handleRelease() override;
    void onAutoScrollEnded() override;
    void dispatchEvent(ScrollView::EventType type) override;

private:
    long nearestPage() const;
    long clampPage(long index) const;

    std::vector<Widget*> pages_;  // children of the inner container
    long currentPage_ = -1;
    long pageAtPress_ = -1;
    float xAtPress_ = 0;
    PageCallback pageCallback_;
};

}  // namespace pf
