#pragma once
// LogoutDialog: "Logout" with the question whether to log out and one red "Logout" button,
// which logs the account out (the session, the displayed user and both local stores go) and
// closes the dialog; the close button only closes it. Every press plays the click sound.
// Owned by the scene graph; game thread only.

#include "net/AccountDialog.h"

class LogoutDialog : public AccountDialog {
public:
    enum kTag { kTagLogout = 0 };

    static LogoutDialog* create();
    // Creates one and adds it to the running scene; null when there is no scene.
    static LogoutDialog* show();

    bool init() override;
    void onMenuClick(pf::Ref* sender) override;

    pf::Node* getLogoutButton() const { return logoutButton_; }
    std::string getDescriptionKind() const override { return "LogoutDialog"; }

protected:
    LogoutDialog() = default;
    friend pf::CreateAccess;

    pf::Node* logoutButton_ = nullptr;
};
