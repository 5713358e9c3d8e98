#pragma once
// ThemeWidget: one skin's card in the shop, 348 x 406: the card background, the skin's
// preview and two buttons under it. A locked skin offers a trial (left, at most 5 per window,
// asked in a confirm dialog; once they are used a toast says so) and its price (right: with
// 160 coins or more a confirm dialog, then the purchase and its celebration). An owned skin
// offers to save its picture as the phone's wallpaper (left: the downloading dialog while
// UrlImageLoader fetches it from the wallpaper server, then the host's setWallpaper, or a
// toast when the download fails) and to use it, or shows that it is in use (right). A tap
// anywhere else on the card is the right button's action. The card dims to opacity 102 while
// pressed.
//
// Trying or using a skin rebuilds the running shop for the new skin (or, outside a shop,
// opens the title screen). A pressable widget with touch enabled; owned by its list. Game
// thread only.

#include <string>

#include "platform/ui/Widget.h"

namespace pf {
class LayerColor;
class Sprite;
}  // namespace pf

class KovButton;

class ThemeWidget : public pf::Widget {
public:
    static constexpr float kWidth = 348;
    static constexpr float kHeight = 406;
    static constexpr uint8_t kPressedOpacity = 102;

    // Null when the card's pictures are missing.
    static ThemeWidget* create(int skin);
    bool init(int skin);
    using pf::Widget::init;

    // Sets both buttons' icons by the skin's state (locked, in use, owned).
    void updateButtons();
    // The actions of the left (trial / wallpaper) and right (price / use) buttons.
    void onLeftAction();
    void onRightAction();

    int getSkin() const { return skin_; }
    KovButton* getLeftButton() const { return left_; }
    KovButton* getRightButton() const { return right_; }

    std::string getDescriptionKind() const override { return "ThemeWidget"; }

protected:
    ThemeWidget() = default;
    friend pf::CreateAccess;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    void buy();
    void tryOn();
    // The owned skin's wallpaper: downloaded, then handed to the host.
    void saveWallpaper();

    int skin_ = 0;
    KovButton* left_ = nullptr;          // child
    KovButton* right_ = nullptr;         // child
    pf::LayerColor* divider_ = nullptr;  // child
};
