#pragma once
// LoginDialog: "LOGIN" with the invitation to sign in by QQ and one QQ button that bobs
// gently over its shadow. The QQ button asks the host for a QQ sign-in and the dialog stays
// open: the account manager reports the result, and a successful login (the account changed)
// closes the dialog by itself; a failure leaves it open (the manager shows a toast). The
// close button closes it. Every press plays the click sound.
//
// It listens to the account manager while it is in a scene. Owned by the scene graph; game
// thread only.

#include "net/AccountDialog.h"
#include "net/AccountListener.h"

class LoginDialog : public AccountDialog, public AccountListener {
public:
    enum kTag { kTagQQ = 0 };

    static LoginDialog* create();
    // Creates one and adds it to the running scene; null when there is no scene.
    static LoginDialog* show();

    bool init() override;
    void onMenuClick(pf::Ref* sender) override;
    void onAccountChanged() override;
    void onEnter() override;
    void onExit() override;

    pf::Node* getQQButton() const { return qqButton_; }
    std::string getDescriptionKind() const override { return "LoginDialog"; }

protected:
    LoginDialog() = default;
    friend pf::CreateAccess;

    pf::Node* qqButton_ = nullptr;
};
