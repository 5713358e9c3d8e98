/*
 * Lays out the offer of a trial fish and, once accepted, leads to the next level with that fish.
 * The title, picture and name are optional, while the two buttons are required. The order in onTry
 * matters: the trial is registered before the next scene is created.
 */
#include "shop/TryFishDialog.h"

#include "app/AppDelegate.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "game/Game.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "shop/SkinManager.h"
#include "ui/KovButton.h"
#include "ui/Strings.h"
#include "ui/TextButton.h"

namespace {
constexpr float kSwitchDuration = 0.8f;
constexpr unsigned int kTextColor = 0xFF333333;
}  // namespace

TryFishDialog* TryFishDialog::create(int fish) {
    return pf::create<TryFishDialog>(fish);
}

bool TryFishDialog::init(int fish) {
    // Has to succeed first, since everything below is attached to the panel.
    if (!Dialog::init(pf::Size(kWidth, kHeight))) return false;
    fish_ = fish;
    const float cx = kWidth / 2;

    if (pf::Label* title = pf::Label::createWithSystemFont(STR(kStrNowYouCanTry), "", 40)) {
        title->setTextColor(argb(kTextColor));
        title->setPosition(cx, 402);
        panel_->addChild(title);
    }
    pf::Sprite* picture = makeSprite(panel_, SkinManager::getInstance()->getFishNormalRes(fish));
    if (picture) {
        // Keeps the picture's top edge at 336 whatever its height: one 120 high is centred at 276,
        // and the name, 100 lower, lands at 176.
        picture->setPosition(cx, 336 - picture->getContentSize().height / 2);
        if (isChineseVersion()) {
            pf::Label* name =
                pf::Label::createWithSystemFont(SkinManager::getInstance()->getFishName(fish), "", 36);
            if (name) {
                name->setTextColor(argb(kTextColor));
                name->setPosition(cx, picture->getPositionY() - 100);
                panel_->addChild(name);
            }
        }
    }

    tryButton_ = TextButton::create(TextButton::kStyleGreen, pf::Size(488, 114), STR(kStrTry));
    closeButton_ = make<KovButton>(panel_, "btn/close");
    if (!tryButton_ || !closeButton_) return false;
    tryButton_->setPosition(cx, 94);
    tryButton_->addClickEventListener([this](pf::Ref*) { onTry(); });
    panel_->addChild(tryButton_);
    closeButton_->setPosition(614, 454);
    closeButton_->addClickEventListener([this](pf::Ref*) { dismiss(); });
    return true;
}

void TryFishDialog::onTry() {
    // Stops a second press from starting the trial and the scene change again, also while the
    // dialog is closing.
    if (accepted_ || isDismissing()) return;
    accepted_ = true;
    // Set before createNextScene, so that a board asking getFishIndex while it is built already
    // gets the trial fish.
    SkinManager::getInstance()->tryFish(fish_);
    if (pf::Scene* next = Game::createNextScene()) {
        switch2Scene(next, kSwitchDuration);
        Sounds::playEffect(Sounds::kEffectStart);
    } else {
        // After the pack's last level there is no board to show the fish on yet.
        dismiss();
    }
}
