/*
 * Stands in for the platform host: each call is turned into a line of text, the method's name with
 * its arguments in brackets, and handed to rec(). Methods with a result then return a field of the
 * object, so a test sets the answers beforehand and compares the recorded lines afterwards.
 * Questions are recorded as well as actions, so they appear in the list too.
 */
#include "tests/harness/RecordingHost.h"

#include <cstdio>

namespace {
// %g drops trailing zeros and keeps six significant digits: 2.0 becomes "2", 0.5 stays "0.5", but
// 1234567 becomes "1.23457e+06". Expected strings in tests must follow this form.
std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

// Keeps the order of calls. Include the bracket to pick one method: "share(" finds share calls
// alone. An empty prefix returns the whole list.
std::vector<std::string> RecordingHost::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

// The unit is recorded but does not affect the answer, which is the same for all units.
bool RecordingHost::isAdEnabled(int unit) {
    rec("isAdEnabled(" + num(unit) + ")");
    return adEnabled;
}
bool RecordingHost::isAdReady(int unit) {
    rec("isAdReady(" + num(unit) + ")");
    return adReady;
}
void RecordingHost::showAd(int unit) {
    rec("showAd(" + num(unit) + ")");
}
void RecordingHost::rateApp() {
    rec("rateApp()");
}
void RecordingHost::exit() {
    rec("exit()");
}
void RecordingHost::loginQQ() {
    rec("loginQQ()");
}
bool RecordingHost::supportLogin() {
    rec("supportLogin()");
    return login;
}
bool RecordingHost::isTraditionalChinese() {
    rec("isTraditionalChinese()");
    return traditional;
}
// Arguments are joined with ", " and not escaped, so a comma inside one looks like a separator.
void RecordingHost::sendMail(const std::string& a, const std::string& s) {
    rec("sendMail(" + a + ", " + s + ")");
}
void RecordingHost::openLink(const std::string& url) {
    rec("openLink(" + url + ")");
}
void RecordingHost::setWallpaper(const std::string& n, const std::string& p) {
    rec("setWallpaper(" + n + ", " + p + ")");
}
std::vector<int> RecordingHost::getSharePlatforms() {
    rec("getSharePlatforms()");
    return platforms;
}
void RecordingHost::share(int platform, const std::string& imagePath, const std::string& title,
                          const std::string& text, const std::string& link) {
    rec("share(" + num(platform) + ", " + imagePath + ", " + title + ", " + text + ", " + link + ")");
}
// The float is widened to double, but six digits hide the rounding: 0.1f is still written as
// "0.1".
void RecordingHost::scheduleNotification(const std::string& text, float delaySeconds) {
    rec("scheduleNotification(" + text + ", " + num(delaySeconds) + ")");
}
std::string RecordingHost::getModel() {
    rec("getModel()");
    return model;
}
std::string RecordingHost::getOsVersion() {
    rec("getOsVersion()");
    return osVersion;
}
std::string RecordingHost::getPackage() {
    rec("getPackage()");
    return package;
}
std::string RecordingHost::getVersion() {
    rec("getVersion()");
    return version;
}
std::string RecordingHost::getBuild() {
    rec("getBuild()");
    return build;
}
std::string RecordingHost::getChannel() {
    rec("getChannel()");
    return channel;
}
std::string RecordingHost::getIdfa() {
    rec("getIdfa()");
    return idfa;
}
void RecordingHost::onEvent(const std::string& name) {
    rec("onEvent(" + name + ")");
}
// Example: use("hint", 2, 50) is recorded as "use(hint, 2, 50)".
void RecordingHost::use(const std::string& item, int count, double amount) {
    rec("use(" + item + ", " + num(count) + ", " + num(amount) + ")");
}
void RecordingHost::buy(const std::string& item, int count, double amount) {
    rec("buy(" + item + ", " + num(count) + ", " + num(amount) + ")");
}
void RecordingHost::bonus(double coins, int source) {
    rec("bonus(" + num(coins) + ", " + num(source) + ")");
}
void RecordingHost::setUserLevel(int level) {
    rec("setUserLevel(" + num(level) + ")");
}
