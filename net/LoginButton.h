#pragma once
// LoginButton: the account badge at the top right of the title screen. It shows the player's
// avatar in a disc and name when logged in (a name wider than 300 points is cut to a 300 x 30
// label, so the badge never grows beyond 420 points), or the built-in avatar and "LOGIN"
// otherwise, on a stretchable pill. Tapping it plays the click sound and opens the logout
// dialog when the player is logged in by QQ, else the login dialog.
//
// It listens to the account manager while it is in a scene and rebuilds its item on every
// account change. Holds a menu (its child) and the current item (the menu's child). Owned by
// the scene graph; game thread only.

#include "net/AccountListener.h"
#include "platform/scene/Node.h"

namespace pf {
class Label;
class Menu;
class MenuItem;
class Ref;
}  // namespace pf
class UrlSprite;

class LoginButton : public pf::Node, public AccountListener {
public:
    static constexpr float kMaxNameWidth = 300;

    static LoginButton* create();

    bool init() override;
    // Builds the item for the current account (replacing none: onAccountChanged removes the
    // old one first).
    void createButton();
    void onClick(pf::Ref* sender);
    void onAccountChanged() override;
    void onEnter() override;
    void onExit() override;

    pf::MenuItem* getItem() const { return item_; }
    pf::Label* getLabel() const { return label_; }
    // The downloaded avatar, or null when the built-in one shows.
    UrlSprite* getAvatar() const { return avatar_; }
    std::string getDescriptionKind() const override { return "LoginButton"; }

protected:
    LoginButton() = default;
    friend pf::CreateAccess;

    pf::Menu* menu_ = nullptr;
    pf::MenuItem* item_ = nullptr;
    pf::Label* label_ = nullptr;
    UrlSprite* avatar_ = nullptr;
};
