/*
 * Adds a QQ button to the shared dialog and waits for the account to change. A press only starts
 * the host's sign-in; the result comes back through the account manager, whose onAccountChanged
 * call dismisses the dialog.
 */
#include "net/LoginDialog.h"

#include "app/Rovav.h"
#include "app/Sounds.h"
#include "app/Utils.h"
#include "net/AccountManager.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "scenery/MaskAndMotion.h"
#include "ui/Strings.h"

LoginDialog* LoginDialog::create() {
    return pf::create<LoginDialog>();
}

LoginDialog* LoginDialog::show() {
    LoginDialog* dialog = create();
    return addToRunningScene(dialog) ? dialog : nullptr;
}

bool LoginDialog::init() {
    if (!initDialog(STR(kStrLogin), STR(kStrLoginTip), 28)) return false;
    pf::Sprite* normal = pf::Sprite::createWithSpriteFrameName("account/btn_qq_nor.png");
    pf::Sprite* pressed = pf::Sprite::createWithSpriteFrameName("account/btn_qq_click.png");
    pf::MenuItemSprite* qq =
        normal ? pf::MenuItemSprite::create(normal, pressed, [this](pf::Ref* s) { onMenuClick(s); })
               : nullptr;
    if (!qq) return false;
    qq->setTag(kTagQQ);
    qq->setPosition(kButtonPosition);
    menu_->addChild(qq);
    qqButton_ = qq;
    if (pf::Sprite* shadow = pf::Sprite::createWithSpriteFrameName("account/shadow.png")) {
        // The shadow sits in the container, not the menu, so the screen centre is added to the
        // button's offset; it lies 24 points lower. The menu's higher z-order draws the button
        // over it, and the shadow stays still while the button bobs.
        shadow->setPosition(getCenter() + kButtonPosition + pf::Vec2(0, -24));
        container_->addChild(shadow);
    }
    flutter(qq, pf::Vec2(0, 15), 1.5f);
    return true;
}

void LoginDialog::onMenuClick(pf::Ref* sender) {
    auto* node = dynamic_cast<pf::Node*>(sender);
    if (!node || dismissing_) return;
    // Holds a reference so the dialog outlives this call even if the action leads to its removal.
    pf::RefPtr<LoginDialog> keep(this);
    Sounds::playEffect(Sounds::kEffectClick);
    if (node->getTag() == kTagQQ)
        Rovav::loginQQ();
    else if (node->getTag() == kTagClose)
        dismiss();
}

void LoginDialog::onAccountChanged() {
    // Further account changes during the exit do nothing, as dismiss acts once.
    dismiss();
}

void LoginDialog::onEnter() {
    AccountDialog::onEnter();
    AccountManager::getInstance()->addListener(this);
}

void LoginDialog::onExit() {
    AccountManager::getInstance()->removeListener(this);
    AccountDialog::onExit();
}
