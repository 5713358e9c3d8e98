#pragma once
// AccountListener: told by AccountManager when the account or the user it shows changes, and
// when a login attempt failed. The login button and the login dialog implement it and
// register themselves while they are in a scene (AccountManager does not own them). Calls
// come on the game thread.

class AccountListener {
public:
    virtual ~AccountListener() = default;
    // The account or its displayed user changed (login, logout, a rejected session).
    virtual void onAccountChanged() = 0;
    // A login attempt ended without a session. Nothing by default.
    virtual void onLoginFailed() {}
};
