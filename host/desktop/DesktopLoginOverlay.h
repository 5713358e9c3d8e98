#pragma once
// DesktopLoginOverlay: the desktop host's stand-in for the QQ sign-in page — a full-window
// overlay above the running scene (never part of the game's own screens) that swallows every
// touch while it is up. It has a name field typed on the keyboard (letters, digits and
// spaces, at most kMaxName characters; the back key, which is also Backspace on a desktop
// keyboard, deletes the last one, and closes the overlay as a cancel when the field is empty;
// Enter signs in), a pick of avatar (the server's default or one of the server's pictures),
// "Sign in" and "Cancel".
//
// Signing in with a non-empty name calls onSignIn(name, avatar URL) once and closes; Cancel,
// the back key on an empty field, or the scene going away before either calls onCancel once.
// Owned by the scene graph; game thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/KeyCode.h"
#include "platform/scene/LayerColor.h"

namespace pf {
class Event;
class Label;
}  // namespace pf

class DesktopLoginOverlay : public pf::LayerColor {
public:
    static constexpr int kZOrder = 10000;
    static constexpr size_t kMaxName = 20;

    using SignIn = std::function<void(const std::string& name, const std::string& avatar)>;

    // Adds an overlay to the running (or entering) scene; null when there is none. avatars:
    // the URLs offered ("" = the server's default avatar), the first one picked.
    static DesktopLoginOverlay* show(std::vector<std::string> avatars, SignIn onSignIn,
                                     std::function<void()> onCancel);

    bool init(std::vector<std::string> avatars);
    using pf::LayerColor::init;

    // What a player does: type, pick, press.
    void type(pf::KeyCode key);
    void setName(const std::string& name);
    void pickAvatar(size_t index);
    // False (and nothing happens) while the name is empty.
    bool signIn();
    void cancel();

    const std::string& getName() const { return name_; }
    size_t getPickedAvatar() const { return picked_; }
    bool isClosed() const { return closed_; }
    pf::Node* getSignInButton() const { return signInButton_; }
    pf::Node* getCancelButton() const { return cancelButton_; }
    std::string getDescriptionKind() const override { return "DesktopLoginOverlay"; }

    void onEnter() override;
    void onExit() override;

protected:
    DesktopLoginOverlay() = default;
    friend pf::CreateAccess;

private:
    void close();
    void refresh();

    std::vector<std::string> avatars_;
    std::vector<pf::Node*> avatarMarks_;
    size_t picked_ = 0;
    std::string name_;
    bool closed_ = false;
    pf::Label* field_ = nullptr;
    pf::Node* signInButton_ = nullptr;
    pf::Node* cancelButton_ = nullptr;
    SignIn onSignIn_;
    std::function<void()> onCancel_;
};
