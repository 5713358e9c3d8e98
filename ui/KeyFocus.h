#pragma once
// KeyFocus: the game's switch for playing with a keyboard, and the one place that gives menus
// and dialogs their keyboard focus. The switch is the host's (Rovav::hasKeyboard): the desktop
// host turns it on, a phone's host leaves it off, and then no screen takes any key but the
// back key.
//
// attach(root, modal) gives root's menu items and buttons a pf::FocusNavigator while the
// switch is on: the arrows and Tab move the focus, Enter and Space press. Dialogs and the
// touch-swallowing menus of overlays attach themselves (modal: nothing behind them hears the
// keys, the back key aside); a screen's own menu may attach without being modal.
// Static interface; game thread only.

namespace pf {
class FocusNavigator;
class Node;
}  // namespace pf

class KeyFocus {
public:
    // Keyboard play is on.
    static bool isOn();
    // Root's navigator (an ancestor's when one covers it already); null when keys are off.
    static pf::FocusNavigator* attach(pf::Node* root, bool modal);
};
