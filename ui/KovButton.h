#pragma once
// KovButton: the game's common button — an icon (a sprite frame) with an optional caption
// under it and an optional underline under the caption. A pressable widget with touch
// enabled; it passes its opacity to its children.
//
// Icon names: a name ending in "png" is one frame with no pressed look; any other name is a
// base whose frames are name + "_nor.png" and name + "_click.png". While pressed the icon
// shows the pressed frame, or, without one, the whole button dims to opacity 102.
//
// Layout (after every change): the content size is max(icon, caption) wide and icon + caption
// high (+16 between them when both exist, +12 for an underline); the icon sits at the top,
// the caption at the bottom (lifted by 8 over an underline). Sizes are the children's scaled
// sizes. Clicks are reported through the widget's click listener.
// Owned by the scene graph; game thread only.

#include <string>

#include "platform/base/Color.h"
#include "platform/ui/Widget.h"

namespace pf {
class DrawNode;
class Label;
class Node;
class Sprite;
}  // namespace pf

class KovButton : public pf::Widget {
public:
    // A button without icon.
    static KovButton* create();
    static KovButton* create(const std::string& iconName);
    // iconName may be empty (no icon).
    bool init(const std::string& iconName);
    using pf::Widget::init;

    void setIcon(const std::string& name);
    // The caption (a system-font label at size 36, created when first needed).
    void setText(const std::string& text);
    void setTextColor(const pf::Color4B& color);
    void setFontSize(float size);
    // Adds the underline (2 points wide, in the caption's colour); once.
    void enableUnderline();

    pf::Sprite* getIcon() const { return icon_; }
    pf::Label* getLabel() const { return label_; }
    pf::DrawNode* getUnderline() const { return underline_; }
    const std::string& getNormalFrame() const { return normalFrame_; }
    const std::string& getPressedFrame() const { return pressedFrame_; }

    std::string getDescriptionKind() const override { return "KovButton"; }

protected:
    KovButton() = default;
    friend pf::CreateAccess;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    pf::Label* ensureLabel();
    void layout();

    pf::Sprite* icon_ = nullptr;         // child, or none
    pf::Label* label_ = nullptr;         // child, or none
    pf::DrawNode* underline_ = nullptr;  // child, or none
    std::string normalFrame_;
    std::string pressedFrame_;
};

// Creates a T from the further arguments, adds it to parent when there is one, and returns it
// (null when creation fails). make<KovButton>(parent, "btn/close").
template <typename T, typename... Args>
T* make(pf::Node* parent, Args&&... args) {
    T* node = T::create(static_cast<Args&&>(args)...);
    if (node && parent) parent->addChild(node);
    return node;
}
