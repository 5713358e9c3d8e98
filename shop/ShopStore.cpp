/*
 * Builds the shop scene once in init and then only changes its parts: three lists, a tab menu and
 * a coin box are laid out by hand from the visible size, and changeTab shows one list at a time.
 * Presses go through onMenuClick or onFishClick, and isBusy guards purchases and choices. Both
 * ways out, back and useFish, end in switchTo, whose leaving_ flag lets a single scene switch
 * through. Balance changes come in through onCoinsChanged, for which the shop is registered with
 * IapManager between onEnter and onExit.
 */
#include "shop/ShopStore.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "game/LevelManager.h"
#include "levels/SplashLayer.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"
#include "platform/scene/LayerColor.h"
#include "platform/ui/Button.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "scenery/SkinDecors.h"
#include "shop/FishSkinWidget.h"
#include "shop/IapManager.h"
#include "shop/NewFishAnimation.h"
#include "shop/SkinManager.h"
#include "shop/ThemeWidget.h"
#include "ui/ConfirmDialog.h"
#include "ui/MenuItemColor.h"
#include "ui/MenuItems.h"
#include "ui/Strings.h"
#include "ui/Toast.h"

namespace {

// The tab bar's colours per skin (0xAARRGGBB): background, background when pressed or
// focused, text when not focused (white when focused), the line under the bar.
struct TabColors {
    unsigned int background, focused, text, line;
};
// Row i belongs to skin i. A row too many does not compile, but a missing one is filled with
// zeros, which makes that skin's tab bar fully transparent, so add a row with each new skin. The
// alpha 0xBF is 191 of 255, about 75 percent, while the text colours are opaque.
constexpr TabColors kTabColors[SkinManager::kNumOfSkins] = {
    {0xBF4DB2A6, 0xBF6CEADB, 0xFF2E7A68, 0xBF2E7A68}, {0xBF16413C, 0xBF5AD7C9, 0xFF2E7A68, 0xBF2E7A68},
    {0xBFCB7E84, 0xBFFEA4AF, 0xFFBA5D67, 0xBFC06871}, {0xBF703732, 0xBFFF6E6A, 0xFFBA5D67, 0xBF7A4046},
    {0xBF0A5984, 0xBF2B9EDB, 0xFF3C9FD4, 0xBF225E76}, {0xBF165143, 0xBF1BD2BF, 0xFF33B59B, 0xBF0F3934},
    {0xBFAC9D35, 0xBFF4D918, 0xFF685C09, 0xBF675C17}, {0xBF289852, 0xBF074D36, 0xFF10422E, 0xBF073622},
    {0xBFC8BFB1, 0xBFA58A5A, 0xFF685C09, 0xBF7D6945}, {0xBFD6A18A, 0xBF961919, 0xFF6A2713, 0xBF701111},
};

// An index outside the table falls back to the row of skin 0. The reference points into a constant
// table, so it stays valid.
const TabColors& tabColors() {
    const int skin = SkinManager::getInstance()->getSkinIndex();
    return kTabColors[skin >= 0 && skin < SkinManager::kNumOfSkins ? skin : 0];
}

constexpr float kFontSize = 40;
constexpr float kCoinBoxWidth = 368;
constexpr float kCoinBoxHeight = 64;
constexpr float kCoinItemHeight = 174;
constexpr float kCoinItemBackgroundWidth = 706;
// Serves twice in createSkinsList: as the margin below a card, and as half the space between the
// two columns, which are therefore 24 apart.
constexpr float kCardGap = 12;
constexpr float kCardRowExtra = 22;

}  // namespace

ShopStore* ShopStore::createScene(kTabIndex tab) {
    return create(tab);
}

// The way back is decided here, once, from the play scene current at this moment. recreateScene
// hands on the stored answer instead of calling this again.
ShopStore* ShopStore::create(kTabIndex tab) {
    Game* game = Game::current;
    return pf::create<ShopStore>(tab, game != nullptr, game && game->isSenior());
}

// The order matters: the sprite frames are loaded before the children that are created from frame
// names, createCoinBox must run before onCoinsChanged has a label to fill, and changeTab needs
// both the lists and the tab buttons.
bool ShopStore::init(kTabIndex tab, bool fromPlay, bool senior) {
    if (!pf::Scene::init()) return false;
    fromPlay_ = fromPlay;
    senior_ = senior;
    pf::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/setting.plist");

    pf::Sprite* background = pf::Sprite::create(SkinManager::getInstance()->getSkin().background);
    if (background) {
        background->setPosition(getCenter());
        addChild(background);
    }
    pf::Node* decors = pf::Node::create();
    addChild(decors, 10);
    createSkinDecors(decors);
    coverBehindScenery(decors, background ? &background->getCovers() : nullptr);

    createLists();
    createMenu();
    createCoinBox();
    onCoinsChanged(IapManager::getInstance()->getCoins());
    changeTab(tab);
    return true;
}

// IapManager keeps plain pointers and outlives every shop, so a destroyed shop must not be left in
// its list.
ShopStore::~ShopStore() {
    IapManager::getInstance()->removeListener(this);
}

void ShopStore::createLists() {
    const float w = getVisibleWidth(), h = getVisibleHeight();
    const bool tall = isIPhoneX();
    const float bottom = tall ? 154 : 94;
    // The list ends 18 below the line under the tab bar. On a normal screen its top is at h - 140
    // and the line at h - 122; on a tall one they are at h - 220 and h - 202. Change these numbers
    // together with those in createMenu.
    const float height = h - 140 - bottom - (tall ? 80 : 0);
    const pf::Vec2 origin = pf::Director::getInstance()->getVisibleOrigin();
    for (int tab = 0; tab < kNumOfTabs; ++tab) {
        pf::ListView* list = pf::ListView::create();
        list->setDirection(pf::ScrollView::Direction::VERTICAL);
        list->setBounceEnabled(true);
        list->setGravity(pf::ListView::Gravity::CENTER_HORIZONTAL);
        list->setContentSize(pf::Size(w, height));
        list->setPosition(origin + pf::Vec2(0, bottom));
        list->setTag(tab);
        addChild(list, 10);
        lists_[tab] = list;
    }
    createCoinsList(lists_[kTabCoins]);
    createSkinsList(lists_[kTabSkins]);
    createFishList(lists_[kTabFish]);
}

void ShopStore::createCoinsList(pf::ListView* list) {
    list->setItemsMargin(16);
    // Asked once, while building: without reward videos the tab stays but its list is empty.
    if (!AdManager::getInstance()->isRewardAdEnabled()) return;
    const float w = getVisibleWidth();
    pf::Widget* item = pf::Widget::create();
    item->setContentSize(pf::Size(w, kCoinItemHeight));
    pf::Scale9Sprite* background =
        pf::Scale9Sprite::createWithSpriteFrameName("shop/coins_item_bg.png", pf::Rect(20, 25, 3, 4));
    if (!background) {
        pf::log("ShopStore: missing shop/coins_item_bg.png");
        return;
    }
    background->setContentSize(pf::Size(kCoinItemBackgroundWidth, kCoinItemHeight));
    background->setPosition(w / 2, kCoinItemHeight / 2);
    item->addChild(background);
    if (pf::Sprite* coins = pf::Sprite::createWithSpriteFrameName("shop/free_coins.png")) {
        coins->setPosition(80, 87);
        background->addChild(coins);
    }
    if (pf::Label* text = pf::Label::createWithSystemFont(STR(kStrWatchVideo), "", kFontSize)) {
        text->setTextColor(argb(0xFF333333));
        text->setAnchorPoint(pf::Vec2(0, 0.5f));
        text->setPosition(130, kCoinItemHeight / 2);
        background->addChild(text);
    }
    pf::Button* get = pf::Button::create("btn_red_nor.png", "btn_red_click.png", "btn_gray_nor.png",
                                         pf::Button::TextureResType::PLIST);
    get->setScale9Enabled(true);
    get->setCapInsets(pf::Rect(25, 25, 6, 6));
    get->setContentSize(pf::Size(190, 74));
    get->setTitleText(STR(kStrGet));
    get->setTitleFontSize(kFontSize);
    // The centre of the 190 wide button: 706 - 28 - 95 = 583, which puts its right edge at 678, 28
    // short of the background's edge.
    get->setPosition(kCoinItemBackgroundWidth - 28 - 95, 87);
    get->addClickEventListener([this](pf::Ref*) { onFreeCoins(); });
    background->addChild(get);
    list->pushBackCustomItem(item);
}

// Pays nothing itself. When the balance changes, the coin box learns of it through onCoinsChanged.
void ShopStore::onFreeCoins() {
    Sounds::playEffect(Sounds::kEffectClick);
    AdManager* ads = AdManager::getInstance();
    if (ads->isRewardAdAvailable())
        ads->showRewardAd(kAdUnitReward);
    else
        Toast::show("没有视频了，请稍后重试");
}

void ShopStore::createSkinsList(pf::ListView* list) {
    const float w = getVisibleWidth();
    const float cw = ThemeWidget::kWidth, ch = ThemeWidget::kHeight;
    // Two skins to a row, so the number of skins must be even or the last one gets no card. Row 3,
    // column 1 holds skin 2 * 3 + 1 = 7.
    for (int row = 0; row < SkinManager::kNumOfSkins / 2; ++row) {
        pf::Widget* item = pf::Widget::create();
        item->setContentSize(pf::Size(w, ch + kCardRowExtra));
        for (int column = 0; column < 2; ++column) {
            ThemeWidget* card = ThemeWidget::create(2 * row + column);
            if (!card) continue;
            const float side = column == 0 ? -1 : 1;
            card->setPosition(w / 2 + side * (cw / 2 + kCardGap), kCardGap + ch / 2);
            item->addChild(card);
        }
        list->pushBackCustomItem(item);
    }
}

void ShopStore::createFishList(pf::ListView* list) {
    for (int fish = 0; fish < SkinManager::kNumOfFish; ++fish) {
        FishSkinWidget* row = FishSkinWidget::create(fish);
        if (!row) continue;
        row->setClickHandler([this](int f) { onFishClick(f); });
        list->pushBackCustomItem(row);
        // Only rows that could be created are kept, so a position in fishRows_ need not equal the
        // fish's index; getFishRow searches for that reason.
        fishRows_.push_back(row);
    }
}

void ShopStore::createMenu() {
    const float w = getVisibleWidth(), h = getVisibleHeight();
    const bool tall = isIPhoneX();
    const TabColors& colors = tabColors();
    const pf::Vec2 origin = pf::Director::getInstance()->getVisibleOrigin();

    pf::LayerColor* line = pf::LayerColor::create(argb(colors.line), w, 2);
    line->setPosition(origin + pf::Vec2(0, h - 122 - (tall ? 80 : 0)));
    addChild(line, 11);

    pf::Menu* menu = pf::Menu::create();
    menu->setPosition(origin);
    addChild(menu, 11);
    auto click = [this](pf::Ref* sender) { onMenuClick(sender); };
    if (pf::MenuItem* back = createFrameMenuItem("btn/back_nor.png", "btn/back_click.png", kTagBack, click)) {
        back->setPosition(31 + back->getContentSize().width / 2, 50 + (tall ? 60 : 0));
        menu->addChild(back);
    }
    const kString texts[kNumOfTabs] = {kStrCoins, kStrSkin, kStrFish};
    const float tabHeight = tall ? 200 : 120;
    for (int tab = 0; tab < kNumOfTabs; ++tab) {
        MenuItemColor* item = MenuItemColor::create(argb(colors.background), w / 3, tabHeight);
        if (!item) continue;
        item->setSelectColor(argb(colors.focused));
        item->setTextColors(argb(colors.text), pf::Color4B::WHITE);
        item->setText(STR(texts[tab]), "", kFontSize);
        // On a tall screen the 200 high button reaches the top edge, so its text is moved from the
        // middle at 100 down to 60, further from that edge.
        if (tall && item->getLabel()) item->getLabel()->setPositionY(tabHeight / 2 - 40);
        item->setCallback(click);
        item->setTag(tab);
        // The centre of each third: with a width of 750 the buttons sit at 125, 375 and 625.
        item->setPosition(w / 3 * (tab + 0.5f), tall ? h - 100 : h - 60);
        menu->addChild(item);
        tabs_[tab] = item;
    }
}

// Icon and number get no position here; onCoinsChanged places them, since the layout depends on
// how wide the number is. Without the box the label stays null and onCoinsChanged does nothing.
void ShopStore::createCoinBox() {
    coinBox_ = pf::Scale9Sprite::createWithSpriteFrameName("shop_coins_bg.png", pf::Rect(40, 30, 6, 2));
    if (!coinBox_) {
        pf::log("ShopStore: missing shop_coins_bg.png");
        return;
    }
    coinBox_->setContentSize(pf::Size(kCoinBoxWidth, kCoinBoxHeight));
    const pf::Vec2 origin = pf::Director::getInstance()->getVisibleOrigin();
    coinBox_->setPosition(origin + pf::Vec2(getVisibleWidth() / 2, 50 + (isIPhoneX() ? 60 : 0)));
    addChild(coinBox_, 11);
    coinIcon_ = pf::Sprite::createWithSpriteFrameName("coins_list.png");
    if (coinIcon_) coinBox_->addChild(coinIcon_);
    coinLabel_ = pf::Label::createWithSystemFont("", "", kFontSize);
    if (coinLabel_) coinBox_->addChild(coinLabel_);
}

void ShopStore::onCoinsChanged(int coins) {
    if (!coinLabel_) return;
    // The text is set before its width is measured below. With an icon 40 wide and a number 60
    // wide the group takes 110, so left is (368 - 110) / 2 = 129, the icon's centre is at 149 and
    // the number's at 209, leaving 129 free on the right too.
    coinLabel_->setString(to_string(coins));
    const float wi = coinIcon_ ? coinIcon_->getContentSize().width : 0;
    const float wl = coinLabel_->getContentSize().width;
    const float left = (kCoinBoxWidth - (wi + wl + 10)) / 2;
    const float y = kCoinBoxHeight / 2;
    if (coinIcon_) coinIcon_->setPosition(left + wi / 2, y);
    coinLabel_->setPosition(left + wi + 10 + wl / 2, y);
}

// Expects a tab from 0 to 2. The lists are only hidden, not rebuilt, and a list or button that
// could not be created is skipped.
void ShopStore::changeTab(int tab) {
    for (int i = 0; i < kNumOfTabs; ++i) {
        if (tabs_[i]) tabs_[i]->setFocus(i == tab);
        if (lists_[i]) lists_[i]->setVisible(i == tab);
    }
    currentTab_ = tab;
}

void ShopStore::onMenuClick(pf::Ref* sender) {
    auto* item = dynamic_cast<pf::Node*>(sender);
    if (!item) return;
    Sounds::playEffect(Sounds::kEffectClick);
    if (item->getTag() == kTagBack)
        back();
    else if (item->getTag() >= 0 && item->getTag() < kNumOfTabs)
        changeTab(item->getTag());
}

void ShopStore::back() {
    // switchTo makes the same check, but its argument is evaluated first: without this line a
    // second press would build a whole scene only to drop it. A running celebration does not hold
    // the player back, as isBusy is not asked.
    if (leaving_) return;
    if (fromPlay_)
        switchTo(Game::createScene(LevelManager::getInstance()->getCurrentLevel(senior_), senior_));
    else
        switchTo(SplashLayer::createScene());
}

// Only builds the new shop; this one stays on the stage until switchTo is called. Calling create
// instead would look at Game::current again and could change the way back.
ShopStore* ShopStore::recreateScene() {
    ShopStore* next = pf::create<ShopStore>(static_cast<kTabIndex>(currentTab_), fromPlay_, senior_);
    if (!next) return nullptr;
    pf::ListView* from = getList(currentTab_);
    pf::ListView* to = next->getList(currentTab_);
    if (from && to) {
        // The fresh list has to arrange its items before the scroll offset is copied, so that the
        // offset applies to a container of its final size.
        to->forceDoLayout();
        to->setInnerContainerPosition(from->getInnerContainerPosition());
    }
    return next;
}

void ShopStore::switchTo(pf::Scene* scene) {
    // A null scene leaves leaving_ unset, so the player can try again after a scene could not be
    // built. Once set, the flag is not cleared again for this shop.
    if (leaving_ || !scene) return;
    leaving_ = true;
    switch2Scene(scene, kSwitchDuration);
}

bool ShopStore::isBusy() const {
    // The animation removes itself when done, and having no parent is how its end is noticed.
    // celebration_ holds a reference, so asking the removed node is still valid.
    return leaving_ || (celebration_ && celebration_->getParent());
}

void ShopStore::setCelebration(pf::Node* animation) {
    celebration_ = animation;
}

void ShopStore::showSaveFailed() {
    Toast::show(kStrPurchaseNotSaved);
}

// The checks run from cheapest outcome to purchase: busy, owned, too few coins, then buying. With
// 79 coins the dialog appears; with 80 the fish is bought and 0 remain.
void ShopStore::onFishClick(int fish) {
    if (isBusy()) return;
    IapManager* iap = IapManager::getInstance();
    if (!iap->isFishLocked(fish)) {
        useFish(fish);
        return;
    }
    if (iap->getCoins() < IapManager::kFishPrice) {
        if (ConfirmDialog* dialog = ConfirmDialog::create(STR(kStrNotEnoughCoins), STR(kStrOk)))
            dialog->showDelayed(0);
        return;
    }
    // The balance was checked just above, so a refusal here means that the purchase could not be
    // saved.
    if (!iap->buyFish(fish)) {
        showSaveFailed();
        return;
    }
    setCelebration(NewFishAnimation::show(fish));
    SkinManager* skins = SkinManager::getInstance();
    // Read before the new choice replaces it, because the row of the fish used until now must be
    // redrawn as well.
    const int previous = skins->getFishIndex();
    // Goes to SkinManager directly. The shop's own useFish ignores calls while the celebration
    // runs, and otherwise it leaves the shop, which should stay open after a purchase.
    skins->useFish(fish);
    if (FishSkinWidget* row = getFishRow(previous)) row->updateState();
    if (FishSkinWidget* row = getFishRow(fish)) row->updateState();
}

// Does not check ownership; onFishClick calls it only for an unlocked fish. The choice is made
// before back creates the next scene.
void ShopStore::useFish(int fish) {
    if (isBusy()) return;
    SkinManager::getInstance()->useFish(fish);
    Sounds::playEffect(Sounds::kEffectStart);
    back();
}

pf::ListView* ShopStore::getList(int tab) const {
    return tab >= 0 && tab < kNumOfTabs ? lists_[tab] : nullptr;
}

MenuItemColor* ShopStore::getTabItem(int tab) const {
    return tab >= 0 && tab < kNumOfTabs ? tabs_[tab] : nullptr;
}

FishSkinWidget* ShopStore::getFishRow(int fish) const {
    for (FishSkinWidget* row : fishRows_)
        if (row->getFish() == fish) return row;
    return nullptr;
}

void ShopStore::onEnter() {
    pf::Scene::onEnter();
    // addListener does not check for duplicates, so each call needs the matching removal in
    // onExit, or the shop would be told twice after entering again. The balance is then read
    // afresh, as it may have changed between init and this moment while the shop was not
    // listening.
    IapManager::getInstance()->addListener(this);
    onCoinsChanged(IapManager::getInstance()->getCoins());
    pf::EventListenerKeyboard* keys = pf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pf::KeyCode key, pf::Event*) {
        if (key == pf::KeyCode::BACK) back();
    };
    pf::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void ShopStore::onExit() {
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    IapManager::getInstance()->removeListener(this);
    pf::Scene::onExit();
}
