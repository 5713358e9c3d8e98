#pragma once
// OutOfMoveDialog: what a senior level says when its moves have reached the move limit. A dim
// layer (black, alpha 102) over a 620 x 708 panel titled "OUT OF MOVES" (English in every
// language) with the coin balance and three wide buttons:
//   - buy: 5 more moves for 8 coins (Game::buySteps); closes on success, stays open when the
//     coins are too few or could not be saved (the play scene says why in a toast);
//   - video: 5 more moves for a reward video watched to the end; grey and disabled while the
//     host has no video ready. The dialog stays open while the video runs; the ad policy
//     grants the moves through Game::rewardStepsByAd, which closes it. A video closed early
//     gives nothing and leaves the dialog open;
//   - replay: closes and starts the level again from its start layout; any moves added
//     during this play stay added.
// The coin balance is the shop's coin item (tag 0), following the balance; it is a display
// here and takes no presses (it looks the same disabled).
//
// The panel rises from one screen height below in 0.15 s while the dim fades in, and goes
// back down the same way when closed. The menu claims every touch, so the board beneath takes
// none. After the first press that closes it, presses do nothing (a double tap buys once).
// At most one is on stage: the running scene's child with tag 105 (z-order 12). Owned by the
// scene graph; game thread only.

#include <string>

#include "platform/scene/LayerColor.h"

namespace pf {
class MenuItem;
class Node;
class Ref;
}  // namespace pf

class OutOfMoveDialog : public pf::LayerColor {
public:
    // The menu tags.
    enum kTag { kTagCoins = 0, kTagBuy = 1, kTagVideo = 2, kTagReplay = 3 };
    static constexpr int kDialogTag = 105;
    static constexpr int kZOrder = 12;
    static constexpr int kMoves = 5;  // moves a purchase or a video adds
    static constexpr int kPrice = 8;  // coins for them

    // Creates one and adds it to the running scene, unless one is there already.
    static void show();
    // The dialog on stage, or null.
    static OutOfMoveDialog* current();
    // Closes the dialog on stage, if any.
    static void dismissIfShowing();
    static OutOfMoveDialog* create();

    bool init() override;
    // Closes with the way-out animation and removes the dialog; runs once.
    void dismiss();
    void onMenuClick(pf::Ref* sender);

    pf::Node* getContainer() const { return container_; }
    pf::MenuItem* getButton(kTag tag) const;
    bool isDismissing() const { return dismissing_; }
    std::string getDescriptionKind() const override { return "OutOfMoveDialog"; }

protected:
    OutOfMoveDialog() = default;
    friend pf::CreateAccess;

    pf::Node* container_ = nullptr;  // child: everything but the dim
    pf::Node* menu_ = nullptr;       // child of the container
    bool dismissing_ = false;
};
