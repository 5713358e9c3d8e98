/*
 * Claims each touch at its start and passes later events of it to the base menu only while that
 * menu is tracking an item.
 */
#include "ui/MenuShollowTouches.h"

#include "ui/KeyFocus.h"

MenuShollowTouches* MenuShollowTouches::create() {
    return pf::create<MenuShollowTouches>();
}

void MenuShollowTouches::onEnter() {
    pf::Menu::onEnter();
    KeyFocus::attach(getParent() ? getParent() : this, true);
}

bool MenuShollowTouches::onTouchBegan(pf::Touch* touch, pf::Event* event) {
    // The base result is dropped: it still picks the item, but a miss must claim the touch too.
    pf::Menu::onTouchBegan(touch, event);
    return true;
}

void MenuShollowTouches::onTouchMoved(pf::Touch* touch, pf::Event* event) {
    if (isTrackingTouch()) pf::Menu::onTouchMoved(touch, event);
}

void MenuShollowTouches::onTouchEnded(pf::Touch* touch, pf::Event* event) {
    if (isTrackingTouch()) pf::Menu::onTouchEnded(touch, event);
}

void MenuShollowTouches::onTouchCancelled(pf::Touch* touch, pf::Event* event) {
    if (isTrackingTouch()) pf::Menu::onTouchCancelled(touch, event);
}
