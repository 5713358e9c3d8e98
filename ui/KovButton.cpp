/*
 * Stacks an icon, a caption and an underline in one widget whose size follows its parts. The
 * setters create a part when it is first needed and then call layout, which works out everything
 * anew from the parts that exist, so they can be called in any order. setIcon also settles the two
 * frame names between which the press-state handlers switch.
 */
#include "ui/KovButton.h"

#include <algorithm>

#include "app/Utils.h"
#include "platform/base/Log.h"
#include "platform/nodes/DrawNode.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Sprite.h"
#include "platform/resources/SpriteFrameCache.h"

namespace {

constexpr float kDefaultFontSize = 36;
constexpr float kIconLabelGap = 16;
constexpr float kUnderlineRoom = 12;
constexpr float kUnderlineLift = 8;
constexpr uint8_t kPressedOpacity = 102;

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first, because the unsigned subtraction would wrap for a string shorter
    // than tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Shows a frame of a loaded sheet, or else the picture file of that name.
void showPicture(pf::Sprite* sprite, const std::string& name) {
    if (pf::SpriteFrame* frame = pf::SpriteFrameCache::getInstance()->findSpriteFrame(name))
        sprite->setSpriteFrame(frame);
    else
        sprite->setTexture(name);
}

}  // namespace

KovButton* KovButton::create() {
    return create(std::string());
}

KovButton* KovButton::create(const std::string& iconName) {
    return pf::create<KovButton>(iconName);
}

bool KovButton::init(const std::string& iconName) {
    if (!pf::Widget::init()) return false;
    setTouchEnabled(true);
    // Lets the dimming of the whole button in the pressed state reach the icon and caption.
    setCascadeOpacityEnabled(true);
    if (!iconName.empty()) setIcon(iconName);
    layout();
    return true;
}

void KovButton::setIcon(const std::string& name) {
    // "icon.png" is used as it stands, while "btn/close" gives "btn/close_nor.png" and
    // "btn/close_click.png".
    if (endsWith(name, "png")) {
        normalFrame_ = name;
        // Clears the frame of an earlier icon, which would otherwise still appear on a press.
        pressedFrame_.clear();
    } else {
        normalFrame_ = name + "_nor.png";
        pressedFrame_ = name + "_click.png";
    }
    if (icon_) {
        showPicture(icon_, normalFrame_);
    } else {
        icon_ = makeSprite(this, normalFrame_);
        // icon_ stays null here, so a later setIcon tries again to make the sprite.
        if (!icon_) pf::log("KovButton: no picture %s", normalFrame_.c_str());
    }
    layout();
}

pf::Label* KovButton::ensureLabel() {
    if (!label_) {
        label_ = pf::Label::createWithSystemFont("", "", kDefaultFontSize);
        if (label_) addChild(label_);
    }
    return label_;
}

void KovButton::setText(const std::string& text) {
    if (pf::Label* label = ensureLabel()) label->setString(text);
    layout();
}

void KovButton::setTextColor(const pf::Color4B& color) {
    if (pf::Label* label = ensureLabel()) label->setTextColor(color);
    // Needed for a mere colour too, as the underline is redrawn in the caption's colour.
    layout();
}

void KovButton::setFontSize(float size) {
    if (pf::Label* label = ensureLabel()) label->setSystemFontSize(size);
    layout();
}

void KovButton::enableUnderline() {
    if (!underline_) {
        underline_ = pf::DrawNode::create(2);
        if (underline_) addChild(underline_);
    }
    layout();
}

// Heights count up from the bottom edge. An icon 80 x 80 over a caption 120 x 40 with an underline
// gives 120 x 148: the icon is centred at y = 108 and the caption at 28.
void KovButton::layout() {
    const float iconW = getWidth(icon_), iconH = getHeight(icon_);
    const float labelW = getWidth(label_), labelH = getHeight(label_);
    const float width = std::max(iconW, labelW);
    float height = iconH + labelH;
    if (icon_ && label_) height += kIconLabelGap;
    if (underline_) height += kUnderlineRoom;
    setContentSize(pf::Size(width, height));

    if (icon_) icon_->setPosition(width / 2, height - iconH / 2);
    if (label_) label_->setPosition(width / 2, labelH / 2 + (underline_ ? kUnderlineLift : 0));
    if (underline_) {
        // Drawn lines add up in the node, so the old one has to go before the new one is drawn.
        underline_->clear();
        const pf::Color4B c = label_ ? label_->getTextColor() : pf::Color4B::WHITE;
        // The line is as wide as the caption, not the button: under a 200 wide icon a 120 wide
        // caption gets a line from 40 to 160. The division turns byte channels into the 0..1
        // range.
        underline_->drawLine(pf::Vec2((width - labelW) / 2, 0), pf::Vec2((width + labelW) / 2, 0),
                             pf::Color4F(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
    }
}

void KovButton::onPressStateChangedToPressed() {
    if (icon_ && !pressedFrame_.empty())
        showPicture(icon_, pressedFrame_);
    else
        setOpacity(kPressedOpacity);
}

void KovButton::onPressStateChangedToNormal() {
    // Restores both the frame and the opacity, so it undoes either pressed look without knowing
    // which was used.
    if (icon_) showPicture(icon_, normalFrame_);
    setOpacity(255);
}

void KovButton::onPressStateChangedToDisabled() {
    // A disabled button has no look of its own; this also clears the pressed look if it is
    // disabled during a press.
    onPressStateChangedToNormal();
}
