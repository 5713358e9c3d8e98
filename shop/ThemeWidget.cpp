/*
 * Builds a skin's card and turns taps into trials, purchases, selection or a wallpaper download.
 * The icons only display the state: each action asks IapManager again whether the skin is locked
 * and branches on that. Trials and purchases pass through a confirm dialog, and tryOn and buy
 * repeat their checks afterwards because things may have changed meanwhile. After a trial or
 * selection the running shop is recreated, while a purchase only refreshes this card's buttons.
 */
#include "shop/ThemeWidget.h"

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "levels/SplashLayer.h"
#include "net/UrlImageLoader.h"
#include "platform/base/Log.h"
#include "platform/core/Director.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/scene/LayerColor.h"
#include "shop/IapManager.h"
#include "shop/NewSkinAnimation.h"
#include "shop/ShopStore.h"
#include "shop/SkinManager.h"
#include "ui/ConfirmDialog.h"
#include "ui/DownloadingDialog.h"
#include "ui/KovButton.h"
#include "ui/Toast.h"

namespace {

const pf::Rect kBackgroundInsets(25, 30, 7, 9);
constexpr float kPreviewBottom = 154;
constexpr float kButtonX = 98;
constexpr float kButtonY = 87;

// The running scene when it is a shop.
ShopStore* runningShop() {
    // The cast gives null when another kind of scene, or none, is running, so callers must test
    // the result.
    return dynamic_cast<ShopStore*>(pf::Director::getInstance()->getRunningScene());
}

// Outside a shop this is false, so the card's actions stay available there.
bool busy() {
    ShopStore* shop = runningShop();
    return shop && shop->isBusy();
}

}  // namespace

ThemeWidget* ThemeWidget::create(int skin) {
    return pf::create<ThemeWidget>(skin);
}

bool ThemeWidget::init(int skin) {
    if (!pf::Widget::init()) return false;
    skin_ = skin;
    setContentSize(pf::Size(kWidth, kHeight));
    // Lets the opacity set in the press handlers reach the background, preview and buttons, so the
    // whole card dims together.
    setCascadeOpacityEnabled(true);
    setTouchEnabled(true);
    // Touches that move far enough scroll the list instead of clicking (the list intercepts).
    addClickEventListener([this](pf::Ref*) { onRightAction(); });

    pf::Scale9Sprite* background =
        pf::Scale9Sprite::createWithSpriteFrameName("shop/skin_bg.png", kBackgroundInsets);
    if (!background) {
        pf::log("ThemeWidget: missing shop/skin_bg.png");
        return false;
    }
    background->setContentSize(getContentSize());
    background->setPosition(kWidth / 2, kHeight / 2);
    addChild(background, -1);

    // The preview is optional, unlike the background and buttons, whose absence makes init fail.
    // Half its height is added to keep the bottom edge at 154: a picture 200 high is centred at
    // 254.
    if (pf::Sprite* preview = makeSprite(this, to_string("shop/skin_%d.png", skin + 1)))
        preview->setPosition(kWidth / 2, kPreviewBottom + preview->getContentSize().height / 2);

    // Two wide from x 173, so it is centred on 174, the middle of the 348 wide card.
    divider_ = pf::LayerColor::create(argb(0xFFEAEAEA), 2, 64);
    divider_->setPosition(173, 56);
    addChild(divider_);

    left_ = make<KovButton>(this, "shop/btn_trial.png");
    right_ = make<KovButton>(this, "shop/btn_price.png");
    // Must precede updateButtons, which uses both pointers without testing them.
    if (!left_ || !right_) return false;
    left_->addClickEventListener([this](pf::Ref*) { onLeftAction(); });
    right_->addClickEventListener([this](pf::Ref*) { onRightAction(); });
    updateButtons();
    return true;
}

// The buttons mirror each other about the middle, at x 98 and 348 - 98 = 250. The lock is looked
// at before the use, so a locked skin on trial still shows the trial and price icons, not the one
// for a skin in use.
void ThemeWidget::updateButtons() {
    const bool locked = IapManager::getInstance()->isSkinLocked(skin_);
    left_->setIcon(locked ? "shop/btn_trial.png" : "shop/btn_save.png");
    left_->setPosition(kButtonX, kButtonY);
    right_->setPosition(kWidth - kButtonX, kButtonY);
    if (locked) {
        right_->setIcon("shop/btn_price.png");
    } else {
        const bool inUse = SkinManager::getInstance()->getSkinIndex() == skin_;
        right_->setIcon(inUse ? "shop/btn_using.png" : "shop/btn_use.png");
    }
}

void ThemeWidget::onPressStateChangedToNormal() {
    setOpacity(255);
}

void ThemeWidget::onPressStateChangedToPressed() {
    setOpacity(kPressedOpacity);
}

void ThemeWidget::onLeftAction() {
    Sounds::playEffect(Sounds::kEffectClick);
    if (busy()) return;
    if (!IapManager::getInstance()->isSkinLocked(skin_)) {
        saveWallpaper();
        return;
    }
    const int used = SkinManager::getInstance()->getSkinTryCountToday();
    const int max = SkinManager::kMaxSkinTrialsPerWindow;
    if (used >= max) {
        Toast::show(to_string("今日%d次使用机会已用完", max));
        return;
    }
    // The answer may come after the list has let go of this card; the reference held by the
    // callback keeps it alive until then. With 3 trials used the question says that 2 remain.
    pf::RefPtr<ThemeWidget> keep(this);
    ConfirmDialog::show(to_string("今日还剩%d次试用机会\n确定试用？", max - used), [keep](int button) {
        if (button == ConfirmDialog::kRightTag) keep->tryOn();
    });
}

void ThemeWidget::saveWallpaper() {
    // One download at a time: the dialog blocks the shop until the answer.
    if (DownloadingDialog::isShowing()) return;
    // Shown before the load starts, so that even an immediate answer finds a dialog to dismiss.
    // The callback captures just the name and not the card, so it does not depend on the card
    // still existing.
    DownloadingDialog::show();
    SkinManager* skins = SkinManager::getInstance();
    const std::string name = skins->getWallpaperName(skin_);
    UrlImageLoader::getInstance()->loadUrl(skins->getWallpaperUrl(skin_),
                                           [name](bool ok, const std::string& path) {
                                               DownloadingDialog::dismiss();
                                               if (ok)
                                                   Rovav::setWallpaper(name, path);
                                               else
                                                   Toast::show(kStrNetworkError);
                                           });
}

void ThemeWidget::tryOn() {
    // busy is tested first, so a refused press does not use up one of the window's trials. The
    // scene is recreated only after trySkin has loaded the new theme.
    if (busy() || !SkinManager::getInstance()->trySkin(skin_)) return;
    if (ShopStore* shop = runningShop()) shop->switchTo(shop->recreateScene());
}

void ThemeWidget::onRightAction() {
    Sounds::playEffect(Sounds::kEffectClick);
    if (busy()) return;
    IapManager* iap = IapManager::getInstance();
    if (!iap->isSkinLocked(skin_)) {
        // For the skin already shown useSkin returns without a swap, but the start sound and the
        // scene change still follow.
        SkinManager::getInstance()->useSkin(skin_);
        Sounds::playEffect(Sounds::kEffectStart);
        if (ShopStore* shop = runningShop())
            shop->switchTo(shop->recreateScene());
        else
            switch2Scene(SplashLayer::createScene(), ShopStore::kSwitchDuration);
        return;
    }
    // With too few coins the tap ends after its click sound; having exactly the price is enough.
    if (iap->getCoins() < IapManager::kSkinPrice) return;
    pf::RefPtr<ThemeWidget> keep(this);
    ConfirmDialog::show("确定购买皮肤？", [keep](int button) {
        if (button == ConfirmDialog::kRightTag) keep->buy();
    });
}

void ThemeWidget::buy() {
    IapManager* iap = IapManager::getInstance();
    // A second dialog of a double tap finds the skin bought already.
    if (busy() || !iap->isSkinLocked(skin_) || iap->getCoins() < IapManager::kSkinPrice) return;
    // The purchase comes before the celebration and updateButtons, so a failed one shows only its
    // message and the refreshed icons read the new ownership.
    if (!iap->buySkin(skin_)) {
        ShopStore::showSaveFailed();
        return;
    }
    // The card's centre is converted from its own coordinates because its place on the screen
    // depends on the list that holds it.
    const pf::Vec2 centre = convertToWorldSpace(pf::Vec2(kWidth / 2, kHeight / 2));
    NewSkinAnimation* celebration = NewSkinAnimation::show(skin_, centre);
    if (ShopStore* shop = runningShop()) shop->setCelebration(celebration);
    updateButtons();
}
