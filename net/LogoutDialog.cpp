/*
 * Asks for confirmation before ending the session. init adds the confirm button to the shared
 * panel, and both buttons report to onMenuClick, which tells them apart by tag.
 */
#include "net/LogoutDialog.h"

#include "app/Sounds.h"
#include "net/AccountManager.h"
#include "platform/base/RefPtr.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "ui/MenuItems.h"
#include "ui/Strings.h"

LogoutDialog* LogoutDialog::create() {
    return pf::create<LogoutDialog>();
}

LogoutDialog* LogoutDialog::show() {
    LogoutDialog* dialog = create();
    return addToRunningScene(dialog) ? dialog : nullptr;
}

bool LogoutDialog::init() {
    if (!initDialog(STR(kStrLogout), STR(kStrLogoutAsk), 40)) return false;
    pf::MenuItemSprite* logout =
        createScale9MenuItem("btn_red", pf::Rect(15, 25, 10, 8), pf::Size(480, 114), STR(kStrLogoutConfirm),
                             40, [this](pf::Ref* s) { onMenuClick(s); });
    if (!logout) return false;
    logout->setTag(kTagLogout);
    logout->setPosition(kButtonPosition);
    menu_->addChild(logout);
    logoutButton_ = logout;
    return true;
}

void LogoutDialog::onMenuClick(pf::Ref* sender) {
    auto* node = dynamic_cast<pf::Node*>(sender);
    // Presses during the exit animation are ignored, so logout cannot run twice from one dialog.
    if (!node || dismissing_) return;
    pf::RefPtr<LogoutDialog> keep(this);
    Sounds::playEffect(Sounds::kEffectClick);
    if (node->getTag() == kTagLogout) {
        // The account is cleared at once, before the panel has slid away. This dialog does not
        // listen to the account manager, so it has to dismiss itself.
        AccountManager::getInstance()->logout();
        dismiss();
    } else if (node->getTag() == kTagClose) {
        dismiss();
    }
}
