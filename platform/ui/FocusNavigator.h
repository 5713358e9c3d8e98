#pragma once
// FocusNavigator: keyboard focus over the controls of one part of the screen (a dialog, a
// menu). The arrow keys move the focus to the nearest control in their direction, Tab and
// Shift+Tab to the next and the previous control in reading order (top to bottom, then left
// to right, wrapping), Enter and Space press the focused control as a tap would. A ring, a
// dark outline around a light one so that it reads on any background, is drawn around the
// focused control and follows it while it moves.
//
// Controls: the menu items of enabled menus and the touch-enabled widgets (not the scrolling
// containers) under the root that are enabled, visible and have their centre on the screen. The focus starts
// on the first control in reading order but stays hidden until a navigation key is used: the first key only
// shows it, so Enter never presses a control the player has not seen picked. When the focused control goes
// away or is disabled the focus moves to the first control again.
//
// The navigator is a child of its root, added by attach(); it hears keys (presses; releases
// only to stop them) while it is on stage, ahead of the root's own listeners. Keys it uses go
// no further. A modal navigator (a dialog's) also stops every other key except the back key,
// so nothing behind the dialog hears them. A navigator without any control to focus lets the
// keys pass. A root inside another navigator's root gets no navigator of its own: the outer
// one covers it.
//
// Owned by the scene graph (its root). Game thread only.

#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/base/Types.h"
#include "platform/core/KeyCode.h"
#include "platform/scene/Node.h"

namespace pf {

class DrawNode;
class Event;

class FocusNavigator : public Node {
public:
    // The node name of every navigator.
    static const char* const kName;  // "focusNavigator"

    // The navigator covering root: its own, or the one of an ancestor; a new one (added to root)
    // when there is none.
    static FocusNavigator* attach(Node* root, bool modal);
    // The navigator covering node (its own root's or an ancestor's), or null.
    static FocusNavigator* find(const Node* node);

    bool init(bool modal);
    using Node::init;

    bool isModal() const { return modal_; }
    // The controls that can take the focus now, in reading order.
    std::vector<Node*> getControls() const;
    // The focused control (still a control), or null.
    Node* getFocused() const;
    // Whether the ring shows (a navigation key has been used).
    bool isShowingFocus() const { return shown_ && getFocused() != nullptr; }
    // Focuses control (one of getControls) and shows the ring; false for anything else.
    bool setFocused(Node* control);
    // Presses the focused control; false when there is none.
    bool pressFocused();
    // A key press as the navigator hears it; true when it used the key.
    bool handleKey(KeyCode key);
    DrawNode* getRing() const { return ring_; }
    // The focused control's rectangle the ring was last drawn around (navigator space).
    const Rect& getRingRect() const { return ringRect_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    std::string getDescriptionKind() const override { return "FocusNavigator"; }
    void addDescriptionFields(Json::Value& fields) const override;

protected:
    FocusNavigator() = default;
    friend CreateAccess;

private:
    enum class Direction { Left, Right, Up, Down };
    bool isUsedKey(KeyCode key) const;
    bool move(Direction direction);
    bool cycle(bool backwards);
    // The focused control, or the first control when it has gone.
    Node* ensureFocus();
    // The control's rectangle in this navigator's space.
    Rect rectOf(const Node* control) const;
    void drawRing();

    RefPtr<Node> focused_;
    DrawNode* ring_ = nullptr;  // child
    Rect ringRect_;
    bool modal_ = false;
    bool shown_ = false;
};

}  // namespace pf
