#pragma once
// LevelChooser: the screen on which the player picks a level of one pack. The pack's levels
// on pages of 28 (LevelPage) that are swiped sideways, over the skin's background and scenery
// with the swimming fish, a page indicator (a white thumb on a teal track, one thumb width per
// page) and a home and a settings button at the bottom.
//
// It opens on the page of the pack's current level (the last page when that level lies
// beyond it). Every page exists from the start but is empty; the page in view and its two
// neighbours are built (LevelPage::show) when the view opens and whenever it settles on a
// new page, and stay built. The thumb moves by as many widths as pages were jumped.
// The screen is rebuilt every time it is entered, so its marks show the progress of that
// moment.
//
// Desktop ways to turn pages, besides dragging: the mouse wheel (a notch forward or left is
// the page before, back or right the page after), the arrow keys (left/up before,
// right/down after), Page Up / Page Down, Home and End (first and last page). The back key
// (Escape) goes back where the player came from, the play scene of the pack: it opens the
// pack's current level, as pressing its button would; a settings panel open over the screen
// takes the key first and closes.
//
// Ownership: the scene graph owns the layer and its nodes; the page view and the thumb are
// children. Game thread only.

#include <string>

#include "platform/scene/Layer.h"
#include "platform/ui/PageView.h"

namespace pf {
class LayerColor;
class Ref;
class Scene;
}  // namespace pf

class LevelPage;

class LevelChooser : public pf::Layer {
public:
    enum kTag { kTagHome = 1, kTagSetting = 2 };

    // A new scene holding one chooser of the pack (null when it cannot be built).
    static pf::Scene* createScene(bool senior);
    static LevelChooser* create(bool senior);
    bool init(bool senior);
    using pf::Layer::init;

    // (number of levels + 27) / 28.
    int getNumOfPages() const;
    int getCurrentPage() const { return currentPage_; }
    bool isSenior() const { return senior_; }
    pf::PageView* getPageView() const { return pageView_; }
    pf::LayerColor* getThumb() const { return thumb_; }
    // The page at index of the page view, or null outside it.
    LevelPage* getPage(int index) const;

    // Builds the current page and its two neighbours.
    void preparePages();
    void showPage(int index);
    // Built pages are kept: only looks the page up.
    void hidePage(int index);

    // The page view's listener: follows the page in view.
    void onScrollEvent(pf::Ref* sender, pf::PageView::EventType type);
    void onMenuClick(pf::Ref* sender);

    // Scrolls to the page `delta` pages from the one in view (clamped to the pack's pages);
    // false when that is the page in view already.
    bool turnPage(int delta);
    // Scrolls to page (clamped); false when it is in view already.
    bool goToPage(int page);
    // Leaves for the pack's current level (the back key); once.
    void goBack();
    bool isLeaving() const { return leaving_; }

    void onEnter() override;
    void onExit() override;

    std::string getDescriptionKind() const override { return "LevelChooser"; }

protected:
    LevelChooser() = default;
    friend pf::CreateAccess;

    void createPages();
    void createScroller();
    void createMenu();

private:
    pf::PageView* pageView_ = nullptr;  // child, or none before createPages
    pf::LayerColor* thumb_ = nullptr;   // child, or none before createScroller
    int currentPage_ = 0;
    bool senior_ = false;
    bool leaving_ = false;
    float wheel_ = 0;  // wheel notches not yet turned into a page (precise devices)
};
