#pragma once
// TryFishDialog: the offer of a free trial of a locked fish, made after a solved level. A
// Dialog with a 622 x 462 panel: the title "Now you can try", the fish's picture, its name in
// the Chinese versions, the green button "TRY" and a close button in the top right corner.
// It closes like any Dialog: by a tap outside the panel, the back key or the close button.
//
// TRY starts the trial (SkinManager::tryFish) and, when the pack has a next level, switches
// (0.8 s) to it with the start sound, so that the trial fish is on the next board; after the
// pack's last level the dialog just closes. Only the first press counts.
// Owned by the scene graph once shown; game thread only.

#include <string>

#include "ui/Dialog.h"

class KovButton;
class TextButton;

class TryFishDialog : public Dialog {
public:
    // Not yet shown (showDelayed shows it); null when the pictures are missing.
    static TryFishDialog* create(int fish);
    bool init(int fish);
    using Dialog::init;

    // The TRY button's action.
    void onTry();

    int getFish() const { return fish_; }
    TextButton* getTryButton() const { return tryButton_; }
    KovButton* getCloseButton() const { return closeButton_; }

    std::string getDescriptionKind() const override { return "TryFishDialog"; }

    static constexpr float kWidth = 622;
    static constexpr float kHeight = 462;

protected:
    TryFishDialog() = default;
    friend pf::CreateAccess;

    int fish_ = 0;
    bool accepted_ = false;            // TRY was pressed
    TextButton* tryButton_ = nullptr;  // children of the panel
    KovButton* closeButton_ = nullptr;
};
