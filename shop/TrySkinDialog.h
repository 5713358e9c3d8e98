#pragma once
// TrySkinDialog: the launch offer of a free trial of a locked skin. A Dialog with a
// 524 x 718 panel: the skin's preview (x1.5), "恭喜你获得试用主题", the skin's name, the black
// button "试用" and a close button in the top right corner (these texts are the same in every
// language). Only the close button closes it: taps outside the panel and the back key do
// nothing.
//
// "试用" starts the trial (SkinManager::trySkin) and switches (0.8 s) to the next level of
// the running play scene or, without one, to a new title screen, built in the trial skin;
// the switch happens also when the window's trials are used up (the stored skin then stays
// on). Only the first press counts. Analytics events: "showSkinAd" when shown, "skinAd_Try"
// and "skinAd_Close" for the two buttons.
// Owned by the scene graph once shown; game thread only.

#include <string>

#include "ui/Dialog.h"

class KovButton;
class TextButton;

class TrySkinDialog : public Dialog {
public:
    // Builds the dialog, shows it after 1 s and sends "showSkinAd"; null (nothing sent) when
    // it cannot be built.
    static TrySkinDialog* show(int skin);
    // Not yet shown; null when the pictures are missing.
    static TrySkinDialog* create(int skin);
    bool init(int skin);
    using Dialog::init;

    // The actions of the two buttons.
    void onTry();
    void onClose();

    int getSkin() const { return skin_; }
    TextButton* getTryButton() const { return tryButton_; }
    KovButton* getCloseButton() const { return closeButton_; }

    std::string getDescriptionKind() const override { return "TrySkinDialog"; }

    static constexpr float kWidth = 524;
    static constexpr float kHeight = 718;
    static constexpr float kShowDelay = 1.0f;

protected:
    TrySkinDialog() = default;
    friend pf::CreateAccess;

    int skin_ = 0;
    bool accepted_ = false;            // "试用" was pressed
    TextButton* tryButton_ = nullptr;  // children of the panel
    KovButton* closeButton_ = nullptr;
};
