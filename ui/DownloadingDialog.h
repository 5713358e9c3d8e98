#pragma once
// DownloadingDialog: the busy indicator of a wallpaper download — a light dim (black, alpha
// 76), a panel ("shop/dialog_bg.png", from the shop's sheet) with the fixed text
// "下载中，请稍候..." and "downloading.png" turning once a second; it claims every touch. It
// shares the single busy-indicator place (running-scene tag 103, z-order 16) with
// WaitingDialog. Owned by the scene graph; game thread only.

#include "platform/scene/LayerColor.h"

class DownloadingDialog : public pf::LayerColor {
public:
    // Adds one to the running scene unless a busy indicator is already there (then logs
    // "WaitingDialog is showing" and does nothing).
    static void show();
    // Removes the running scene's busy indicator if it is a downloading dialog.
    static void dismiss();
    static bool isShowing();
    static DownloadingDialog* create();

    bool init() override;
    void dismissSelf();

    std::string getDescriptionKind() const override { return "DownloadingDialog"; }

protected:
    DownloadingDialog() = default;
    friend pf::CreateAccess;
};
