/*
 * Lays out one fish's shop row and keeps its changing half separate from its fixed half. init()
 * places the picture, shadow and name once, then calls updateState() for the price, status and
 * button. updateState() reads the lock from IapManager and the current choice from SkinManager
 * each time, so it must be called again after either changes. Clicks go out through the stored
 * handler; the row itself buys and selects nothing.
 */
#include "shop/FishSkinWidget.h"

#include "app/Utils.h"
#include "platform/base/Log.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/ui/Button.h"
#include "scenery/MaskAndMotion.h"
#include "shop/IapManager.h"
#include "shop/SkinManager.h"
#include "ui/Strings.h"

namespace {

constexpr float kFontSize = 33;
constexpr float kNameFontSize = 40;
constexpr float kTextLeft = -56;    // from the row's centre
constexpr float kButtonLeft = 226;  // from the row's centre
constexpr float kFishRight = -110;  // from the row's centre

// A label whose left edge is at x, centred on y.
pf::Label* leftLabel(pf::Node* parent, const std::string& text, float size, float x, float y) {
    pf::Label* label = pf::Label::createWithSystemFont(text, "", size);
    if (!label) return nullptr;
    label->setAnchorPoint(pf::Vec2(0, 0.5f));
    label->setPosition(x, y);
    parent->addChild(label, 1);
    return label;
}

}  // namespace

FishSkinWidget* FishSkinWidget::create(int fish) {
    return pf::create<FishSkinWidget>(fish);
}

bool FishSkinWidget::init(int fish) {
    if (!pf::Layout::init()) return false;
    fish_ = fish;
    const float w = getVisibleWidth();
    setContentSize(pf::Size(w, kHeight));
    const float cx = w / 2;

    picture_ = pf::Sprite::create(SkinManager::getInstance()->getFishNormalRes(fish));
    if (!picture_) {
        pf::log("FishSkinWidget: no picture of fish %d", fish);
        return false;
    }
    // Aligns the picture by its right edge: one 120 wide is centred at cx - 110 - 60 = cx - 170,
    // so it ends at cx - 110 whatever its width.
    picture_->setPosition(cx + kFishRight - picture_->getContentSize().width / 2, 83);
    addChild(picture_, 1);
    if (pf::Sprite* shadow = pf::Sprite::createWithSpriteFrameName("shadow_2x1.png")) {
        // Placed from the picture's resting position, before flutter() starts to move it. The
        // shadow is optional, and the row is built without it if the frame is missing.
        shadow->setPosition(picture_->getPosition() + pf::Vec2(-20, -24));
        addChild(shadow, 0);
    }
    flutter(picture_, pf::Vec2(0, 10), 1.5f);

    if (isChineseVersion())
        leftLabel(this, SkinManager::getInstance()->getFishName(fish), kNameFontSize, cx + kTextLeft, 96);
    updateState();
    return true;
}

void FishSkinWidget::updateState() {
    for (pf::Node* node : {static_cast<pf::Node*>(priceIcon_), static_cast<pf::Node*>(status_),
                           static_cast<pf::Node*>(button_)}) {
        if (node) node->removeFromParent();
    }
    // Cleared because the branches below do not refill all three: the price icon exists only for a
    // locked fish, and a stale pointer would be removed again on the next call.
    priceIcon_ = nullptr;
    status_ = nullptr;
    button_ = nullptr;

    const float cx = getContentSize().width / 2;
    // With a name at 96 the status goes below it at 48; without one it sits at 75, half of the
    // row's 150.
    const float y = isChineseVersion() ? 48 : 75;
    const bool locked = IapManager::getInstance()->isFishLocked(fish_);
    // Tested before the lock, so fish 0 reads as classic whatever isFishLocked() answers.
    if (fish_ == 0) {
        status_ = leftLabel(this, STR(kStrClassic), kFontSize, cx + kTextLeft, y);
    } else if (locked) {
        float x = cx + kTextLeft;
        priceIcon_ = pf::Sprite::createWithSpriteFrameName("coins_list.png");
        if (priceIcon_) {
            priceIcon_->setPosition(x + priceIcon_->getContentSize().width / 2, y);
            addChild(priceIcon_, 1);
            // Moves the price past the icon and a gap of 8: an icon 40 wide shifts it by 48.
            // Without an icon the price starts at the common left edge.
            x += priceIcon_->getContentSize().width + 8;
        }
        status_ = leftLabel(this, to_string("X%d", IapManager::kFishPrice), kFontSize, x, y);
    } else {
        status_ = leftLabel(this, STR(kStrPurchased), kFontSize, cx + kTextLeft, y);
    }

    // The current fish is tested first, so it shows the selected picture even if it counts as
    // locked.
    if (SkinManager::getInstance()->getFishIndex() == fish_)
        button_ = pf::Button::create("btn/selected.png", "", "", pf::Button::TextureResType::PLIST);
    else if (locked)
        button_ =
            pf::Button::create("btn/buy_nor.png", "btn/buy_click.png", "", pf::Button::TextureResType::PLIST);
    else
        button_ = pf::Button::create("btn/unselect.png", "", "", pf::Button::TextureResType::PLIST);
    if (!button_) return;
    button_->setPosition(cx + kButtonLeft + button_->getContentSize().width / 2, 75);
    // The handler is looked up at the click, so it may be set or replaced after the button is
    // built. The selected button reports clicks too.
    button_->addClickEventListener([this](pf::Ref*) {
        if (onClick_) onClick_(fish_);
    });
    addChild(button_, 1);
}
