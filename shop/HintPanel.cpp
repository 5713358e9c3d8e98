/*
 * Builds and runs a modal sheet that trades coins for a hint, offers a reward video for more coins
 * and can share a picture of the game. init lays out the sheet and its buttons, and every button
 * reports to onMenuItemClick, which picks the action by the item's tag. All balance-dependent
 * looks are set in onCoinsChanged, reached either from IapManager's announcements or through
 * refresh. Two flags, dismissing_ and sharing_, gate every press and every way of closing, so only
 * one ending can run. The panel leaves by an action sequence that ends in its own removal, and
 * onExit then undoes what onEnter registered.
 */
#include "shop/HintPanel.h"

#include <iterator>

#include "ads/AdManager.h"
#include "ads/ConfigManager.h"
#include "app/Rovav.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/EventListenerKeyboard.h"
#include "platform/core/EventListenerTouchOneByOne.h"
#include "platform/core/Touch.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "shop/IapManager.h"
#include "ui/MenuItems.h"
#include "ui/SharePicture.h"
#include "ui/Strings.h"

namespace {

constexpr float kAnimationTime = 0.2f;
constexpr uint8_t kDimOpacity = 51;
constexpr float kSlide = 50;             // the sheet starts this far below its height
constexpr float kCloseAfterSeconds = 1;  // taps above the sheet close it after this long
constexpr float kMargin = 40;            // the buttons' and the coin's distance from the sides
constexpr float kButtonGap = 50;
constexpr float kButtonHeight = 128;
constexpr float kBalanceLeft = 122;  // the balance label's left edge
const pf::Rect kButtonInsets(25, 25, 6, 6);

// Passes a null from the factory on instead of sizing it, so that makeButton can give up on the
// whole button when one frame is missing.
pf::Scale9Sprite* stretched(const char* frame, const pf::Size& size) {
    pf::Scale9Sprite* sprite = pf::Scale9Sprite::createWithSpriteFrameName(frame, kButtonInsets);
    if (sprite) sprite->setContentSize(size);
    return sprite;
}

// A green button of size with its grey disabled look and the picture at its centre.
pf::MenuItemSprite* makeButton(int tag, const pf::Size& size, const char* picture,
                               const pf::MenuItem::Callback& click) {
    pf::Scale9Sprite* normal = stretched("btn_green_nor.png", size);
    pf::Scale9Sprite* pressed = stretched("btn_green_click.png", size);
    pf::Scale9Sprite* disabled = stretched("btn_gray_nor.png", size);
    // A missing background is fatal for the button, and init then fails too. A missing picture
    // further down only costs the picture.
    if (!normal || !pressed || !disabled) {
        pf::log("HintPanel: missing btn_green or btn_gray frames");
        return nullptr;
    }
    pf::MenuItemSprite* item = pf::MenuItemSprite::create(normal, pressed, disabled, click);
    item->setTag(tag);
    if (pf::Sprite* icon = pf::Sprite::createWithSpriteFrameName(picture)) {
        icon->setPosition(size.width / 2, size.height / 2);
        // The name is how init finds the picture again, to put the price to the right of it.
        item->addChild(icon, 1, "icon");
    } else {
        pf::log("HintPanel: no picture %s", picture);
    }
    return item;
}

}  // namespace

HintPanel* HintPanel::create(int level) {
    return pf::create<HintPanel>(level);
}

// Returns null when there is no scene to put the panel on or when the panel could not be built, so
// callers must check the result.
HintPanel* HintPanel::show(int level) {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) return nullptr;
    HintPanel* panel = create(level);
    if (panel) scene->addChild(panel, kZOrder);
    return panel;
}

// IapManager keeps plain pointers, so a destroyed panel must not stay in its list. After a normal
// onExit this finds nothing, and removeListener ignores a listener that is not there.
HintPanel::~HintPanel() {
    IapManager::getInstance()->removeListener(this);
}

bool HintPanel::init(int level) {
    if (!initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    level_ = level;
    // The height is fixed here for the panel's whole life. The layout below measures down from it,
    // so the same offsets serve both sheets, and the closing slide and the tap test use it as
    // well.
    height_ = ConfigManager::isShareRewardEnabled() ? kShareHeight : kHeight;
    const float W = getVisibleWidth();

    // The colour set above already carries the final opacity; starting from 0 gives the fade
    // something to climb.
    setOpacity(0);
    runAction(pf::FadeTo::create(kAnimationTime, kDimOpacity));
    sheet_ = pf::LayerColor::create(pf::Color4B::WHITE, W, height_);
    // The sheet starts with its top edge 50 below the screen's bottom. At a height of 358 that is
    // y = -408, and the move of +408 brings it to rest at y = 0, which onTouchEnded relies on.
    sheet_->setPosition(0, -kSlide - height_);
    sheet_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, height_ + kSlide)));
    addChild(sheet_);

    if (pf::Sprite* coin = pf::Sprite::createWithSpriteFrameName("coins_big.png")) {
        coin->setPosition(kMargin + getWidth(coin) / 2, height_ - 50 - getHeight(coin) / 2);
        sheet_->addChild(coin);
    }
    balance_ = pf::Label::createWithSystemFont("", "", 32);
    balance_->setTextColor(pf::Color4B::BLACK);
    sheet_->addChild(balance_);

    const bool withVideo = AdManager::getInstance()->isRewardAdEnabled();
    // On a width of 640 two buttons get (640 - 80 - 50) / 2 = 255 each, centred at 167.5 and 472.5
    // with 50 between them; a single button gets 560.
    const float t = withVideo ? (W - 2 * kMargin - kButtonGap) / 2 : W - 2 * kMargin;
    const pf::Size size(t, kButtonHeight);
    const float y = height_ - 204;
    // Holds a plain pointer to the panel: the buttons hang below it in the scene graph, and
    // onMenuItemClick takes its own reference for the length of a press.
    const auto click = [this](pf::Ref* sender) { onMenuItemClick(sender); };

    pf::Menu* menu = pf::Menu::create();
    menu->setPosition(0, 0);  // items in sheet coordinates
    sheet_->addChild(menu);
    pf::MenuItemSprite* hint = makeButton(kTagHint, size, "btn/use_hint.png", click);
    if (!hint) return false;
    if (pf::Node* icon = hint->getChildByName("icon")) {
        pf::Label* price = pf::Label::createWithSystemFont(to_string(kPrice), "", 33);
        price->setPosition(getRight(icon) + 24 + getWidth(price) / 2, 54);
        hint->addChild(price, 1);
    }
    hint->setPosition(withVideo ? kMargin + t / 2 : W / 2, y);
    menu->addChild(hint);
    hintButton_ = hint;
    if (withVideo) {
        pf::MenuItemSprite* video = makeButton(kTagVideo, size, "btn/watch_ad.png", click);
        if (!video) return false;
        video->setPosition(W - kMargin - t / 2, y);
        menu->addChild(video);
        videoButton_ = video;
    }
    if (ConfigManager::isShareRewardEnabled()) createShareSection(W, click);
    // Fills in the empty balance text and sets the buttons' first state. It has to follow the
    // creation of the buttons, since onCoinsChanged skips whatever is still null.
    refresh();
    // Drives update, whose clock must pass kCloseAfterSeconds before a tap above the sheet can
    // close it.
    scheduleUpdate();
    return true;
}

void HintPanel::createShareSection(float W, const pf::MenuItem::Callback& click) {
    pf::LayerColor* line = pf::LayerColor::create(argb(0xFFE4E4E4), W - 60, 4);
    line->setPosition(30, height_ - 307);
    sheet_->addChild(line);
    pf::Label* title = pf::Label::createWithSystemFont(STR(kStrAskForHelp), "", 40);
    title->setTextColor(pf::Color4B::BLACK);
    title->setPosition(60 + getWidth(title) / 2, height_ - 356);
    sheet_->addChild(title);
    // With no paid shares left the label is not made at all. shareCount_ then stays null, and
    // onCoinsChanged has nothing to update.
    if (AdManager::getInstance()->getLeftHelpToday() > 0) {
        shareCount_ = pf::Label::createWithSystemFont("", "", 24);
        shareCount_->setTextColor(pf::Color4B::BLACK);
        sheet_->addChild(shareCount_);
        // The text goes in before the position is worked out, because the position depends on the
        // label's measured size.
        shareCount_->setString(to_string(kStrShareChances, AdManager::getInstance()->getLeftHelpToday()));
        shareCount_->setPosition(getRight(title) + 16 + getWidth(shareCount_) / 2,
                                 getBottom(title) + getHeight(shareCount_) / 2);
    }
    struct Button {
        int tag;
        const char* base;
    };
    static const Button kSimplified[] = {{kTagQZone, "hint/btn_qzone"},
                                         {kTagMoments, "hint/btn_moment"},
                                         {kTagWeChat, "hint/btn_wechat"},
                                         {kTagQQ, "hint/btn_qq"}};
    static const Button kOthers[] = {{kTagFacebook, "hint/btn_fb"}, {kTagTwitter, "hint/btn_tw"}};
    const bool simplified = isChineseVersion() && !Rovav::isTraditionalChinese();
    const Button* buttons = simplified ? kSimplified : kOthers;
    const size_t count = simplified ? std::size(kSimplified) : std::size(kOthers);
    pf::Menu* menu = pf::Menu::create();
    menu->setPosition(0, 0);
    sheet_->addChild(menu);
    const float n = float(count);
    // Treats each button as 118 wide, with equal gaps between them and at both sides. For four
    // buttons on a width of 640 the gap is (640 - 472) / 5 = 33.6, so the centres run from 92.6 in
    // steps of 151.6 to 547.4, which leaves 33.6 at the right as well.
    const float gap = (W - 118 * n) / (n + 1);
    for (size_t i = 0; i < count; ++i) {
        const std::string base = buttons[i].base;
        pf::MenuItem* item =
            createFrameMenuItem(base + "_nor.png", base + "_click.png", buttons[i].tag, click);
        // A button without its frames is left out. The others keep their places, since the
        // position comes from i and not from the number added.
        if (!item) continue;
        item->setPosition(gap + 59 + (gap + 118) * float(i), 106);
        menu->addChild(item);
    }
}

// The 0 for an unknown tag is what makes onMenuItemClick's default branch do nothing.
int HintPanel::platformOfTag(int tag) {
    switch (tag) {
        case kTagQZone:
            return kSocialQZone;
        case kTagMoments:
            return kSocialMoments;
        case kTagWeChat:
            return kSocialWeChat;
        case kTagQQ:
            return kSocialQQ;
        case kTagFacebook:
            return kSocialFacebook;
        case kTagTwitter:
            return kSocialTwitter;
        default:
            return 0;
    }
}

void HintPanel::refresh() {
    onCoinsChanged(IapManager::getInstance()->getCoins());
}

void HintPanel::onCoinsChanged(int coins) {
    if (balance_) {
        balance_->setString(to_string(kStrYouHaveCoins, coins));
        // The label is placed by its centre, so it is moved after each change of text to keep its
        // left edge at 122: a text 300 wide goes to x = 272.
        balance_->setPosition(kBalanceLeft + getWidth(balance_) / 2, height_ - 83);
    }
    if (hintButton_) hintButton_->setEnabled(coins >= kPrice);
    if (videoButton_) videoButton_->setEnabled(AdManager::getInstance()->isRewardAdAvailable());
    if (shareCount_) {
        const int left = AdManager::getInstance()->getLeftHelpToday();
        if (left < 1) {
            // The pointer is cleared together with the removal, because this method runs again on
            // later changes and must not touch a label that is gone.
            shareCount_->removeFromParent();
            shareCount_ = nullptr;
        } else {
            shareCount_->setString(to_string(kStrShareChances, left));
        }
    }
}

void HintPanel::update(float dt) {
    shownTime_ += dt;
}

void HintPanel::onMenuItemClick(pf::Ref* sender) {
    auto* node = dynamic_cast<pf::Node*>(sender);
    if (!node || dismissing_ || sharing_) return;
    // Keeps the panel alive until the switch is done, whatever the calls below do to the scene.
    pf::RefPtr<HintPanel> keep(this);
    Sounds::playEffect(Sounds::kEffectClick);
    switch (node->getTag()) {
        case kTagHint:
            // Closes only when useHint reports success; otherwise the sheet stays open for another
            // try or a video.
            if (Game::current && Game::current->useHint()) dismissSelf();
            break;
        case kTagVideo: {
            // The coins arrive through the balance; the host's readiness is read again after
            // the video, since one watched may leave none ready.
            pf::RefPtr<HintPanel> panel(this);
            // The callback owns a reference, so a panel closed while the video runs still exists
            // when refresh is called on it.
            AdManager::getInstance()->showRewardVideo(kAdUnitReward, [panel] { panel->refresh(); });
        } break;
        default:
            if (const int platform = platformOfTag(node->getTag())) share(platform);
            break;
    }
}

void HintPanel::share(int platform) {
    shareScreen(platform);
}

void HintPanel::shareScreen(int platform) {
    // Checked here as well as in onMenuItemClick, because this method is public and can be called
    // without a press.
    if (dismissing_ || sharing_) return;
    // The panel is not in the picture (it lies on the scene, not the play layer); it stays
    // while the picture is saved, then slides away, the picture is shared, and it goes.
    sharing_ = true;
    pf::RefPtr<HintPanel> panel(this);
    const bool started = SharePicture::take([panel, platform](SharePicture* picture) {
        panel->sharing_ = false;
        if (!picture || panel->dismissing_) return;
        // Does not go through dismissSelf, because the share has to sit between the fade and the
        // removal. Setting the flag here blocks a second closing in the same way.
        panel->dismissing_ = true;
        pf::RefPtr<SharePicture> held(picture);
        panel->sheet_->stopAllActions();
        panel->sheet_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, -(panel->height_ + kSlide))));
        panel->stopAllActions();
        // The steps run in order: 0.2 s of fading, the share, the removal. The stored function
        // holds the picture through held, so it lasts until its turn comes.
        panel->runAction(pf::Sequence::create(
            pf::FadeOut::create(kAnimationTime), pf::CallFunc::create([held, platform] {
                held->share(platform, SharePicture::helpTextFor(platform), SharePicture::linkFor(platform));
            }),
            pf::RemoveSelf::create()));
    });
    // When nothing was started the flag has to be released here, or presses, taps and the back key
    // would stay blocked.
    if (!started) sharing_ = false;
}

void HintPanel::dismissSelf() {
    if (dismissing_ || sharing_) return;
    dismissing_ = true;
    // Ends an opening slide still under way, so that two moves do not pull on the sheet at once.
    // The same goes for the fade below.
    sheet_->stopAllActions();
    sheet_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, -(height_ + kSlide))));
    stopAllActions();
    runAction(pf::Sequence::create(pf::FadeOut::create(kAnimationTime), pf::RemoveSelf::create()));
}

void HintPanel::onEnter() {
    pf::LayerColor::onEnter();
    IapManager::getInstance()->addListener(this);
    // Comes after addListener, so the panel catches up with changes made before it was registered
    // and hears of later ones directly.
    refresh();
    pf::EventDispatcher* dispatcher = pf::Director::getInstance()->getEventDispatcher();
    auto* touches = pf::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](pf::Touch* t, pf::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchEnded = [this](pf::Touch* t, pf::Event* e) { onTouchEnded(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = pf::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](pf::KeyCode k, pf::Event* e) { onKeyReleased(k, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
}

void HintPanel::onExit() {
    pf::Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    // Must pair with onEnter: addListener does not check for duplicates, so a panel that entered
    // again without this would be told twice.
    IapManager::getInstance()->removeListener(this);
    pf::LayerColor::onExit();
}

bool HintPanel::onTouchBegan(pf::Touch*, pf::Event*) {
    return true;  // modal: nothing beneath is touched
}

void HintPanel::onTouchEnded(pf::Touch* touch, pf::Event*) {
    // The sheet rests at y = 0, so height_ is its top edge: with 358, a touch ending at y = 400
    // closes the panel and one at y = 300 does not.
    if (touch->getLocation().y > height_ && shownTime_ > kCloseAfterSeconds) dismissSelf();
}

void HintPanel::onKeyReleased(pf::KeyCode key, pf::Event* event) {
    if (key != pf::KeyCode::BACK) return;
    // The key is consumed even when dismissSelf declines, for instance while a picture is being
    // saved.
    event->stopPropagation();
    dismissSelf();
}
