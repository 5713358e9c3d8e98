#pragma once
// Dialog: the base of the game's modal windows — a full-screen layer dimmed black at alpha
// 102 with a nine-slice panel ("dialog_bg.png") in the centre that slides up from below the
// screen when shown and back down when dismissed.
//
// Showing: showDelayed(delay) adds the dialog to the running scene (to the incoming scene
// while a transition runs, so that it survives it) at z-order 14 and runs the entrance after
// delay seconds: the dim fades 0 -> 102 and the panel moves from (vw/2, -vh/2) to the centre,
// both in 0.2 s. dismiss() runs the way out (0.2 s) and removes the dialog; it runs once.
//
// Touches: while on stage the dialog claims and swallows every touch that reaches it (widgets
// and menus on the panel come first). When dismissible (the default) a touch that both starts
// and ends outside the panel dismisses it, and so does the back key (which then goes no
// further); not dismissible, both are ignored and the back key passes on. With keyboard play
// on (KeyFocus) the buttons of the panel take the keyboard focus and no other key reaches
// what lies beneath the dialog.
//
// Subclasses call init(size) from their own initialisation and build on getPanel().
// Owned by the scene graph; game thread only.

#include "platform/base/Types.h"
#include "platform/core/KeyCode.h"
#include "platform/scene/LayerColor.h"

namespace pf {
class Event;
class Scale9Sprite;
class Touch;
}  // namespace pf

class Dialog : public pf::LayerColor {
public:
    // A plain dialog with an empty panel of that size (not yet shown).
    static Dialog* create(const pf::Size& panelSize);

    virtual void showDelayed(float delay);
    virtual void dismiss();
    // The dim layer, then createContent(size).
    virtual bool init(const pf::Size& size);
    using pf::LayerColor::init;
    // The panel: "dialog_bg.png" cut at (10, 10, 7, 7), sized to size, at the centre.
    virtual bool createContent(const pf::Size& size);
    virtual void runEnterAnimation(float delay);

    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(pf::Touch* touch, pf::Event* event);
    virtual void onTouchEnded(pf::Touch* touch, pf::Event* event);
    virtual void onKeyReleased(pf::KeyCode key, pf::Event* event);

    pf::Scale9Sprite* getPanel() const { return panel_; }
    void setDismissible(bool dismissible) { dismissible_ = dismissible; }
    bool isDismissible() const { return dismissible_; }
    // dismiss() has been called.
    bool isDismissing() const { return dismissing_; }

    // Z-order in the running scene and the opacity of the dim.
    static constexpr int kZOrder = 14;
    static constexpr uint8_t kDimOpacity = 102;

    std::string getDescriptionKind() const override { return "Dialog"; }

protected:
    Dialog() = default;
    friend pf::CreateAccess;
    // Where the panel waits below the screen.
    pf::Vec2 hiddenPanelPosition() const;

    pf::Scale9Sprite* panel_ = nullptr;  // child; null before createContent
    pf::Vec2 touchStart_;
    bool dismissible_ = true;
    bool dismissing_ = false;
};
