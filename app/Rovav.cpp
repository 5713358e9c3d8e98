/*
 * Most calls here run outward from the game, through the one installed host pointer, and each of
 * them checks that pointer first. The callbacks onShareSuccess, onLoggedIn and onLoginFailed run
 * the other way: they carry the host's results to the ad and account managers and never consult
 * the pointer. Nothing is kept here besides the pointer.
 */
#include "app/Rovav.h"

#include "ads/AdManager.h"
#include "app/Host.h"
#include "net/AccountManager.h"
#include "platform/base/Log.h"

namespace {
// Null until setHost runs, so calls made earlier in start-up take the no-host branch.
Host* gHost = nullptr;
}

void Rovav::setHost(Host* host) {
    // The previous host is neither deleted nor told, so whoever installed it still has to dispose
    // of it.
    gHost = host;
}
Host* Rovav::getHost() {
    return gHost;
}

bool Rovav::isAdEnabled(int unit) {
    // The pointer is tested first, and && stops there when it is null, so the host is never called
    // through null.
    return gHost && gHost->isAdEnabled(unit);
}
bool Rovav::isAdReady(int unit) {
    return gHost && gHost->isAdReady(unit);
}
void Rovav::showAd(int unit) {
    if (gHost) gHost->showAd(unit);
}

void Rovav::rateApp() {
    if (gHost) gHost->rateApp();
}
void Rovav::exit() {
    if (gHost) gHost->exit();
}
void Rovav::loginQQ() {
    if (gHost) gHost->loginQQ();
}
bool Rovav::supportLogin() {
    return gHost && gHost->supportLogin();
}
bool Rovav::isTraditionalChinese() {
    return gHost && gHost->isTraditionalChinese();
}
bool Rovav::hasKeyboard() {
    return gHost && gHost->hasKeyboard();
}
void Rovav::logOut() {}

void Rovav::sendMail(const std::string& address, const std::string& subject) {
    if (gHost) gHost->sendMail(address, subject);
}
void Rovav::openLink(const std::string& url) {
    if (gHost) gHost->openLink(url);
}
void Rovav::setWallpaper(const std::string& name, const std::string& imagePath) {
    if (gHost) gHost->setWallpaper(name, imagePath);
}

void Rovav::onShareSuccess(int platform) {
    AdManager::getInstance()->onShareSucc(platform);
}

void Rovav::onLoggedIn(int platform, const std::string& openId, const std::string& token,
                       const std::string& name, const std::string& avatar) {
    // onQQLogin takes no platform argument, so other platforms must be stopped here. A sign-in
    // reported with kSocialWeChat (6) is logged and dropped, and the account manager hears
    // nothing.
    if (platform != kSocialQQ) {
        pf::log("login: platform %d is not a QQ login, ignored", platform);
        return;
    }
    AccountManager::getInstance()->onQQLogin(openId, token, name, avatar);
}

void Rovav::onLoginFailed() {
    AccountManager::getInstance()->onLoginFailed();
}

std::vector<int> Rovav::getSharePlatforms() {
    return gHost ? gHost->getSharePlatforms() : std::vector<int>();
}
void Rovav::share(int platform, const std::string& imagePath, const std::string& title,
                  const std::string& text, const std::string& link) {
    if (gHost) gHost->share(platform, imagePath, title, text, link);
}

// The delay is relative to the call, in seconds. A float holds whole seconds exactly up to
// 16777216, far beyond a reminder of a day or two.
void Rovav::scheduleNotification(const std::string& text, float delaySeconds) {
    if (gHost) gHost->scheduleNotification(text, delaySeconds);
}

std::string Rovav::getModel() {
    // An empty result can mean no host or a host that answered "", and callers cannot tell the two
    // apart.
    return gHost ? gHost->getModel() : std::string();
}
std::string Rovav::getOsVersion() {
    return gHost ? gHost->getOsVersion() : std::string();
}
std::string Rovav::getPackage() {
    return gHost ? gHost->getPackage() : std::string();
}
std::string Rovav::getVersion() {
    return gHost ? gHost->getVersion() : std::string();
}
std::string Rovav::getBuild() {
    return gHost ? gHost->getBuild() : std::string();
}
std::string Rovav::getChannel() {
    return gHost ? gHost->getChannel() : std::string();
}
std::string Rovav::getIdfa() {
    return gHost ? gHost->getIdfa() : std::string();
}
