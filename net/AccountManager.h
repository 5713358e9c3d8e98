#pragma once
// AccountManager: the player's account with the maker's server. The Java host performs the
// QQ sign-in and reports it (onQQLogin); this exchanges the QQ token for a server session
// ("user/loginByQQ"), stores the session token that NetworkUtils sends with every request,
// remembers the displayed user, and then has the progress store and the coin store merge
// with the server's copies. Logging out (the logout dialog, or the server rejecting the
// session with a 403) clears the session and both local stores.
//
// Stored values: secure settings "token" (the session; non-empty = logged in), "3rdParty"
// (the session came from a QQ login), "gcid" (a game-centre id, only ever cleared here);
// plain settings "openId", "uname", "avatar" (the displayed user, kept across restarts).
// Neither the QQ token nor the session token is ever written to the log.
//
// A login answer that holds no usable session token is a failed login: the stored session
// stays as it was, the player is told as for a network failure, and listeners hear
// onLoginFailed. An answer that arrives after the account changed under it (a logout while
// the request was in flight) is dropped, as are the progress and coin sync answers of a
// session that has ended (LevelManager, IapManager check isSessionCurrent).
//
// A process-wide singleton, created on first use (which reads the displayed user and installs
// the 403 handler of NetworkUtils) and never destroyed. Listeners are not owned; the same
// listener may be added twice. Game thread only.

#include <string>
#include <vector>

#include "net/KovUser.h"

class AccountListener;

class AccountManager {
public:
    static AccountManager* getInstance();

    const KovUser& getUser() const { return user_; }
    // A session token is stored.
    bool isLoggedIn() const;
    // isLoggedIn() and the session came from a QQ login.
    bool isLoggedInBy3rdParty() const;

    // Appends listener; removes the first equal entry (keeping the order of the rest). A
    // listener that was never added changes nothing.
    void addListener(AccountListener* listener);
    void removeListener(AccountListener* listener);

    // The host's QQ sign-in succeeded: openId, the QQ access token, the QQ name and avatar.
    // The same name again while logged in by QQ only tells the listeners; otherwise the
    // waiting dialog shows and the token is posted to "user/loginByQQ".
    void onQQLogin(const std::string& openId, const std::string& token, const std::string& name,
                   const std::string& avatar);
    // The answer of the login request.
    void handleLoginRsp(bool ok, const std::string& body);
    // The host's sign-in failed: the waiting dialog goes and the toast "登录失败" shows.
    void onLoginFailed();
    // Ends the session: the token, "gcid" and "3rdParty" are cleared, the displayed user
    // emptied (listeners are told), and the local progress and coin unlocks forgotten.
    void logout();

    // What NetworkUtils does on a 403: logs out when a session is stored; with none there is
    // no session to end (and nothing local is cleared).
    void onSessionRejected();
    // Makes onSessionRejected NetworkUtils's 403 handler (done at construction and at launch).
    void installSessionRejectedHandler();

    // A sync request sent with session `token` may apply its answer: that session is still
    // the stored one.
    bool isSessionCurrent(const std::string& token) const;

    // The displayed user from the plain settings / to them (then listeners are told).
    void loadUser();
    void saveUser();
    // onAccountChanged() to every listener when changed, otherwise onLoginFailed().
    void notifyListeners(bool changed);

    // Settings keys.
    static const char* const k3rdPartyKey;  // "3rdParty" (secure)
    static const char* const kGcidKey;      // "gcid" (secure)
    static const char* const kOpenIdKey;    // "openId" (plain)
    static const char* const kNameKey;      // "uname" (plain)
    static const char* const kAvatarKey;    // "avatar" (plain)
    // The login request's path and the game id it sends.
    static const char* const kLoginPath;  // "user/loginByQQ"
    static const int kGameId = 2;

private:
    AccountManager();

    KovUser user_;
    std::vector<AccountListener*> listeners_;
    // Counts account changes, so that a login answer arriving after one is known as stale.
    unsigned generation_ = 0;
};
