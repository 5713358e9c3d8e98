/*
 * Draws a menu item as one coloured layer behind an optional caption. Focus, enabling and pressing
 * are recorded first, here or in the base class, and then updateColor works out the colours afresh
 * from the whole state. It uses the layer that init creates, so init has to succeed before the
 * item is used.
 */
#include "ui/MenuItemColor.h"

#include "platform/nodes/Label.h"
#include "platform/scene/LayerColor.h"

MenuItemColor* MenuItemColor::create(const pf::Color4B& color, float width, float height) {
    return pf::create<MenuItemColor>(color, width, height);
}

bool MenuItemColor::init(const pf::Color4B& color, float width, float height) {
    if (!initWithCallback(nullptr)) return false;
    setCascadeOpacityEnabled(true);
    normalColor_ = selectColor_ = disableColor_ = color;
    colorLayer_ = pf::LayerColor::create(color, width, height);
    if (!colorLayer_) return false;
    colorLayer_->setPosition(0, 0);
    addChild(colorLayer_, -1);
    setContentSize(pf::Size(width, height));
    updateColor();
    return true;
}

void MenuItemColor::setText(const std::string& text, const std::string& fontName, float fontSize) {
    if (label_) {
        label_->setString(text);
    } else {
        // Font name and size count only on this first call; later calls change the text and ignore
        // both.
        label_ = pf::Label::createWithSystemFont(text, fontName, fontSize);
        if (!label_) return;
        label_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(label_);
    }
    updateColor();
}

void MenuItemColor::setTextColors(const pf::Color4B& normal, const pf::Color4B& select) {
    textNormalColor_ = normal;
    textSelectColor_ = select;
    updateColor();
}

void MenuItemColor::setFocus(bool focus) {
    focus_ = focus;
    updateColor();
}

void MenuItemColor::setEnabled(bool enabled) {
    // The base class goes first, so that isEnabled() already gives the new value when updateColor
    // reads it.
    pf::MenuItem::setEnabled(enabled);
    updateColor();
}

void MenuItemColor::selected() {
    pf::MenuItem::selected();
    updateColor();
}

void MenuItemColor::unselected() {
    pf::MenuItem::unselected();
    updateColor();
}

void MenuItemColor::updateColor() {
    const pf::Color4B* fill = &normalColor_;
    const pf::Color4B* text = &textNormalColor_;
    // Pressed or focused wins over disabled: a disabled item that has the focus shows the select
    // colours.
    if (isSelected() || focus_) {
        fill = &selectColor_;
        text = &textSelectColor_;
    } else if (!isEnabled()) {
        fill = &disableColor_;
        text = nullptr;  // the caption keeps its colour
    }
    colorLayer_->setColor(pf::Color3B(fill->r, fill->g, fill->b));
    colorLayer_->setOpacity(fill->a);
    if (label_ && text) label_->setTextColor(*text);
}
