#pragma once
// AccountDialog: the look and motion shared by the login and logout dialogs. A full-screen
// dim (black, alpha 0x66) holds one container with the panel "res/account_bg.png" in the
// middle of the screen: a title (size 40) near its top, a thin rule under it, a wrapped
// message, and a menu that claims every touch (z-order 1, at the window centre) with the
// close button (tag kTagClose) on the panel's top-right corner. A subclass adds its own
// button at kButtonPosition from the menu and handles every press in onMenuClick.
//
// The container drops in from one visible height above in 0.15 s while the dim fades in;
// dismiss sends it back up the same way, runs the given callback, and removes the dialog
// (once, however often it is asked). Shown over the running scene at z-order 15. Owned by the
// scene graph; game thread only.

#include <functional>
#include <string>

#include "platform/scene/LayerColor.h"

namespace pf {
class Menu;
class Ref;
class Sprite;
}  // namespace pf

class AccountDialog : public pf::LayerColor {
public:
    static constexpr int kZOrder = 15;
    static constexpr int kTagClose = 1;
    static constexpr float kAnimationTime = 0.15f;
    // The main button's place from the menu: (0, 506 / 2 - 312 - 52).
    static const pf::Vec2 kButtonPosition;

    // Slides out, then runs done (when set) and removes the dialog.
    void dismiss(const std::function<void()>& done = nullptr);
    virtual void onMenuClick(pf::Ref* sender) = 0;

    pf::Node* getContainer() const { return container_; }
    pf::Menu* getMenu() const { return menu_; }
    pf::Sprite* getBackground() const { return background_; }
    bool isDismissing() const { return dismissing_; }

protected:
    AccountDialog() = default;
    // Builds the shared look with that title and message (at messageSize) and starts the
    // entrance. False when a picture is missing.
    bool initDialog(const std::string& title, const std::string& message, float messageSize);
    // Adds dialog to the running scene; false without one.
    static bool addToRunningScene(AccountDialog* dialog);

    pf::Node* container_ = nullptr;
    pf::Sprite* background_ = nullptr;
    pf::Menu* menu_ = nullptr;
    bool dismissing_ = false;
};
