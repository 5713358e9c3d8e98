/*
 * Shows the item's state by changing a node it holds as a child: selection scales the item, and
 * disabling recolours the label. The scale and colour from before the change are stored so that
 * the opposite call can restore them.
 */
#include "platform/ui/MenuItemLabel.h"

#include "platform/base/Log.h"

namespace pf {

MenuItemLabel* MenuItemLabel::create(Node* label) {
    return create(label, Callback());
}

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return pf::createWith<MenuItemLabel>(&MenuItemLabel::initWithLabel, label, callback);
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback) {
    if (label == nullptr) {
        log("MenuItemLabel: no label");
        return false;
    }
    if (!initWithCallback(callback)) return false;
    setLabel(label);
    return true;
}

// Null or the label already in place is ignored, so an item keeps its label once it has one.
void MenuItemLabel::setLabel(Node* label) {
    if (label == nullptr || label == label_) return;
    if (label_ != nullptr) removeChild(label_, true);
    label_ = label;
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2::ZERO);
    addChild(label);
    colorBackup_ = label->getColor();
    setContentSize(label->getContentSize());
}

void MenuItemLabel::selected() {
    if (!enabled_) return;
    // The scale is stored only on entering the selected state; storing it again on a repeated call
    // would turn 1.2 into 1.44.
    if (!isSelected()) originalScale_ = getScale();
    MenuItem::selected();
    setScale(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
    if (!enabled_) return;
    if (isSelected()) setScale(originalScale_);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Acts on a change only: a second disable would otherwise store the disabled colour as the one
    // to restore.
    if (enabled_ != enabled && label_ != nullptr) {
        if (!enabled) {
            colorBackup_ = label_->getColor();
            label_->setColor(disabledColor_);
        } else {
            label_->setColor(colorBackup_);
        }
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace pf
