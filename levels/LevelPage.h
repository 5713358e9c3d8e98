#pragma once
// LevelPage: one page of the level chooser — up to 28 level buttons of one pack, in 7 rows of
// 4, for the levels 28 x page index to 28 x page index + 27. A page is created empty (the size
// of the visible area) and builds its buttons on the first show(), when the chooser is about
// to bring it into view; a built page stays built.
//
// A button shows its level's state on the progress store at the time it is built: the
// "working" picture for the pack's current level, "done" for any other open level, "undo" for
// a locked one (numbered in teal instead of white), and in the senior pack a perfect mark on
// levels solved within their solution's length. A locked button only clicks; an open one
// switches to the play scene of its level.
//
// Rows are horizontal boxes stacked by this vertical box; buttons are widgets, so a drag
// that starts on one turns the pages. Owned by the chooser's page view; game thread only.

#include <string>

#include "platform/ui/VBox.h"

namespace pf {
class HBox;
class Ref;
class Widget;
}  // namespace pf

class LevelPage : public pf::VBox {
public:
    static constexpr int kLevelsPerPage = 28;
    static constexpr int kRowsPerPage = 7;
    static constexpr int kButtonsPerRow = 4;

    // An empty page of the pack (senior = false classic, true senior); null on failure.
    static LevelPage* create(bool senior, int pageIndex);
    bool init(bool senior, int pageIndex);
    using pf::VBox::init;

    // Builds the rows on the first call; later calls do nothing.
    void show();
    // A built page is kept: nothing to do.
    void hide() {}

    // Row r of this page (a box of up to 4 buttons), or null when it would be empty.
    pf::HBox* createLine(int row);
    // The button of level index (tag = index), or null when the pack has no such level.
    pf::Widget* createLevel(int level);
    void onLevelClick(pf::Ref* sender);

    int getPageIndex() const { return pageIndex_; }
    bool isLoaded() const { return loaded_; }
    bool isSenior() const { return senior_; }

    std::string getDescriptionKind() const override { return "LevelPage"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    LevelPage() = default;
    friend pf::CreateAccess;

private:
    int pageIndex_ = 0;
    bool loaded_ = false;
    bool senior_ = false;
};
