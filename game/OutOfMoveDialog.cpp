/*
 * Builds and runs the out-of-moves dialog as a tagged child of the scene, so the scene itself is
 * the only record of whether one is showing. show() adds a dialog unless an open one is found, and
 * init() assembles the panel and menu and starts the entry animation. Each button reports through
 * one shared callback to onMenuClick(), which tells them apart by tag and calls on Game or
 * AdManager. dismiss() sets dismissing_, which silences further presses at once, although the node
 * stays in the scene until its closing animation has run.
 */
#include "game/OutOfMoveDialog.h"

#include "ads/AdManager.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "platform/actions/Actions.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/core/Director.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/ui/MenuItemSprite.h"
#include "shop/CoinsMenuItem.h"
#include "ui/MenuItems.h"
#include "ui/MenuShollowTouches.h"
#include "ui/Strings.h"

namespace {

// Shared by the slide and the dim's fade. On closing, removal follows the fade, so a fade shorter
// than the slide would cut the panel off in mid-travel.
constexpr float kAnimationTime = 0.15f;
// Used both as the layer's colour alpha and as the target of the entry fade; the two must agree.
constexpr uint8_t kDimOpacity = 102;
const pf::Size kPanelSize(620, 708);
const pf::Size kButtonSize(532, 112);
const pf::Rect kButtonInsets(25, 25, 6, 6);
constexpr float kIconLeft = 148;   // the icon's left edge from the button's left
constexpr float kTextY = 56;       // the labels' centre line in a button
constexpr float kPriceX = 226;     // the price's centre
constexpr float kMovesLeft = 315;  // the "5 MOVES" label's left edge

// A large button: the frames base + "_nor.png" / "_click.png" stretched to 532 x 112, with
// the icon frame (if any) 148 from its left, centred vertically.
pf::MenuItemSprite* largeButton(const std::string& base, const char* icon, int tag,
                                const pf::MenuItem::Callback& click) {
    pf::MenuItemSprite* item =
        createScale9MenuItem(base + "_nor.png", base + "_click.png", kButtonInsets, kButtonSize, click);
    // A missing button makes init() fail, whereas a missing icon below is only logged and leaves a
    // usable button.
    if (!item) return nullptr;
    item->setTag(tag);
    if (icon) {
        if (pf::Sprite* picture = pf::Sprite::createWithSpriteFrameName(icon)) {
            // Half the width is added because the position is that of the sprite's centre: a
            // picture 60 wide goes to x = 178, which puts its left edge at 148.
            picture->setPosition(kIconLeft + getWidth(picture) / 2, kButtonSize.height / 2);
            item->addChild(picture, 1);
        } else {
            pf::log("OutOfMoveDialog: no picture %s", icon);
        }
    }
    return item;
}

// "5 MOVES" with its left edge at 315, on the buttons' text line.
void addMovesLabel(pf::Node* button) {
    pf::Label* moves =
        pf::Label::createWithSystemFont(to_string(kStrNMoves, OutOfMoveDialog::kMoves), "", 40);
    moves->setPosition(kMovesLeft + getWidth(moves) / 2, kTextY);
    button->addChild(moves, 1);
}

}  // namespace

OutOfMoveDialog* OutOfMoveDialog::create() {
    return pf::create<OutOfMoveDialog>();
}

OutOfMoveDialog* OutOfMoveDialog::current() {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    // The cast gives null when some other kind of node carries the tag, so callers need only the
    // null check.
    return scene ? dynamic_cast<OutOfMoveDialog*>(scene->getChildByTag(kDialogTag)) : nullptr;
}

void OutOfMoveDialog::show() {
    pf::Scene* scene = pf::Director::getInstance()->getRunningOrEnteringScene();
    if (!scene) return;
    // One that is closing still has the tag until it is gone; a new one replaces it.
    if (OutOfMoveDialog* shown = current()) {
        if (!shown->isDismissing()) return;
        // Without giving up the tag, the closing dialog could still be what current() finds, and
        // dismissIfShowing() would then act on it and leave the new one open.
        shown->setTag(-1);
    }
    if (OutOfMoveDialog* dialog = create()) {
        dialog->setTag(kDialogTag);
        scene->addChild(dialog, kZOrder);
    }
}

void OutOfMoveDialog::dismissIfShowing() {
    if (OutOfMoveDialog* dialog = current()) dialog->dismiss();
}

bool OutOfMoveDialog::init() {
    if (!initWithColor(pf::Color4B(0, 0, 0, kDimOpacity))) return false;
    // Only this node slides; the dim belongs to the layer itself and stays in place while it
    // fades.
    container_ = pf::Node::create();
    addChild(container_);

    pf::Scale9Sprite* panel =
        pf::Scale9Sprite::createWithSpriteFrameName("setting_bg.png", pf::Rect(48, 43, 4, 4));
    if (!panel) return false;
    panel->setContentSize(kPanelSize);
    panel->setPosition(getCenter());
    container_->addChild(panel);
    // The title is English in every language.
    pf::Label* title = pf::Label::createWithSystemFont("OUT OF MOVES", "", 40);
    title->setTextColor(pf::Color4B::BLACK);
    title->setPosition(kPanelSize.width / 2, kPanelSize.height - 56 - 20);
    panel->addChild(title);

    MenuShollowTouches* menu = MenuShollowTouches::create();
    if (!menu) return false;
    menu_ = menu;
    container_->addChild(menu);
    // One callback serves all the items, so each needs its tag set for onMenuClick() to recognise
    // it.
    const auto click = [this](pf::Ref* sender) { onMenuClick(sender); };

    if (CoinsMenuItem* coins = CoinsMenuItem::create(click)) {
        coins->setTag(kTagCoins);
        coins->setEnabled(false);
        coins->setPosition(0, kPanelSize.height / 2 - 150);
        menu->addChild(coins);
    }

    // 354 - 208 - 56 = 90, the centre of the first button. The next two lie 150 lower each, at -60
    // and -210, which leaves 38 units between buttons 112 high.
    const float y0 = kPanelSize.height / 2 - 208 - 56;
    pf::MenuItemSprite* buy = largeButton("btn_green", "oom_buy.png", kTagBuy, click);
    // Asked once, so that frame, icon and enabled state agree. The button does not change if a
    // video becomes ready while the dialog is open.
    const bool videoReady = AdManager::getInstance()->isRewardAdAvailable();
    pf::MenuItemSprite* video = largeButton(videoReady ? "btn_green" : "btn_gray",
                                            videoReady ? "oom_ad.png" : "oom_ad_dis.png", kTagVideo, click);
    pf::MenuItemSprite* replay = largeButton("btn_red", nullptr, kTagReplay, click);
    if (!buy || !video || !replay) return false;

    pf::Label* price = pf::Label::createWithSystemFont(to_string(kPrice), "", 40);
    price->setPosition(kPriceX, kTextY);
    buy->addChild(price, 1);
    addMovesLabel(buy);
    buy->setPosition(0, y0);
    menu->addChild(buy);

    addMovesLabel(video);
    video->setEnabled(videoReady);
    video->setPosition(0, y0 - 150);
    menu->addChild(video);

    if (pf::Sprite* again = pf::Sprite::createWithSpriteFrameName("oom_replay.png")) {
        again->setPosition(kButtonSize.width / 2, kButtonSize.height / 2);
        replay->addChild(again, 1);
    }
    replay->setPosition(0, y0 - 300);
    menu->addChild(replay);

    const float vh = getVisibleHeight();
    // Starts one visible height down, and the relative move brings it back to exactly 0. The
    // opacity is likewise zeroed before its fade starts.
    container_->setPosition(0, -vh);
    container_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, vh)));
    setOpacity(0);
    runAction(pf::FadeTo::create(kAnimationTime, kDimOpacity));
    return true;
}

// Null before init() has made the menu, or when no menu item has that tag.
pf::MenuItem* OutOfMoveDialog::getButton(kTag tag) const {
    return menu_ ? dynamic_cast<pf::MenuItem*>(menu_->getChildByTag(tag)) : nullptr;
}

void OutOfMoveDialog::onMenuClick(pf::Ref* sender) {
    auto* node = dynamic_cast<pf::Node*>(sender);
    // A press during the closing animation ends here, before the click sound and before anything
    // is bought.
    if (!node || dismissing_) return;
    // Holds a reference until the handler returns, because the calls below may lead to the dialog
    // being removed from the scene.
    pf::RefPtr<OutOfMoveDialog> keep(this);
    Sounds::playEffect(Sounds::kEffectClick);
    Game* game = Game::current;
    switch (node->getTag()) {
        case kTagBuy:
            if (game && game->buySteps()) dismiss();
            break;
        case kTagVideo:
            // The moves arrive with the video's reward (Game::rewardStepsByAd closes this).
            AdManager::getInstance()->showRewardAd(kAdUnitReward);
            break;
        case kTagReplay:
            // Closing comes first, so dismissing_ is already set if the reset leads back to
            // dismissIfShowing().
            dismiss();
            if (game) game->reset();
            break;
        default:
            break;
    }
}

void OutOfMoveDialog::dismiss() {
    if (dismissing_) return;
    dismissing_ = true;
    // Ends an entry slide still under way, which would otherwise pull against the closing one. The
    // move is relative: closed halfway up, at -vh/2, the panel ends at -3vh/2, still out of view.
    container_->stopAllActions();
    container_->runAction(pf::MoveBy::create(kAnimationTime, pf::Vec2(0, -getVisibleHeight())));
    // Stops the entry fade for the same reason. This must precede the new sequence, or it would
    // cancel the removal as well.
    stopAllActions();
    runAction(pf::Sequence::create(pf::FadeOut::create(kAnimationTime), pf::RemoveSelf::create()));
}
