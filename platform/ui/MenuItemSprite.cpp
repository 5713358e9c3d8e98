/*
 * Holds up to three picture nodes and keeps one of them visible. The setters and state changes
 * update their field first and then call updateImagesVisibility, which works the choice out afresh
 * from the flags and the pictures present. So the order in which pictures and states are set does
 * not matter.
 */
#include "platform/ui/MenuItemSprite.h"

#include "platform/base/Log.h"

namespace pf {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
    return pf::createWith<MenuItemSprite>(&MenuItemSprite::initWithNormalSprite, normal, selected, disabled,
                                          callback);
}

// Fails before anything is added when the normal picture is null; the other two may be null.
bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled,
                                          const Callback& callback) {
    if (normal == nullptr) {
        log("MenuItemSprite: no normal picture");
        return false;
    }
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// The slot is a reference to one of the three fields, so the field changes together with the child
// list. Passing the node already there does nothing, which avoids removing it and adding it back.
// A null image just empties the slot.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int z) {
    if (slot == image) return;
    if (slot != nullptr) removeChild(slot, true);
    slot = image;
    if (image != nullptr) {
        image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        image->setPosition(Vec2::ZERO);
        addChild(image, z);
    }
}

// Null is ignored because the item's size, and with it the menu's touch area, comes from this
// picture.
void MenuItemSprite::setNormalImage(Node* image) {
    if (image == nullptr) return;
    replaceImage(normal_, image, 0);
    setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selected_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Disabled wins over selected: an item that is both shows the disabled picture or, lacking one,
// the normal picture, never the selected one.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    if (!enabled_) {
        if (disabled_ != nullptr) shown = disabled_;
    } else if (MenuItem::isSelected() && selected_ != nullptr) {
        shown = selected_;
    }
    for (Node* image : {normal_, selected_, disabled_}) {
        if (image != nullptr) image->setVisible(image == shown);
    }
}

}  // namespace pf
