/*
 * Shows one of up to three picture children according to the press state, with an optional title
 * child above them. Changes of picture, size, cap insets or nine-slice mode all end in
 * layoutRenderers, which sizes and centres the children and then replays the current press state.
 * The press-state callbacks choose the picture through show and set the zoom. The picture and
 * title members are raw pointers to children, so a child must not be removed without resetting its
 * pointer.
 */
#include "platform/ui/Button.h"

#include <json/json.h>

#include "platform/base/Log.h"
#include "platform/nodes/Label.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/resources/SpriteFrameCache.h"

namespace pf {

Button* Button::create() {
    return pf::create<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = create();
    if (b != nullptr) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

// The old picture is removed first, even if the new one then fails to load, so the caller must
// store the result, null included.
Scale9Sprite* Button::loadRenderer(Scale9Sprite* old, const std::string& name, TextureResType type) {
    if (old != nullptr) removeChild(old, true);
    if (name.empty()) return nullptr;
    Scale9Sprite* renderer = type == TextureResType::PLIST
                                 ? Scale9Sprite::createWithSpriteFrameName(name, capInsets_)
                                 : Scale9Sprite::create(name, capInsets_);
    if (renderer == nullptr) {
        log("Button: picture \"%s\" cannot be loaded", name.c_str());
        return nullptr;
    }
    // Below the title, which is added at 1, and below children added at 0.
    addChild(renderer, -1);
    return renderer;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normal_ = loadRenderer(normal_, name, type);
    normalName_ = name;
    // Only the normal picture decides the size, and if it fails to load the button keeps the size
    // it had.
    if (normal_ != nullptr && !scale9_) Widget::setContentSize(normal_->getOriginalSize());
    layoutRenderers();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressed_ = loadRenderer(pressed_, name, type);
    layoutRenderers();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabled_ = loadRenderer(disabled_, name, type);
    layoutRenderers();
}

// Switching on keeps the current size; switching off returns to the size of the normal picture, if
// there is one.
void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    if (!enabled && normal_ != nullptr) Widget::setContentSize(normal_->getOriginalSize());
    layoutRenderers();
}

void Button::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    for (Scale9Sprite* r : {normal_, pressed_, disabled_}) {
        if (r != nullptr) r->setCapInsets(capInsets);
    }
    layoutRenderers();
}

void Button::onSizeChanged() {
    Widget::onSizeChanged();
    layoutRenderers();
}

void Button::layoutRenderers() {
    // Stops a nested call, should resizing or moving a child lead back here.
    if (layingOut_) return;
    layingOut_ = true;
    const Size size = getContentSize();
    for (Scale9Sprite* r : {normal_, pressed_, disabled_}) {
        if (r == nullptr) continue;
        r->setPreferredSize(scale9_ ? size : r->getOriginalSize());
        r->setPosition(size.width / 2, size.height / 2);
    }
    if (title_ != nullptr) title_->setPosition(size.width / 2, size.height / 2);
    layingOut_ = false;
    // Replayed after each layout so that a picture just added is shown or hidden to suit the
    // current state.
    onPressStateChanged(currentPressState());
}

void Button::show(Scale9Sprite* renderer) {
    // If the normal picture is missing too, nothing matches below and every picture is hidden.
    if (renderer == nullptr) renderer = normal_;
    for (Scale9Sprite* r : {normal_, pressed_, disabled_}) {
        if (r != nullptr) r->setVisible(r == renderer);
    }
}

void Button::onPressStateChangedToNormal() {
    show(normal_);
    // While the zoom is on, the scale belongs to the press state: a scale set from outside is
    // replaced here, also after a mere layout.
    if (zoomOnPress_) setScale(1);
}

void Button::onPressStateChangedToPressed() {
    show(pressed_);
    if (zoomOnPress_) setScale(1.1f);
}

void Button::onPressStateChangedToDisabled() {
    show(disabled_);
    if (zoomOnPress_) setScale(1);
}

// Creates the label on first use from the stored font name, size and colour, so these can be set
// before there is any text.
Label* Button::getTitleRenderer() {
    if (title_ == nullptr) {
        title_ = Label::createWithSystemFont("", titleFontName_, titleFontSize_);
        if (title_ == nullptr) return nullptr;
        title_->setColor(titleColor_);
        addChild(title_, 1);
        const Size size = getContentSize();
        title_->setPosition(size.width / 2, size.height / 2);
    }
    return title_;
}

void Button::setTitleText(const std::string& text) {
    if (Label* t = getTitleRenderer()) t->setString(text);
}

// Reads without creating the label, unlike the setters.
std::string Button::getTitleText() const {
    return title_ != nullptr ? title_->getString() : "";
}

void Button::setTitleFontSize(float size) {
    // Stored first, because the next line may create the label from this field.
    titleFontSize_ = size;
    if (Label* t = getTitleRenderer()) t->setSystemFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (Label* t = getTitleRenderer()) t->setColor(color);
}

void Button::addDescriptionFields(Json::Value& fields) const {
    Widget::addDescriptionFields(fields);
    fields["normal"] = normalName_;
    if (title_ != nullptr) fields["title"] = title_->getString();
}

}  // namespace pf
