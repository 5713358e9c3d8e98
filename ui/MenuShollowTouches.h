#pragma once
// MenuShollowTouches: the menu of dialogs and busy indicators. It claims every touch that
// begins while it is on screen, whether or not an item is under the finger, so nothing
// beneath it can be touched; items behave as in any menu. Moves, ends and cancels of a touch
// are handled only while an item is being tracked. With keyboard play on, its items (and the
// other buttons of the overlay that holds it) take the keyboard focus, and no key but the
// back key reaches what lies beneath. Owned by the scene graph; game thread.

#include "platform/ui/Menu.h"

class MenuShollowTouches : public pf::Menu {
public:
    static MenuShollowTouches* create();

    bool onTouchBegan(pf::Touch* touch, pf::Event* event) override;
    void onTouchMoved(pf::Touch* touch, pf::Event* event) override;
    void onTouchEnded(pf::Touch* touch, pf::Event* event) override;
    void onTouchCancelled(pf::Touch* touch, pf::Event* event) override;
    // With keyboard play on, the overlay that holds the menu (its parent) takes the keyboard
    // focus, modally (KeyFocus).
    void onEnter() override;

    std::string getDescriptionKind() const override { return "MenuShollowTouches"; }

protected:
    MenuShollowTouches() = default;
    friend pf::CreateAccess;
};
