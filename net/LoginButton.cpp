/*
 * Shows the current account as a tappable pill and keeps it up to date. createButton reads the
 * account manager and builds the whole item anew, sized from its label; onAccountChanged discards
 * the old item and calls it again. Entering and leaving a scene adds and removes the listener, so
 * the manager holds no pointer to a button outside a scene.
 */
#include "net/LoginButton.h"

#include "app/Sounds.h"
#include "app/Utils.h"
#include "net/AccountManager.h"
#include "net/LoginDialog.h"
#include "net/LogoutDialog.h"
#include "net/UrlSprite.h"
#include "platform/base/Log.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuItemSprite.h"
#include "scenery/MaskAndMotion.h"
#include "ui/Strings.h"

namespace {
constexpr float kFontSize = 30;
constexpr float kHeight = 80;
constexpr float kAvatarRadius = 26;
// The 20 x 8 area starting at (50, 35) is the part that stretches; the borders around it keep
// their size, so the rounded ends are not distorted.
const pf::Rect kCapInsets(50, 35, 20, 8);

pf::Scale9Sprite* pill(const char* frame, float width) {
    pf::Scale9Sprite* s = pf::Scale9Sprite::createWithSpriteFrameName(frame, kCapInsets);
    if (s) s->setContentSize(pf::Size(width, kHeight));
    return s;
}
}  // namespace

LoginButton* LoginButton::create() {
    return pf::create<LoginButton>();
}

bool LoginButton::init() {
    if (!pf::Node::init()) return false;
    menu_ = pf::Menu::create();
    if (!menu_) return false;
    addChild(menu_);
    createButton();
    return true;
}

void LoginButton::createButton() {
    AccountManager* accounts = AccountManager::getInstance();
    const KovUser& user = accounts->getUser();
    const bool loggedIn = accounts->isLoggedIn();
    pf::Label* label = pf::Label::createWithSystemFont(loggedIn ? user.name : STR(kStrLogin), "", kFontSize);
    if (!label) return;
    // Dimensions are set just for names that are too wide, so shorter ones keep their natural
    // width. The width is read again afterwards: a 360-point name gives 300 and a pill of 420, a
    // 200-point name a pill of 320.
    if (label->getContentSize().width > kMaxNameWidth) label->setDimensions(kMaxNameWidth, kFontSize);
    const float labelWidth = label->getContentSize().width;

    pf::Scale9Sprite* normal = pill("splash/account_bg_nor.png", labelWidth + 120);
    pf::Scale9Sprite* pressed = pill("splash/account_bg_click.png", labelWidth + 120);
    pf::MenuItemSprite* item =
        normal ? pf::MenuItemSprite::create(normal, pressed, [this](pf::Ref* s) { onClick(s); }) : nullptr;
    if (!item) {
        pf::log("LoginButton: no splash/account_bg_nor.png");
        return;
    }

    avatar_ = nullptr;
    if (loggedIn && !user.avatar.empty()) {
        pf::ClippingNode* mask = createRoundedMaskNode(kAvatarRadius);
        avatar_ = UrlSprite::create(pf::Size(2 * kAvatarRadius, 2 * kAvatarRadius), user.avatar);
        if (mask && avatar_) {
            // The picture is 52 points square and centred in the disc of radius 26. With the mask
            // at (16, 14) its middle lands on (42, 40), the same spot as the built-in avatar.
            avatar_->setPosition(kAvatarRadius, kAvatarRadius);
            mask->addChild(avatar_);
            mask->setPosition(16, 14);
            item->addChild(mask);
        }
    } else if (pf::Sprite* builtIn = pf::Sprite::createWithSpriteFrameName("splash/avatar.png")) {
        builtIn->setPosition(42, 40);
        item->addChild(builtIn);
    }

    // Puts the text's left edge at 80, past the avatar, and leaves 40 points free on the right of
    // the pill.
    label->setPosition(80 + labelWidth / 2, 40);
    item->addChild(label);
    label_ = label;

    const float itemWidth = item->getContentSize().width;
    // Measured from the middle of the screen, this keeps the right edge 28 points inside the
    // visible area: for width 750 and a 320-point pill, x is 375 - 160 - 28 = 187.
    item->setPosition(getVisibleWidth() / 2 - itemWidth / 2 - 28, isIPhoneX() ? 680 : 600);
    menu_->addChild(item);
    item_ = item;
}

void LoginButton::onClick(pf::Ref*) {
    Sounds::playEffect(Sounds::kEffectClick);
    if (AccountManager::getInstance()->isLoggedInBy3rdParty())
        LogoutDialog::show();
    else
        LoginDialog::show();
}

void LoginButton::onAccountChanged() {
    if (item_) item_->removeFromParent();
    // The label and avatar went with the item, so all three pointers are cleared first;
    // createButton can return early without setting them.
    item_ = nullptr;
    label_ = nullptr;
    avatar_ = nullptr;
    createButton();
}

void LoginButton::onEnter() {
    pf::Node::onEnter();
    AccountManager::getInstance()->addListener(this);
}

void LoginButton::onExit() {
    AccountManager::getInstance()->removeListener(this);
    pf::Node::onExit();
}
