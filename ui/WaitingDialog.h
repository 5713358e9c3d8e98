#pragma once
// WaitingDialog: the busy indicator shown while a request is in flight — a light dim (black,
// alpha 76) with "res/loading.png" turning once every 1.5 s in the centre; the blocking style
// also claims every touch. At most one busy indicator (waiting or downloading) exists at a
// time: it is the running scene's child with tag 103, at z-order 16. Owned by the scene
// graph; game thread only.

#include "platform/scene/LayerColor.h"

class WaitingDialog : public pf::LayerColor {
public:
    enum Style {
        kStyleSpinner = 0,   // the spinner only; touches pass through
        kStyleBlocking = 1,  // the spinner, and nothing beneath can be touched
    };

    // Adds one to the running scene unless a busy indicator is already there (then logs
    // "WaitingDialog is showing" and does nothing).
    static void show(int style = kStyleSpinner);
    // Removes the running scene's busy indicator if it is a waiting dialog.
    static void dismiss();
    // The running scene's busy indicator is a waiting dialog.
    static bool isShowing();
    static WaitingDialog* create(int style);

    bool init(int style);
    using pf::LayerColor::init;
    void dismissSelf();

    // The running-scene tag shared by the busy indicators, and their z-order.
    static constexpr int kTag = 103;
    static constexpr int kZOrder = 16;

    std::string getDescriptionKind() const override { return "WaitingDialog"; }

protected:
    WaitingDialog() = default;
    friend pf::CreateAccess;
};
