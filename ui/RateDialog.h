#pragma once
// RateDialog: asks for a store rating — "WOULD YOU LIKE GIVE US 5 STARS?" with one button,
// "YES, OF COURSE", which opens the host's rating page and remembers that the player went to
// rate (the secure setting "rated"), and a close button at the panel's top right corner that
// only closes. Like every ConfirmDialog it ignores the back key and taps outside.
// When it is offered is the ad policy's decision. Owned by the scene graph; game thread only.

#include "ui/ConfirmDialog.h"

class RateDialog : public ConfirmDialog {
public:
    static RateDialog* create();
    // Creates one and shows it when it could be made.
    static void show();

    bool init() override;
    using ConfirmDialog::init;

    std::string getDescriptionKind() const override { return "RateDialog"; }

protected:
    RateDialog() = default;
    friend pf::CreateAccess;
};
