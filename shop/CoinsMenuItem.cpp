/*
 * Shows the coin balance on a stretched, pressable background. init() measures the label first,
 * because both backgrounds take their width from it. After that the text follows IapManager
 * through onCoinsChanged(), with the registration opened in onEnter() and closed in onExit().
 */
#include "shop/CoinsMenuItem.h"

#include <algorithm>

#include "app/Utils.h"
#include "platform/base/Log.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "shop/IapManager.h"

namespace {
const pf::Rect kCapInsets(110, 30, 5, 4);
constexpr float kLabelMargin = 144;  // the coin icon on the left and the padding

pf::Scale9Sprite* stretched(const char* frame, const pf::Size& size) {
    pf::Scale9Sprite* sprite = pf::Scale9Sprite::createWithSpriteFrameName(frame, kCapInsets);
    if (sprite) sprite->setContentSize(size);
    return sprite;
}
}  // namespace

CoinsMenuItem* CoinsMenuItem::create(const pf::MenuItem::Callback& onClick) {
    return pf::create<CoinsMenuItem>(onClick);
}

bool CoinsMenuItem::init(const pf::MenuItem::Callback& onClick) {
    pf::Label* label =
        pf::Label::createWithSystemFont(to_string(IapManager::getInstance()->getCoins()), "", 36);
    if (!label) return false;
    // A label 60 wide needs 60 + 144 = 204, so the minimum of 225 holds; one 100 wide gives 244.
    const pf::Size size(std::max(kMinWidth, label->getContentSize().width + kLabelMargin), kHeight);
    pf::Scale9Sprite* normal = stretched("btn/coins_nor.png", size);
    pf::Scale9Sprite* pressed = stretched("btn/coins_click.png", size);
    if (!normal || !pressed) {
        pf::log("CoinsMenuItem: missing btn/coins frames");
        return false;
    }
    if (!initWithNormalSprite(normal, pressed, nullptr, onClick)) return false;
    label_ = label;
    label_->setTag(kLabelTag);
    label_->setPosition(size.width / 2, size.height / 2);
    addChild(label_, 1);
    return true;
}

CoinsMenuItem::~CoinsMenuItem() {
    // Runs even for an item that never entered a scene or has already left it, so removeListener()
    // has to accept a listener that is not registered.
    IapManager::getInstance()->removeListener(this);
}

void CoinsMenuItem::onCoinsChanged(int coins) {
    // label_ stays null until init() has succeeded.
    if (label_) label_->setString(to_string(coins));
}

void CoinsMenuItem::onEnter() {
    pf::MenuItemSprite::onEnter();
    IapManager::getInstance()->addListener(this);
    // The balance may have changed while the item was off the stage.
    onCoinsChanged(IapManager::getInstance()->getCoins());
}

void CoinsMenuItem::onExit() {
    IapManager::getInstance()->removeListener(this);
    pf::MenuItemSprite::onExit();
}
