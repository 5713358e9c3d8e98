#pragma once
// TextButton: a coloured nine-slice button with a centred caption (system font, size 32).
// The style picks the background frames "btn/bg_<style>_nor.png" and "_click.png"; a
// disabled button shows "btn/bg_gray_nor.png" whatever its style. The background always
// fills the button's size. A completed tap plays the click sound after the click listener
// has run. A pressable widget with touch enabled; owned by the scene graph; game thread only.

#include <string>

#include "platform/ui/Widget.h"

namespace pf {
class Label;
class Scale9Sprite;
}  // namespace pf

class TextButton : public pf::Widget {
public:
    enum kStyle {
        kStyleBlue = 0,
        kStyleGreen = 1,
        kStyleRed = 2,
        kStyleGray = 3,
        kStyleBlack = 4,
    };

    // Null (logged) for a style outside the list or a missing background frame.
    static TextButton* create(int style, const pf::Size& size, const std::string& caption);
    bool init(int style, const pf::Size& size, const std::string& caption);
    using pf::Widget::init;

    // "blue", "green", "red", "gray", "black"; null outside the list.
    static const char* styleName(int style);

    int getStyle() const { return style_; }
    pf::Scale9Sprite* getBackground() const { return background_; }
    pf::Label* getLabel() const { return label_; }

    void onTouchEnded(pf::Touch* touch, pf::Event* event) override;
    // A key's click plays the click sound too.
    void performClick() override;
    std::string getDescriptionKind() const override { return "TextButton"; }

protected:
    TextButton() = default;
    friend pf::CreateAccess;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    // Keeps the background and caption filling / centred on a resized button.
    void onSizeChanged() override;
    void showBackground(const std::string& frame);

    int style_ = kStyleBlue;
    pf::Scale9Sprite* background_ = nullptr;  // child
    pf::Label* label_ = nullptr;              // child
};
