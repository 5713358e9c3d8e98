/*
 * Builds a pressable button from a stretchable background and a caption, and keeps its look in
 * step with the press state. init() validates the style and creates the children; afterwards the
 * state handlers only swap the background frame, and onSizeChanged() lays both children out again.
 * Touch and key clicks go through the base widget first, with the click sound added after it.
 */
#include "ui/TextButton.h"

#include "app/Sounds.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"

namespace {

constexpr float kFontSize = 32;
// The stretchable centre is 4 x 4 starting at (20, 20); the margins around it keep their size, so
// the corners do not distort on a wide button.
const pf::Rect kCapInsets(20, 20, 4, 4);

// "blue" and "click" give "btn/bg_blue_click.png". Neither argument may be null.
std::string frameName(const char* style, const char* state) {
    return std::string("btn/bg_") + style + "_" + state + ".png";
}

}  // namespace

const char* TextButton::styleName(int style) {
    static const char* const kNames[] = {"blue", "green", "red", "gray", "black"};
    // The bound 5 has to match both kNames and the kStyle enum when a style is added.
    return style >= 0 && style < 5 ? kNames[style] : nullptr;
}

TextButton* TextButton::create(int style, const pf::Size& size, const std::string& caption) {
    return pf::create<TextButton>(style, size, caption);
}

bool TextButton::init(int style, const pf::Size& size, const std::string& caption) {
    const char* name = styleName(style);
    if (!name) {
        pf::log("TextButton: no style %d", style);
        return false;
    }
    // Set only after the check above, because the state handlers pass styleName(style_) straight
    // to frameName().
    style_ = style;
    background_ = pf::Scale9Sprite::createWithSpriteFrameName(frameName(name, "nor"), kCapInsets);
    if (!background_) return false;
    if (!pf::Widget::init()) return false;
    // The z-order of -1 keeps the background behind the caption, which is added at the default
    // order.
    addChild(background_, -1);
    label_ = pf::Label::createWithSystemFont(caption, "", kFontSize);
    // A caption that cannot be created is tolerated and leaves a button without text, whereas a
    // missing background fails init().
    if (label_) addChild(label_);
    setContentSize(size);
    onSizeChanged();
    setTouchEnabled(true);
    return true;
}

void TextButton::onSizeChanged() {
    const pf::Size& size = getContentSize();
    if (background_) {
        background_->setContentSize(size);
        background_->setPosition(size.width / 2, size.height / 2);
    }
    if (label_) label_->setPosition(size.width / 2, size.height / 2);
}

void TextButton::showBackground(const std::string& frame) {
    if (!background_) return;
    background_->setSpriteFrame(frame);
    // Insets and size are applied again after each swap, so the new frame stretches over the whole
    // button like the old one.
    background_->setCapInsets(kCapInsets);
    background_->setContentSize(getContentSize());
}

void TextButton::onPressStateChangedToNormal() {
    showBackground(frameName(styleName(style_), "nor"));
}
void TextButton::onPressStateChangedToPressed() {
    showBackground(frameName(styleName(style_), "click"));
}
void TextButton::onPressStateChangedToDisabled() {
    showBackground(frameName("gray", "nor"));
}

void TextButton::onTouchEnded(pf::Touch* touch, pf::Event* event) {
    // A click listener may remove the button from its parent; this reference keeps it alive until
    // the method returns.
    pf::RefPtr<TextButton> keep(this);
    // Read before the base call, since ending the touch or running the listener can change both
    // states.
    const bool tapped = isHighlighted() && isEnabled();
    pf::Widget::onTouchEnded(touch, event);
    if (tapped) Sounds::playEffect(Sounds::kEffectClick);
}

void TextButton::performClick() {
    pf::RefPtr<TextButton> keep(this);
    // A key click has no highlight to test, so touch being enabled takes its place.
    const bool clickable = isEnabled() && isTouchEnabled();
    pf::Widget::performClick();
    if (clickable) Sounds::playEffect(Sounds::kEffectClick);
}
