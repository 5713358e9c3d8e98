/*
 * Passes nodes on to the platform's focus navigator only while the host reports a keyboard.
 */
#include "ui/KeyFocus.h"

#include "app/Rovav.h"
#include "platform/ui/FocusNavigator.h"

bool KeyFocus::isOn() {
    return Rovav::hasKeyboard();
}

pf::FocusNavigator* KeyFocus::attach(pf::Node* root, bool modal) {
    if (!root || !isOn()) return nullptr;
    return pf::FocusNavigator::attach(root, modal);
}
