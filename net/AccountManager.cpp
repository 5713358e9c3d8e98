/*
 * Turns a QQ sign-in into a stored server session and undoes it on logout. onQQLogin posts the
 * token, handleLoginRsp stores the session and then starts the progress and coin syncs, and logout
 * clears the same state; a 403 reaches logout through onSessionRejected. Both directions write the
 * session first and call saveUser afterwards, since saveUser tells the listeners and they read the
 * login state at once. generation_ ties a login request to the account state it was sent under.
 */
#include "net/AccountManager.h"

#include <algorithm>

#include <json/value.h>

#include "app/Rovav.h"
#include "app/SecureSettings.h"
#include "app/Settings.h"
#include "app/Utils.h"
#include "game/LevelManager.h"
#include "net/AccountListener.h"
#include "net/NetworkUtils.h"
#include "platform/base/Log.h"
#include "shop/IapManager.h"
#include "ui/Strings.h"
#include "ui/Toast.h"
#include "ui/WaitingDialog.h"

const char* const AccountManager::k3rdPartyKey = "3rdParty";
const char* const AccountManager::kGcidKey = "gcid";
const char* const AccountManager::kOpenIdKey = "openId";
const char* const AccountManager::kNameKey = "uname";
const char* const AccountManager::kAvatarKey = "avatar";
const char* const AccountManager::kLoginPath = "user/loginByQQ";

namespace {

// The member key of object as a string; "" when absent or not a string.
std::string stringMember(const Json::Value& object, const char* key) {
    // Looking up a member is valid on objects only, so other JSON types are turned away first.
    if (!object.isObject()) return "";
    const Json::Value* v = object.find(key, key + std::char_traits<char>::length(key));
    return v && v->isString() ? v->asString() : "";
}

}  // namespace

AccountManager* AccountManager::getInstance() {
    static AccountManager* instance = new AccountManager();
    return instance;
}

AccountManager::AccountManager() {
    loadUser();
    installSessionRejectedHandler();
}

bool AccountManager::isLoggedIn() const {
    // The stored token is the login state itself; there is no separate flag to keep in step with
    // it.
    return !NetworkUtils::getSessionToken().empty();
}

bool AccountManager::isLoggedInBy3rdParty() const {
    return isLoggedIn() && SecureSettings::getBool(k3rdPartyKey, false);
}

bool AccountManager::isSessionCurrent(const std::string& token) const {
    // Without the empty check, a request sent with no session would count as current after a
    // logout, because "" equals "".
    return !token.empty() && NetworkUtils::getSessionToken() == token;
}

void AccountManager::addListener(AccountListener* listener) {
    listeners_.push_back(listener);
}

void AccountManager::removeListener(AccountListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    // One entry goes per call, so a listener added twice must be removed twice.
    if (it != listeners_.end()) listeners_.erase(it);
}

void AccountManager::notifyListeners(bool changed) {
    // Over a copy: a listener may leave (the login dialog closes) while it is told; one that
    // has left before its turn is skipped.
    const std::vector<AccountListener*> listeners = listeners_;
    // A listener added during this round is not in the copy and first hears the next change.
    for (AccountListener* listener : listeners) {
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) continue;
        if (changed)
            listener->onAccountChanged();
        else
            listener->onLoginFailed();
    }
}

void AccountManager::loadUser() {
    user_.openId = Settings::getString(kOpenIdKey);
    user_.name = Settings::getString(kNameKey);
    user_.avatar = Settings::getString(kAvatarKey);
}

void AccountManager::saveUser() {
    Settings::set(kOpenIdKey, user_.openId);
    Settings::set(kNameKey, user_.name);
    Settings::set(kAvatarKey, user_.avatar);
    // Comes last, so listeners find the settings already matching user_.
    notifyListeners(true);
}

void AccountManager::onQQLogin(const std::string& openId, const std::string& token, const std::string& name,
                               const std::string& avatar) {
    // A repeated sign-in under the displayed name needs no request. Listeners are still told,
    // which closes an open login dialog.
    if (isLoggedInBy3rdParty() && user_.name == name) {
        WaitingDialog::dismiss();
        notifyListeners(true);
        return;
    }
    // The open id is taken from here: the answer later replaces just the name and avatar. Nothing
    // reaches the settings until saveUser.
    user_ = KovUser{openId, name, avatar};
    WaitingDialog::show(WaitingDialog::kStyleBlocking);
    Json::Value body(Json::objectValue);
    body["gameid"] = kGameId;
    body["openid"] = openId;
    body["token"] = token;
    body["name"] = name;
    body["avatar"] = avatar;
    pf::log("login: QQ user %s", openId.c_str());
    // Copied now for comparison on arrival: a request sent at 3 is dropped if a logout, or another
    // login that succeeded, has moved the counter to 4.
    const unsigned sentAt = generation_;
    NetworkUtils::postJson(kLoginPath, body, [this, sentAt](bool ok, const std::string& answer) {
        if (sentAt != generation_) {
            // The account changed while the request was out (a logout): its answer is stale.
            pf::log("login: answer after the account changed, dropped");
            WaitingDialog::dismiss();
            return;
        }
        handleLoginRsp(ok, answer);
    });
}

void AccountManager::handleLoginRsp(bool ok, const std::string& body) {
    // Done before any check, so no outcome leaves the blocking dialog up.
    WaitingDialog::dismiss();
    if (!ok) {
        Toast::show(kStrNetworkError);
        notifyListeners(false);
        return;
    }
    Json::Value root;
    if (!parseJson(body, root) || !root.isObject()) {
        pf::log("login: the answer is not JSON");
        return;
    }
    // The second pointer marks the end of the key, 4 characters on. A missing or non-object user
    // yields an empty token, so both cases meet the same check below.
    const Json::Value* user = root.find("user", "user" + 4);
    const std::string token = user ? stringMember(*user, "sessionToken") : "";
    if (!NetworkUtils::isValidToken(token)) {
        // Not a session: the stored one (if any) stays, and the dialog stays open.
        pf::log("login: the answer holds no usable session");
        Toast::show(kStrNetworkError);
        notifyListeners(false);
        return;
    }
    // Token and QQ flag must be in place before saveUser: the login button rebuilds itself during
    // that call and asks isLoggedIn.
    NetworkUtils::saveSessionToken(token);
    SecureSettings::setBool(k3rdPartyKey, true);
    ++generation_;
    user_.name = stringMember(*user, "name");
    user_.avatar = stringMember(*user, "avatar");
    pf::log("login: signed in as %s", user_.openId.c_str());
    saveUser();
    // Both syncs come after the token is stored, so they run under the new session.
    LevelManager::getInstance()->syncState(true);
    IapManager::getInstance()->syncStates();
}

void AccountManager::onLoginFailed() {
    WaitingDialog::dismiss();
    Toast::show(std::string("登录失败"));
}

void AccountManager::logout() {
    Rovav::logOut();
    // Makes the answer of a login request still in flight stale, so it cannot sign the player back
    // in.
    ++generation_;
    SecureSettings::setString(NetworkUtils::kTokenKey, "");
    SecureSettings::setString(kGcidKey, "");
    SecureSettings::setBool(k3rdPartyKey, false);
    user_ = KovUser();
    // Writes the emptied user over the stored one and tells the listeners, who by now see no
    // session.
    saveUser();
    LevelManager::getInstance()->clearStates();
    IapManager::getInstance()->clearStates();
    pf::log("login: logged out");
}

void AccountManager::onSessionRejected() {
    // Several requests may be rejected together: the first 403 logs out, and later ones find no
    // session and stop here.
    if (!isLoggedIn()) {
        pf::log("login: a 403 without a session, nothing to end");
        return;
    }
    logout();
}

void AccountManager::installSessionRejectedHandler() {
    // The lambda captures nothing and looks the singleton up when it runs.
    NetworkUtils::setSessionRejectedHandler([] { AccountManager::getInstance()->onSessionRejected(); });
}
