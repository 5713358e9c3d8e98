#pragma once
// QuitDialog: the title screen's "ARE YOU SURE TO QUIT?" window. A dim layer (black, alpha
// 102) over a panel with three wide buttons — "GIVE US 5 STARS" (opens the host's rating page
// and stays open), "NO" (closes) and "QUIT" (asks the host to exit and closes) — and a close
// button in the panel's top right corner. Every press plays the click sound.
//
// The panel drops in from one screen height above in 0.15 s while the dim fades in, and goes
// back up the same way when closed. Its menu claims every touch, so nothing beneath can be
// touched; the back key closes it (and goes no further, so a second back press closes the
// dialog rather than opening another). Owned by the scene graph; game thread only.

#include "platform/core/KeyCode.h"
#include "platform/scene/LayerColor.h"

namespace pf {
class Event;
class Node;
class Ref;
}  // namespace pf

class QuitDialog : public pf::LayerColor {
public:
    static QuitDialog* create();
    // Creates one and adds it to the running scene at z-order 14.
    static void show();

    bool init() override;
    // Closes with the way-out animation and removes the dialog; runs once.
    void dismiss();
    void onMenuClick(pf::Ref* sender);

    void onEnter() override;
    void onExit() override;

    // The menu tags.
    enum kTag { kTagQuit = 1, kTagNo = 2, kTagRate = 3 };

    pf::Node* getContainer() const { return container_; }
    bool isDismissing() const { return dismissing_; }
    std::string getDescriptionKind() const override { return "QuitDialog"; }

protected:
    QuitDialog() = default;
    friend pf::CreateAccess;
    void onKeyReleased(pf::KeyCode key, pf::Event* event);

    pf::Node* container_ = nullptr;  // child: everything but the dim
    bool dismissing_ = false;
};
