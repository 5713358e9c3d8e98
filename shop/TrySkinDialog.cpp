/*
 * Presents a granted skin trial and moves the player on to the next level once it is accepted.
 * show creates the dialog, schedules it and reports the display; the buttons then lead to onTry or
 * onClose. Both share the accepted_ and isDismissing guard, so a dialog is either accepted or
 * closed, and reports one of the two outcomes once.
 */
#include "shop/TrySkinDialog.h"

#include "app/AppDelegate.h"
#include "app/Stats.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "levels/SplashLayer.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "shop/SkinManager.h"
#include "ui/KovButton.h"
#include "ui/TextButton.h"

namespace {
constexpr float kSwitchDuration = 0.8f;
}  // namespace

TrySkinDialog* TrySkinDialog::show(int skin) {
    TrySkinDialog* dialog = create(skin);
    // A dialog that could not be built is not reported as shown.
    if (!dialog) return nullptr;
    dialog->showDelayed(kShowDelay);
    Stats::onEvent("showSkinAd");
    return dialog;
}

TrySkinDialog* TrySkinDialog::create(int skin) {
    return pf::create<TrySkinDialog>(skin);
}

bool TrySkinDialog::init(int skin) {
    if (!Dialog::init(pf::Size(kWidth, kHeight))) return false;
    // Leaves the two buttons as the ways out, each of which reports the player's choice.
    setDismissible(false);
    skin_ = skin;
    const float cx = kWidth / 2;

    if (pf::Sprite* preview = makeSprite(panel_, to_string("shop/skin_%d.png", skin + 1))) {
        preview->setScale(1.5f);
        preview->setPosition(cx, 692 - preview->getContentSize().height / 2);
    }
    if (pf::Label* text = pf::Label::createWithSystemFont("恭喜你获得试用主题", "", 28)) {
        text->setTextColor(argb(0xFFA1A1A1));
        text->setPosition(cx, 277);
        panel_->addChild(text);
    }
    if (pf::Label* name =
            pf::Label::createWithSystemFont(SkinManager::getInstance()->getSkin(skin).name, "", 40)) {
        name->setTextColor(argb(0xFF000000));
        name->setPosition(cx, 220);
        panel_->addChild(name);
    }

    tryButton_ = TextButton::create(TextButton::kStyleBlack, pf::Size(474, 104), "试用");
    closeButton_ = make<KovButton>(panel_, "btn/close");
    if (!tryButton_ || !closeButton_) return false;
    tryButton_->setPosition(cx, 80);
    tryButton_->addClickEventListener([this](pf::Ref*) { onTry(); });
    panel_->addChild(tryButton_);
    closeButton_->setPosition(516, 710);
    closeButton_->addClickEventListener([this](pf::Ref*) { onClose(); });
    return true;
}

void TrySkinDialog::onTry() {
    if (accepted_ || isDismissing()) return;
    accepted_ = true;
    // The scene change may release this dialog while the handler is still running; the extra
    // reference keeps it alive until the handler returns.
    pf::RefPtr<TrySkinDialog> keep(this);
    // A refusal (the window's trials are used) still leads on, in the stored skin.
    SkinManager::getInstance()->trySkin(skin_);
    // Created after trySkin, so the scene is built from the theme that call loaded. When there is
    // no next level, the title screen takes its place and the trial stays active.
    pf::Scene* next = Game::createNextScene();
    switch2Scene(next ? next : SplashLayer::createScene(), kSwitchDuration);
    Stats::onEvent("skinAd_Try");
}

void TrySkinDialog::onClose() {
    // A close press during the scene change or a running dismissal is dropped, so it adds no
    // second event.
    if (accepted_ || isDismissing()) return;
    dismiss();
    Stats::onEvent("skinAd_Close");
}
