/*
 * Builds a level picker out of a skin background, a paged list, a page indicator and two buttons,
 * then keeps them in step as the player moves between pages. Key presses and wheel steps go
 * through turnPage or goToPage, which only ask the page view to scroll. The page view's event then
 * reaches onScrollEvent, which alone updates currentPage_ after opening, builds the nearby pages
 * and slides the thumb. During set-up createPages has to run before createScroller, because the
 * thumb is placed from the currentPage_ chosen there.
 */
#include "levels/LevelChooser.h"

#include <algorithm>

#include "app/AppDelegate.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Fish.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/LevelPage.h"
#include "levels/SplashLayer.h"
#include "platform/actions/MoveBy.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerMouse.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/LayerColor.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "scenery/SkinDecors.h"
#include "shop/SkinManager.h"
#include "ui/SettingLayer.h"

namespace {

constexpr float kTrackWidth = 500;
constexpr float kTrackHeight = 4;
constexpr float kTrackBottom = 80;
constexpr float kThumbSeconds = 0.1f;

}  // namespace

pf::Scene* LevelChooser::createScene(bool senior) {
    return pf::Scene::createHolding(LevelChooser::create(senior));
}

LevelChooser* LevelChooser::create(bool senior) {
    return pf::create<LevelChooser>(senior);
}

bool LevelChooser::init(bool senior) {
    if (!pf::Layer::init()) return false;
    senior_ = senior;

    // A skin background that fails to load is tolerated: the screen is still built, and the
    // scenery call below gets null in place of its covers.
    pf::Sprite* background = pf::Sprite::create(SkinManager::getInstance()->getSkin().background);
    if (background) {
        background->setPosition(getCenter());
        addChild(background);
    }
    pf::Node* decors = pf::Node::create();
    addChild(decors, 10);
    createSkinDecors(decors);
    if (Fish* fish = Fish::create()) decors->addChild(fish, 1);
    coverBehindScenery(decors, background ? &background->getCovers() : nullptr);

    createPages();
    createScroller();
    createMenu();
    return true;
}

// Rounds up, so a partly filled last page counts: 28 levels give 55 / 28 = 1 page, 29 give 56 / 28
// = 2, and an empty pack gives 0.
int LevelChooser::getNumOfPages() const {
    return (LevelManager::getInstance()->getNumOfLevels(senior_) + LevelPage::kLevelsPerPage - 1) /
           LevelPage::kLevelsPerPage;
}

void LevelChooser::createPages() {
    pageView_ = pf::PageView::create();
    pageView_->setContentSize(pf::Size(getVisibleWidth(), getVisibleHeight()));
    pageView_->setPosition(pf::Director::getInstance()->getVisibleOrigin());
    pageView_->addEventListener(
        [this](pf::Ref* sender, pf::PageView::EventType type) { onScrollEvent(sender, type); });
    addChild(pageView_, 10);

    const int pages = getNumOfPages();
    for (int i = 0; i < pages; ++i) {
        if (LevelPage* page = LevelPage::create(senior_, i)) pageView_->addPage(page);
    }
    // Level 30 opens page 1. With 3 pages, a current level of 84 gives 3 and is cut to 2. The
    // outer max keeps the result at 0 when the pack has no pages and the upper bound is -1.
    currentPage_ = std::max(
        0, std::min(LevelManager::getInstance()->getCurrentLevel(senior_) / LevelPage::kLevelsPerPage,
                    pages - 1));
    // The view lays its pages out on its first visit: open it on the page a little later.
    scheduleOnce(
        [this](float) {
            pageView_->setCurrentPageIndex(currentPage_);
            // Called directly because currentPage_ already holds this index, so onScrollEvent
            // ignores an event for it and would not build the first pages.
            preparePages();
        },
        0.1f, "setpage");
}

void LevelChooser::createScroller() {
    const float vw = getVisibleWidth();
    const float left = (vw - kTrackWidth) / 2;
    pf::LayerColor* track =
        pf::LayerColor::create(pf::Color4B(0x43, 0xA0, 0x9C, 255), kTrackWidth, kTrackHeight);
    track->setPosition(left, kTrackBottom);
    addChild(track, 10);

    // Four pages make the thumb 500 / 4 = 125 wide. The lower bound of 1 avoids a division by zero
    // for an empty pack.
    const float thumbWidth = kTrackWidth / std::max(1, getNumOfPages());
    thumb_ = pf::LayerColor::create(pf::Color4B::WHITE, thumbWidth, kTrackHeight);
    thumb_->setPosition(left + thumbWidth * currentPage_, kTrackBottom);
    addChild(thumb_, 10);
}

void LevelChooser::createMenu() {
    const float vh = getVisibleHeight();
    pf::Menu* menu = pf::Menu::create();
    addChild(menu, 11);
    const struct {
        const char* normal;
        const char* pressed;
        int tag;
        float side;
    } buttons[] = {
        {"btn/home_nor.png", "btn/home_click.png", kTagHome, -1},
        {"btn/setting_nor.png", "btn/setting_click.png", kTagSetting, 1},
    };
    for (const auto& b : buttons) {
        pf::Sprite* normal = pf::Sprite::createWithSpriteFrameName(b.normal);
        pf::Sprite* pressed = pf::Sprite::createWithSpriteFrameName(b.pressed);
        if (!normal || !pressed) {
            pf::log("LevelChooser: missing pictures of %s", b.normal);
            continue;
        }
        pf::MenuItemSprite* item =
            pf::MenuItemSprite::create(normal, pressed, [this](pf::Ref* sender) { onMenuClick(sender); });
        item->setTag(b.tag);
        // For a button 100 wide, home is centred at x = -315 and settings at 315.
        const pf::Size size = item->getContentSize();
        // The inner edges 265 from the centre, the bottoms 34 above the screen's bottom.
        item->setPosition(b.side * (265 + size.width / 2), 34 - vh / 2 + size.height / 2);
        menu->addChild(item);
    }
}

// The sign is tested before the cast, since -1 as size_t would become a huge index. Callers may
// pass indices beyond either end and rely on null coming back.
LevelPage* LevelChooser::getPage(int index) const {
    if (!pageView_ || index < 0) return nullptr;
    return dynamic_cast<LevelPage*>(pageView_->getItem(static_cast<size_t>(index)));
}

void LevelChooser::showPage(int index) {
    if (LevelPage* page = getPage(index)) page->show();
}

void LevelChooser::hidePage(int index) {
    if (LevelPage* page = getPage(index)) page->hide();
}

// No bounds checks are needed here: on page 0 the indices -2 and -1 find no page, and showPage and
// hidePage then do nothing.
void LevelChooser::preparePages() {
    hidePage(currentPage_ - 2);
    showPage(currentPage_ - 1);
    showPage(currentPage_);
    showPage(currentPage_ + 1);
    hidePage(currentPage_ + 2);
}

// The event type is ignored; only a changed index counts, so repeated events for the same page
// neither rebuild nor move anything. An index of -1 means no page is in view yet.
void LevelChooser::onScrollEvent(pf::Ref*, pf::PageView::EventType) {
    const long page = pageView_->getCurrentPageIndex();
    if (page == -1 || page == currentPage_) return;
    const int old = currentPage_;
    currentPage_ = static_cast<int>(page);
    preparePages();
    if (thumb_) {
        const float width = thumb_->getContentSize().width;
        // The move is relative: going from page 1 to page 3 with a thumb 125 wide shifts it by
        // 250.
        thumb_->runAction(pf::MoveBy::create(kThumbSeconds, pf::Vec2((currentPage_ - old) * width, 0)));
    }
}

bool LevelChooser::goToPage(int page) {
    if (!pageView_ || leaving_) return false;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    const int target = std::clamp(page, 0, std::max(0, getNumOfPages() - 1));
    const long inView = pageView_->getCurrentPageIndex();
    if (inView < 0 || target == inView) return false;
    pageView_->scrollToPage(target);
    return true;
}

// Counts from the page view's own index, not currentPage_. One step past the last page is clamped
// back to it, so goToPage returns false.
bool LevelChooser::turnPage(int delta) {
    if (!pageView_) return false;
    return goToPage(static_cast<int>(pageView_->getCurrentPageIndex()) + delta);
}

void LevelChooser::goBack() {
    if (leaving_) return;
    // Set before the switch so that a second back key cannot start another one; it also stops
    // goToPage from scrolling during the transition.
    leaving_ = true;
    Sounds::playEffect(Sounds::kEffectStart);
    switch2Scene(Game::createScene(LevelManager::getInstance()->getCurrentLevel(senior_), senior_), 0.8f);
}

void LevelChooser::onEnter() {
    pf::Layer::onEnter();
    pf::EventDispatcher* dispatcher = pf::Director::getInstance()->getEventDispatcher();
    auto* keys = pf::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](pf::KeyCode key, pf::Event*) {
        switch (key) {
            case pf::KeyCode::LEFT_ARROW:
            case pf::KeyCode::UP_ARROW:
            case pf::KeyCode::PAGE_UP:
                turnPage(-1);
                break;
            case pf::KeyCode::RIGHT_ARROW:
            case pf::KeyCode::DOWN_ARROW:
            case pf::KeyCode::PAGE_DOWN:
                turnPage(1);
                break;
            case pf::KeyCode::HOME:
                goToPage(0);
                break;
            case pf::KeyCode::END:
                goToPage(getNumOfPages() - 1);
                break;
            default:
                break;
        }
    };
    keys->onKeyReleased = [this](pf::KeyCode key, pf::Event*) {
        if (key == pf::KeyCode::BACK) goBack();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    auto* mouse = pf::EventListenerMouse::create();
    mouse->onMouseScroll = [this](float dx, float dy, const pf::Vec2&, pf::Event*) {
        // Forward (up) and left go back a page; a notch is a page, smaller steps add up.
        wheel_ += dx - dy;
        // Three steps of 0.4 reach 1.2 and turn one page. The remainder is dropped, and a single
        // jump of 3 also turns just one page.
        if (wheel_ >= 1 || wheel_ <= -1) {
            turnPage(wheel_ > 0 ? 1 : -1);
            wheel_ = 0;
        }
    };
    dispatcher->addEventListenerWithSceneGraphPriority(mouse, this);
}

void LevelChooser::onExit() {
    // Pairs with onEnter, which adds new listeners on each entry; leaving the old ones registered
    // would handle every key and wheel step twice after a return.
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    pf::Layer::onExit();
}

void LevelChooser::onMenuClick(pf::Ref* sender) {
    auto* item = dynamic_cast<pf::Node*>(sender);
    if (!item) return;
    Sounds::playEffect(Sounds::kEffectClick);
    if (item->getTag() == kTagHome)
        switch2Scene(SplashLayer::createScene(), 0.8f);
    else if (item->getTag() == kTagSetting)
        SettingLayer::show();
}
