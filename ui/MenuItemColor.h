#pragma once
// MenuItemColor: a flat menu item — a solid colour rectangle of the item's size with an
// optional centred caption — whose colours follow its state: the select colour while pressed
// or focused, the disable colour while disabled, else the normal colour (each colour's alpha
// is the rectangle's opacity); the caption is white, or the text select colour while pressed
// or focused. All three rectangle colours start as the colour given at creation.
// The item passes its opacity to its children. Owned by its menu; game thread only.

#include <string>

#include "platform/base/Color.h"
#include "platform/ui/MenuItem.h"

namespace pf {
class Label;
class LayerColor;
}  // namespace pf

class MenuItemColor : public pf::MenuItem {
public:
    static MenuItemColor* create(const pf::Color4B& color, float width, float height);
    bool init(const pf::Color4B& color, float width, float height);
    using pf::MenuItem::init;

    // Stored only; it shows at the next change of state.
    void setSelectColor(const pf::Color4B& color) { selectColor_ = color; }
    // The caption's colours when not pressed or focused / when pressed or focused (both
    // white at first); shown at once.
    void setTextColors(const pf::Color4B& normal, const pf::Color4B& select);
    // Creates the caption at the item's centre on first use, else changes its text.
    void setText(const std::string& text, const std::string& fontName, float fontSize);
    // Shown as selected regardless of touches.
    void setFocus(bool focus);
    bool isFocus() const { return focus_; }

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

    pf::LayerColor* getColorLayer() const { return colorLayer_; }
    pf::Label* getLabel() const { return label_; }
    const pf::Color4B& getNormalColor() const { return normalColor_; }
    const pf::Color4B& getSelectColor() const { return selectColor_; }
    const pf::Color4B& getDisableColor() const { return disableColor_; }

    std::string getDescriptionKind() const override { return "MenuItemColor"; }

protected:
    MenuItemColor() = default;
    friend pf::CreateAccess;
    // Applies the colours of the current state.
    void updateColor();

    bool focus_ = false;
    pf::LayerColor* colorLayer_ = nullptr;  // child
    pf::Color4B normalColor_, selectColor_, disableColor_;
    pf::Color4B textNormalColor_ = pf::Color4B::WHITE;
    pf::Color4B textSelectColor_ = pf::Color4B::WHITE;
    pf::Label* label_ = nullptr;  // child, or none
};
