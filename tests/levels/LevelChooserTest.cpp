/*
 * Runs the level chooser screen in a test harness and checks what it builds, where it places
 * things and how it answers taps, drags, keys and the wheel. A test sets up stored progress or a
 * level file first and opens the chooser after that, because the start page and the button
 * pictures follow from that state. Pages are built a moment after the scene starts, and page turns
 * take time too, so the tests step the harness forward before they look at the result. The page
 * index, the thumb position and the set of built pages are checked together, since all three must
 * agree after a turn.
 */
#include "levels/LevelChooser.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/SecureSettings.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/LevelPage.h"
#include "platform/core/Director.h"
#include "platform/core/TransitionScene.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Menu.h"
#include "tests/harness/ScreenTestEnv.h"
#include "ui/SettingLayer.h"

namespace {

// Width of the track the thumb slides along. The pages share it evenly, so 20 pages give a thumb
// of 500 / 20 = 25.
constexpr float kTrackWidth = 500;

// The picture a level button shows ("" when it has none).
std::string pictureOf(const pf::Node* node) {
    // A null node also ends up here as "", because dynamic_cast of a null pointer gives null. A
    // button that was not built thus fails the picture comparison instead of crashing the test.
    auto* button = dynamic_cast<const pf::Button*>(node);
    if (!button || !button->getRendererNormal() || !button->getRendererNormal()->getSpriteFrame()) return "";
    return button->getRendererNormal()->getSpriteFrame()->getName();
}

// Returns the first label among the direct children, or null. The node itself must not be null, so
// check the button before calling this.
const pf::Label* numberOf(const pf::Node* button) {
    for (pf::Node* child : button->getChildren())
        if (auto* label = dynamic_cast<pf::Label*>(child)) return label;
    return nullptr;
}

// The perfect mark on a button, or null.
const pf::Sprite* perfectMarkOf(const pf::Node* button) {
    // Matches on part of the frame name because the full name carries the language, as in
    // "lvs/perfect_en.png". Sprites without a frame are passed over.
    for (pf::Node* child : button->getChildren())
        if (auto* sprite = dynamic_cast<pf::Sprite*>(child))
            if (sprite->getSpriteFrame() &&
                sprite->getSpriteFrame()->getName().find("perfect") != std::string::npos)
                return sprite;
    return nullptr;
}

}  // namespace

// Shared helpers for the chooser tests. Level and page indexes start at 0, while the number
// printed on a button is the index plus one.
class LevelChooserTest : public ScreenTest {
protected:
    // Launches (the title loads the sheets), then opens the chooser of the pack and lets its
    // "setpage" step run.
    LevelChooser* open(bool senior) {
        launch();
        harness_->runScene(LevelChooser::createScene(senior));
        // Must be longer than the 0.1 s delay of the page build. Afterwards the current page and
        // its direct neighbours hold buttons, and pages further away are still empty.
        harness_->stepSeconds(0.15);
        return find<LevelChooser>("LevelChooser");
    }
    // The button of level index on the chooser's page (null when it is not built).
    pf::Node* button(LevelChooser* chooser, int level) {
        // Integer division picks the page: with 28 levels per page, level 27 is on page 0 and
        // level 30 on page 1. The tag searched for is the index within the whole pack, not the
        // place on the page.
        LevelPage* page = chooser->getPage(level / LevelPage::kLevelsPerPage);
        return page ? harness_->findByTag(level, page) : nullptr;
    }
    // Distance of the thumb from the left end of the track: 0 on the first page, then one thumb
    // width more per page.
    float thumbLeft(LevelChooser* chooser) const { return chooser->getThumb()->getPositionX() - trackLeft(); }
    static float trackLeft() { return (getVisibleWidth() - kTrackWidth) / 2; }
    // Needs at least one page, since it divides by the page count. The empty pack test compares
    // with kTrackWidth instead.
    static float thumbWidth(LevelChooser* chooser) { return kTrackWidth / chooser->getNumOfPages(); }
    // An unbuilt page still exists as a node, but has no children. A failed ASSERT here leaves
    // this helper, not the calling test, which carries on with its next line.
    void expectBuilt(LevelChooser* chooser, std::initializer_list<int> built,
                     std::initializer_list<int> empty) {
        for (int p : built) {
            ASSERT_NE(chooser->getPage(p), nullptr) << p;
            EXPECT_TRUE(chooser->getPage(p)->isLoaded()) << "page " << p;
        }
        for (int p : empty) {
            ASSERT_NE(chooser->getPage(p), nullptr) << p;
            EXPECT_FALSE(chooser->getPage(p)->isLoaded()) << "page " << p;
            EXPECT_EQ(chooser->getPage(p)->getChildrenCount(), 0u) << "page " << p;
        }
    }
};

TEST_F(LevelChooserTest, OpensOnThePageOfTheCurrentLevel) {
    const int classic = LevelManager::getInstance()->getNumOfLevels(false);
    // The page count and the cases below depend on this pack size: 560 / 28 = 20 pages, with level
    // 559 the last one on page 19.
    ASSERT_EQ(classic, 560);
    const int pages = 20;
    const struct {
        int current;
        int page;
    } cases[] = {
        {0, 0},           {27, 0},
        {28, 1},          {30, 1},
        {559, pages - 1}, {100000, pages - 1},  // a stored level beyond the last page opens the last page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // A new harness for each row keeps the cases apart. The current level is stored after this
        // and before the chooser is created, so that the chooser opens on its page.
        startHarness("en");
        SecureSettings::setInt(LevelManager::kCurLevel, c.current);
        launch();
        // Does not use open(), which would step past the delayed build and hide the state before
        // it.
        harness_->runScene(LevelChooser::createScene(false));
        LevelChooser* chooser = find<LevelChooser>("LevelChooser");
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->getNumOfPages(), pages);
        EXPECT_EQ(chooser->getCurrentPage(), c.page);
        // The thumb is placed at once; the pages are built by the step 0.1 s later.
        EXPECT_NEAR(thumbLeft(chooser), thumbWidth(chooser) * c.page, 0.01);
        EXPECT_NEAR(chooser->getThumb()->getContentSize().width, 25, 0.01);
        EXPECT_FALSE(chooser->getPage(c.page)->isLoaded());
        harness_->stepSeconds(0.15);
        EXPECT_EQ(chooser->getPageView()->getCurrentPageIndex(), c.page);
        EXPECT_NEAR(thumbLeft(chooser), thumbWidth(chooser) * c.page, 0.01);  // not moved by the step
        // Only the page in view and its direct neighbours are built. At the ends that makes two
        // pages: 0 and 1 for page 0, 18 and 19 for page 19.
        for (int p = 0; p < pages; ++p)
            EXPECT_EQ(chooser->getPage(p)->isLoaded(), std::abs(p - c.page) <= 1) << "page " << p;
    }
}

TEST_F(LevelChooserTest, AJumpOfTwoPagesMovesTheThumbTwiceAndBuildsAroundTheNewPage) {
    LevelChooser* chooser = open(false);
    ASSERT_NE(chooser, nullptr);
    expectBuilt(chooser, {0, 1}, {2, 3});
    const float t = thumbWidth(chooser);

    // Starts from page 0 with pages 0 and 1 built. The jump passes page 1, so the thumb must end
    // two widths along, at 2 * 25 = 50, and not one.
    chooser->getPageView()->scrollToPage(2);
    harness_->stepSeconds(0.5);
    EXPECT_EQ(chooser->getCurrentPage(), 2);
    EXPECT_NEAR(thumbLeft(chooser), 2 * t, 0.01);
    // Pages 1 to 3 surround the new page. Page 0 is out of that range but stays built: turning
    // away from a page does not empty it.
    expectBuilt(chooser, {0, 1, 2, 3}, {4, 5});
}

TEST_F(LevelChooserTest, ASwipeTurnsOnePageAndBuildsTheNextOne) {
    LevelChooser* chooser = open(false);
    ASSERT_NE(chooser, nullptr);
    const float t = thumbWidth(chooser);
    const float y = getVisibleHeight() / 2;
    // Starting on a button: the drag turns the page and does not press the button.
    harness_->drag(worldCentre(button(chooser, 6)), worldCentre(button(chooser, 6)) - pf::Vec2(400, 0), 8);
    harness_->stepSeconds(0.5);
    EXPECT_EQ(chooser->getCurrentPage(), 1);
    EXPECT_NEAR(thumbLeft(chooser), t, 0.01);
    expectBuilt(chooser, {0, 1, 2}, {3});
    // A pressed button would start a scene change, so a running scene that is no transition shows
    // that the drag did not count as a tap.
    EXPECT_EQ(dynamic_cast<pf::TransitionScene*>(pf::Director::getInstance()->getRunningScene()), nullptr);

    // Dragging to the right goes back one page. It starts from fixed points, as the way back does
    // not depend on where the buttons are.
    harness_->drag(pf::Vec2(150, y), pf::Vec2(600, y), 8);
    harness_->stepSeconds(0.5);
    EXPECT_EQ(chooser->getCurrentPage(), 0);
    EXPECT_NEAR(thumbLeft(chooser), 0, 0.01);
}

TEST_F(LevelChooserTest, AFreshInstallShowsLevelOneWorkingAndTheRestLocked) {
    LevelChooser* chooser = open(false);
    ASSERT_NE(chooser, nullptr);
    const pf::Color4B teal(0x3A, 0x89, 0x90, 255);
    // Covers pages 0 and 1, which are both built on opening. With nothing stored, level 0 is
    // current and the other 55 are locked.
    for (int level = 0; level < 2 * LevelPage::kLevelsPerPage; ++level) {
        SCOPED_TRACE(level);
        pf::Node* b = button(chooser, level);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(numberOf(b), nullptr);
        EXPECT_EQ(numberOf(b)->getString(), std::to_string(level + 1));
        EXPECT_EQ(pictureOf(b), level == 0 ? "lvs/lvs_working.png" : "lvs/lvs_undo.png");
        EXPECT_EQ(numberOf(b)->getTextColor(), level == 0 ? pf::Color4B::WHITE : teal);
    }
    // Rows of four centred on the screen, the first row 102 below the top.
    LevelPage* page = chooser->getPage(0);
    // The positions below follow from a button size of 118, half of which is 59. A row is 628
    // wide, which fits four buttons and three gaps of 52: 4 * 118 + 3 * 52 = 628. Rows are 118 +
    // 40 = 158 apart.
    const float vw = getVisibleWidth(), vh = getVisibleHeight();
    const pf::Vec2 first = worldCentre(button(chooser, 0));
    const pf::Vec2 fourth = worldCentre(button(chooser, 3));
    const pf::Vec2 fifth = worldCentre(button(chooser, 4));
    EXPECT_NEAR(first.x, (vw - 628) / 2 + 59, 0.5);
    EXPECT_NEAR(fourth.x, vw - (vw - 628) / 2 - 59, 0.5);
    EXPECT_NEAR(first.y, vh - 102 - 59, 0.5);
    EXPECT_NEAR(first.y - fifth.y, 118 + 40, 0.5);
    // The children of a page are its rows, not its buttons: 28 levels in rows of four make 7.
    EXPECT_EQ(page->getChildrenCount(), 7u);
}

TEST_F(LevelChooserTest, TheCurrentLevelWinsOverDoneAndAnOpenLevelShowsDone) {
    // Level 10 (index 9) is the frontier, unsolved; the player replays level 3 (index 2).
    SecureSettings::setInt(LevelManager::kUnlock, 9);
    SecureSettings::setInt(LevelManager::kCurLevel, 2);
    LevelChooser* chooser = open(false);
    ASSERT_NE(chooser, nullptr);
    // Level 2 is open as well, but being current decides its picture. Level 9 shows as done
    // although it is unsolved, because the picture follows from being open. Level 10 is the first
    // one past the stored unlock index and stays locked.
    const struct {
        int level;
        const char* picture;
    } cases[] = {
        {0, "lvs/lvs_done.png"},
        {2, "lvs/lvs_working.png"},
        {9, "lvs/lvs_done.png"},
        {10, "lvs/lvs_undo.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(pictureOf(button(chooser, c.level)), c.picture) << c.level;
}

TEST_F(LevelChooserTest, PerfectMarksShowOnlyInTheSeniorChooser) {
    LevelManager::getInstance()->saveUsedSteps(true, 0, 20, true);
    // Makes sure the mark is really earned, so that its absence in the classic chooser comes from
    // the chooser and not from missing progress.
    ASSERT_TRUE(LevelManager::getInstance()->isPerfect(0));
    for (bool senior : {false, true}) {
        SCOPED_TRACE(senior);
        LevelChooser* chooser = open(senior);
        ASSERT_NE(chooser, nullptr);
        pf::Node* b = button(chooser, 0);
        ASSERT_NE(b, nullptr);
        const pf::Sprite* mark = perfectMarkOf(b);
        EXPECT_EQ(mark != nullptr, senior);
        EXPECT_EQ(perfectMarkOf(button(chooser, 1)), nullptr);
        // The classic chooser has no mark to measure, so the checks below run for the senior one.
        if (!mark) continue;
        EXPECT_EQ(mark->getSpriteFrame()->getName(), "lvs/perfect_en.png");
        EXPECT_NEAR(mark->getPositionX(), 59, 0.01);
        // Half the mark's own height plus 4 puts its lower edge 4 above the bottom of the button,
        // whatever the height of the picture. The x of 59 is the middle of a button 118 wide.
        EXPECT_NEAR(mark->getPositionY(), mark->getContentSize().height / 2 + 4, 0.01);
    }
}

TEST_F(LevelChooserTest, ALockedLevelOnlyClicksAndAnOpenOneStartsIt) {
    LevelManager::getInstance()->saveFinishTime(false, 0, 10);  // levels 0 and 1 open
    LevelChooser* chooser = open(false);
    ASSERT_NE(chooser, nullptr);
    // Drops the sounds made while launching and opening, so that the list compared below holds
    // just those of the tap.
    clearSounds();
    tap(button(chooser, 5));
    // Long enough for a wrongly started game to show up before the checks that nothing changed.
    harness_->stepSeconds(1);
    // Compares the whole list, so a second sound would fail as well.
    EXPECT_EQ(playedSounds(), std::vector<std::string>{"sfx/start.mp3"});
    EXPECT_EQ(find<LevelChooser>("LevelChooser"), chooser);
    EXPECT_EQ(Game::current, nullptr);

    tap(button(chooser, 0));  // solved, not current: replayed
    settle();
    ASSERT_NE(Game::current, nullptr);
    EXPECT_EQ(Game::current->getLevel(), 0);
    EXPECT_FALSE(Game::current->isSenior());
}

TEST_F(LevelChooserTest, HomeAndSettingsSitAtTheBottom) {
    LevelChooser* chooser = open(true);
    ASSERT_NE(chooser, nullptr);
    auto* menu = dynamic_cast<pf::Menu*>(harness_->findByKind("Menu", chooser));
    ASSERT_NE(menu, nullptr);
    pf::Node* home = menu->getChildByTag(LevelChooser::kTagHome);
    pf::Node* setting = menu->getChildByTag(LevelChooser::kTagSetting);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(setting, nullptr);
    // The boxes are in the menu's coordinates, whose origin is the middle of the screen. That is
    // why home ends at -265 and settings begins at 265, and why 34 above the bottom edge is
    // written as 34 - vh / 2.
    const pf::Rect h = home->getBoundingBox(), s = setting->getBoundingBox();
    const float vh = getVisibleHeight();
    EXPECT_NEAR(h.getMaxX(), -265, 0.01);
    EXPECT_NEAR(s.getMinX(), 265, 0.01);
    EXPECT_NEAR(h.getMinY(), 34 - vh / 2, 0.01);
    EXPECT_NEAR(s.getMinY(), 34 - vh / 2, 0.01);

    tap(setting);
    harness_->stepSeconds(0.2);
    // The panel is added to the running scene itself, not to the chooser, so it is looked up there
    // by its tag.
    EXPECT_NE(harness_->runningScene()->getChildByTag(SettingLayer::kTagLayer), nullptr);
}

// Packs of a given size, from level files written for the case.
class LevelChooserPagesTest : public LevelChooserTest {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lumo-screens-levels-XXXXXX";
        // mkdtemp replaces the X's in pattern with the name it picked, so dir_ can only be set
        // after this call. The slash is added because file names are appended directly to dir_.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = std::string(pattern) + "/";
        ScreenTest::SetUp();
    }
    void TearDown() override {
        // The harness is shut down first, and the directory it was given is deleted after that.
        ScreenTest::TearDown();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // A classic pack of n levels (each the fish alone at (2, 3)).
    void writePack(int n) {
        // The count takes the last two of the four header bytes, low byte first: 30 levels give
        // 0x1E, 0x00.
        std::string data = {0, 0, static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
        // The braces build the string from two separate bytes. A string literal would be cut off
        // at the leading zero.
        for (int i = 0; i < n; ++i) data += std::string{0, 0x32};
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // harness reads it. Opening it also empties the file of the previous case.
        std::ofstream(dir_ + "levels.dat", std::ios::binary) << data;
    }
    std::string dir_;
};

TEST_F(LevelChooserPagesTest, PagesHoldTwentyEightLevels) {
    // Sizes around the page limit. 28 and 56 fill their last page with 7 rows of 4 and must not
    // add an empty page. 29 and 30 spill over to a second page with one row of 1 or 2 buttons.
    const struct {
        int levels;
        int pages;
        size_t lastPageRows;
        size_t lastRowButtons;
    } cases[] = {
        {28, 1, 7, 4}, {29, 2, 1, 1}, {30, 2, 1, 2}, {56, 2, 7, 4}, {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levels);
        writePack(c.levels);
        // Comes after writePack, because the level manager checked below must see the new pack.
        startHarness("en", pf::Size(1080, 1920), dir_);
        ASSERT_EQ(LevelManager::getInstance()->getNumOfLevels(false), c.levels);
        LevelChooser* chooser = open(false);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->getNumOfPages(), c.pages);
        EXPECT_NEAR(chooser->getThumb()->getContentSize().width, kTrackWidth / c.pages, 0.01);
        EXPECT_EQ(chooser->getPage(c.pages), nullptr);
        LevelPage* last = chooser->getPage(c.pages - 1);
        ASSERT_NE(last, nullptr);
        // Holds for every case without turning a page: there are at most two pages, so the last
        // one is page 0 or its neighbour.
        ASSERT_TRUE(last->isLoaded());
        ASSERT_EQ(last->getChildrenCount(), c.lastPageRows);
        EXPECT_EQ(last->getChildren().back()->getChildrenCount(), c.lastRowButtons);
        // One past the end must give null for levels and for rows alike. With 29 levels these are
        // level index 29 and row 1 of the second page.
        EXPECT_EQ(last->createLevel(c.levels), nullptr);
        EXPECT_EQ(last->createLine(static_cast<int>(c.lastPageRows)), nullptr);
    }
}

TEST_F(LevelChooserPagesTest, AnEmptyPackGivesAnEmptyChooser) {
    writePack(0);  // a damaged or missing level file leaves the pack empty
    startHarness("en", pf::Size(1080, 1920), dir_);
    ASSERT_EQ(LevelManager::getInstance()->getNumOfLevels(false), 0);
    LevelChooser* chooser = open(false);
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getNumOfPages(), 0);
    // The page index stays at 0 even though there is no page 0, so code that uses it must still
    // check getPage for null.
    EXPECT_EQ(chooser->getCurrentPage(), 0);
    EXPECT_EQ(chooser->getPage(0), nullptr);
    // With nothing to divide by, the thumb fills the whole track.
    EXPECT_NEAR(chooser->getThumb()->getContentSize().width, kTrackWidth, 0.01);
    const float y = getVisibleHeight() / 2;
    // The same kind of drag turns to the next page in a filled pack; here it must leave the index
    // and the screen as they are.
    harness_->drag(pf::Vec2(600, y), pf::Vec2(150, y), 8);
    harness_->stepSeconds(0.5);
    EXPECT_EQ(chooser->getCurrentPage(), 0);
    EXPECT_EQ(find<LevelChooser>("LevelChooser"), chooser);
}

TEST_F(LevelChooserTest, TheWheelTheArrowsAndThePagingKeysTurnPages) {
    // 560 classic levels: 20 pages. Each row: the page in view, the input, the page after.
    enum class Input { Key, Wheel };
    // A negative dy or a positive dx goes forward. Large wheel steps do not add up to several
    // turns: -3 moves one page, like -1, while -0.5 is not enough for any. Input that would go
    // past the first or last page leaves the page as it is.
    const struct {
        const char* name;
        int from;
        Input input;
        pf::KeyCode key;
        float dx, dy;
        int to;
    } rows[] = {
        {"right arrow", 0, Input::Key, pf::KeyCode::RIGHT_ARROW, 0, 0, 1},
        {"down arrow", 0, Input::Key, pf::KeyCode::DOWN_ARROW, 0, 0, 1},
        {"page down", 0, Input::Key, pf::KeyCode::PAGE_DOWN, 0, 0, 1},
        {"end", 0, Input::Key, pf::KeyCode::END, 0, 0, 19},
        {"left arrow", 1, Input::Key, pf::KeyCode::LEFT_ARROW, 0, 0, 0},
        {"up arrow", 1, Input::Key, pf::KeyCode::UP_ARROW, 0, 0, 0},
        {"page up", 1, Input::Key, pf::KeyCode::PAGE_UP, 0, 0, 0},
        {"home", 5, Input::Key, pf::KeyCode::HOME, 0, 0, 0},
        {"left arrow on the first page", 0, Input::Key, pf::KeyCode::LEFT_ARROW, 0, 0, 0},
        {"page down on the last page", 19, Input::Key, pf::KeyCode::PAGE_DOWN, 0, 0, 19},
        {"wheel towards the user", 0, Input::Wheel, pf::KeyCode::NONE, 0, -1, 1},
        {"wheel away from the user", 1, Input::Wheel, pf::KeyCode::NONE, 0, 1, 0},
        {"wheel to the right", 0, Input::Wheel, pf::KeyCode::NONE, 1, 0, 1},
        {"three notches at once", 0, Input::Wheel, pf::KeyCode::NONE, 0, -3, 1},
        {"half a notch", 0, Input::Wheel, pf::KeyCode::NONE, 0, -0.5f, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startHarness("en");
        // Opens on the wanted page through its first level: page 5 begins at level 5 * 28 = 140.
        SecureSettings::setInt(LevelManager::kCurLevel, row.from * 28);
        LevelChooser* chooser = open(false);
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->getCurrentPage(), row.from);
        if (row.input == Input::Key) {
            harness_->pressKey(row.key);
        } else {
            // Scroll events carry a position in frame pixels, so a design point over the pages is
            // converted first.
            const pf::Vec2 px = pf::Director::getInstance()->getView()->designToFrame(pf::Vec2(375, 600));
            harness_->backend().view().queueScroll(row.dx, row.dy, px.x, px.y);
            // Scrolling is only queued above; this step hands it to the chooser.
            harness_->step();
        }
        // Gives the page turn time to finish, as the page view index and the thumb are compared
        // with their final values.
        harness_->stepSeconds(0.6);
        EXPECT_EQ(chooser->getCurrentPage(), row.to);
        EXPECT_EQ(chooser->getPageView()->getCurrentPageIndex(), row.to);
        // The thumb follows and the pages around the new one are built.
        EXPECT_NEAR(thumbLeft(chooser), thumbWidth(chooser) * row.to, 0.01);
        EXPECT_TRUE(chooser->getPage(row.to)->isLoaded());
        EXPECT_EQ(find<LevelChooser>("LevelChooser"), chooser) << "still on the chooser";
    }
}

TEST_F(LevelChooserTest, SmallWheelStepsAddUpAndAPanelOverTheChooserTakesTheWheel) {
    LevelChooser* chooser = open(false);
    ASSERT_NE(chooser, nullptr);
    pf::HeadlessView& view = harness_->backend().view();
    const pf::Vec2 px = pf::Director::getInstance()->getView()->designToFrame(pf::Vec2(375, 600));
    // Four steps of -0.25 make one full notch of -1 and so exactly one turn, to page 1. None of
    // them would be enough alone.
    for (int i = 0; i < 4; ++i) view.queueScroll(0, -0.25f, px.x, px.y);  // a touchpad's small steps
    harness_->step();
    harness_->stepSeconds(0.6);
    EXPECT_EQ(chooser->getCurrentPage(), 1);

    SettingLayer::show();
    // Lets the panel open before the next input is sent.
    harness_->stepSeconds(0.3);
    // A full notch at the same point that turned the page before, followed by an arrow key. Either
    // one would lead to page 2 if it reached the chooser.
    view.queueScroll(0, -1, px.x, px.y);
    harness_->step();
    harness_->pressKey(pf::KeyCode::RIGHT_ARROW);
    harness_->stepSeconds(0.6);
    EXPECT_EQ(chooser->getCurrentPage(), 1) << "the settings panel holds the wheel and the keys";
}
