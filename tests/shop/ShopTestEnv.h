#pragma once
// The environment of the shop's tests: the reward tests' play-scene fixture, with helpers to
// open the shop, set the balance and own items, reach a skin's card or a fish's row, and
// answer the confirm dialogs with taps.

#include <string>

#include "tests/shop/RewardTestEnv.h"

class ConfirmDialog;
class FishSkinWidget;
class KovButton;
class ShopStore;
class ThemeWidget;
class Toast;

class ShopTest : public RewardTest {
protected:
    // Removes every file of the writable directory and forgets the stores: a new install.
    void freshInstall();
    // Runs a new shop on tab (as if opened from the title screen) and steps a frame.
    ShopStore* openShop(int tab);
    // The running scene when it is a shop.
    static ShopStore* shop();
    // Writes the coin document with this balance, owning the skins and fish listed.
    static void setCoins(int coins);
    static void own(const std::string& key);
    static int coins();

    ThemeWidget* card(int skin) const;
    FishSkinWidget* row(int fish) const;
    // The frame a card's button or a row's button shows.
    static std::string iconOf(const KovButton* button);
    static std::string frameOf(const FishSkinWidget* row);

    // The confirm dialog on the running scene (null without one), its message, and a tap on
    // its left (0) or right (1) button after its entrance.
    ConfirmDialog* dialog() const;
    int dialogCount() const;
    static std::string message(const ConfirmDialog* dialog);
    void answer(int button);
    // The text of the newest toast on the running scene ("" without one).
    std::string toastText() const;
    int countOf(const std::string& kind) const;
};
