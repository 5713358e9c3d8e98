/*
 * Plays the part of the phone for the game on a desktop: it answers the game's requests for ads,
 * sign-in, links, sharing and statistics with overlays, saved files, toasts and log lines.
 * Settings are gathered first, from arguments and an optional JSON text, into a Config that the
 * host then keeps and consults on each request. Results go back through callbacks_, each tested
 * before use because it may be unset. Replies with no overlay behind them mostly pass through
 * later, while overlays report straight from their own events.
 */
#include "host/desktop/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <sstream>

#include <json/json.h>

#include "host/desktop/DesktopAdOverlay.h"
#include "host/desktop/DesktopLoginOverlay.h"
#include "net/Digest.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/core/Application.h"
#include "platform/core/Director.h"
#include "platform/core/Scheduler.h"
#include "platform/io/FileUtils.h"
#include "ui/Strings.h"
#include "ui/Toast.h"

namespace {

// Matches these lower-case words exactly; for anything else it returns false and leaves out as it
// was.
bool parseSwitch(const std::string& value, bool& out) {
    if (value == "on" || value == "true" || value == "1" || value == "yes") {
        out = true;
        return true;
    }
    if (value == "off" || value == "false" || value == "0" || value == "no") {
        out = false;
        return true;
    }
    return false;
}

// Reads a comma-separated list of numbers from 1 to 6. Empty items are skipped, so "1,,3" gives 1
// and 3, and an empty value gives an empty list, which clears the platforms. One bad item such as
// "2x" or "7" rejects the whole value and leaves out unchanged.
bool parsePlatforms(const std::string& value, std::vector<int>& out) {
    std::vector<int> list;
    std::stringstream ss(value);
    std::string item;
    while (std::getline(ss, item, ',')) {
        if (item.empty()) continue;
        char* end = nullptr;
        const long n = std::strtol(item.c_str(), &end, 10);
        if (*end != '\0' || n < 1 || n > 6) return false;
        list.push_back(static_cast<int>(n));
    }
    out = list;
    return true;
}

bool parseSeconds(const std::string& value, float& out) {
    char* end = nullptr;
    const double s = std::strtod(value.c_str(), &end);
    // Writing the test as !(s >= 0) also turns away NaN, for which every comparison is false.
    // Infinity fails the upper bound, and 3600 itself is accepted.
    if (value.empty() || *end != '\0' || !(s >= 0) || s > 3600) return false;
    out = static_cast<float>(s);
    return true;
}

}  // namespace

// Maps one word to the pair of flags: "unready" means the unit exists but has no ad to show, so
// isAdEnabled can be true while isAdReady is false. The unit indexes the arrays unchecked and must
// be 0 to 2. An unknown word changes nothing.
bool DesktopHost::parseUnitState(const std::string& value, Config& config, int unit) {
    if (value == "ready") {
        config.unitEnabled[unit] = config.unitReady[unit] = true;
    } else if (value == "unready") {
        config.unitEnabled[unit] = true;
        config.unitReady[unit] = false;
    } else if (value == "off") {
        config.unitEnabled[unit] = config.unitReady[unit] = false;
    } else {
        return false;
    }
    return true;
}

DesktopHost::DesktopHost() = default;
DesktopHost::DesktopHost(Config config) : config_(std::move(config)) {}

// Overlays the settings found in the JSON on what config already holds; an absent key keeps its
// earlier value. A string or flag of the wrong type is ignored, but a bad ad state, duration or
// platform number stops the reading with an error. Settings handled before that point have already
// been written to config.
bool DesktopHost::parseConfigText(const std::string& text, Config& config, std::string& error) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors) || !root.isObject()) {
        error = "host settings are not a JSON object";
        return false;
    }
    auto str = [&](const char* key, std::string& out) {
        if (root[key].isString()) out = root[key].asString();
    };
    auto flag = [&](const char* key, bool& out) {
        if (root[key].isBool()) out = root[key].asBool();
    };
    str("channel", config.channel);
    str("version", config.version);
    str("build", config.build);
    str("package", config.packageName);
    str("model", config.model);
    str("osVersion", config.osVersion);
    str("idfa", config.idfa);
    str("language", config.language);
    flag("traditionalChinese", config.traditionalChinese);
    flag("adsEnabled", config.adsEnabled);
    flag("adsReady", config.adsReady);
    flag("supportLogin", config.supportLogin);
    flag("rewardCompletes", config.rewardCompletes);
    flag("keyboard", config.keyboard);
    flag("adOverlays", config.adOverlays);
    str("picturesDir", config.picturesDir);
    const char* const units[3] = {"launchAd", "interstitial", "rewardVideo"};
    for (int unit = 0; unit < 3; ++unit) {
        const Json::Value& v = root[units[unit]];
        // An explicit null counts the same as a missing key.
        if (v.isNull()) continue;
        if (!v.isString() || !parseUnitState(v.asString(), config, unit)) {
            error = std::string(units[unit]) + " must be \"ready\", \"unready\" or \"off\"";
            return false;
        }
    }
    // Both durations obey one rule, so each key is paired with the field it fills. The limits
    // match those of parseSeconds, 0 to 3600 inclusive.
    for (auto [key, out] : {std::pair<const char*, float*>{"adSeconds", &config.adSeconds},
                            std::pair<const char*, float*>{"rewardSeconds", &config.rewardSeconds}}) {
        const Json::Value& v = root[key];
        if (v.isNull()) continue;
        if (!v.isNumeric() || v.asDouble() < 0 || v.asDouble() > 3600) {
            error = std::string(key) + " must be a number of seconds";
            return false;
        }
        *out = static_cast<float>(v.asDouble());
    }
    const Json::Value& share = root["sharePlatforms"];
    if (share.isArray()) {
        // Collected apart and assigned only when every entry has passed, so a bad number cannot
        // leave half a list in config. An empty array is valid and clears the platforms.
        std::vector<int> list;
        for (const Json::Value& v : share) {
            if (!v.isInt() || v.asInt() < 1 || v.asInt() > 6) {
                error = "sharePlatforms must hold the numbers 1 to 6";
                return false;
            }
            list.push_back(v.asInt());
        }
        config.sharePlatforms = list;
    }
    return true;
}

// Takes the arguments from left to right, and the last one to set a field wins. A settings file
// therefore overrides the options before it and is overridden by those after it. Arguments not
// recognised go to rest in their order, for the caller to deal with. On false, error holds the
// reason and the options already read remain applied.
bool DesktopHost::parseArgs(const std::vector<std::string>& args, Config& config,
                            std::vector<std::string>& rest, std::string& error) {
    for (const std::string& arg : args) {
        // The split is at the first '=', so a value may contain more of them. Without one,
        // substr(0, npos) makes the whole argument the key and the value is empty; a bare "--ads"
        // then fails as a bad value.
        const size_t eq = arg.find('=');
        const std::string key = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
        bool ok = true;
        if (key == "--channel")
            config.channel = value;
        else if (key == "--version")
            config.version = value;
        else if (key == "--build")
            config.build = value;
        else if (key == "--language")
            config.language = value;
        else if (key == "--traditional" && eq == std::string::npos)
            config.traditionalChinese = true;
        else if (key == "--share")
            ok = parsePlatforms(value, config.sharePlatforms);
        else if (key == "--ads")
            ok = parseSwitch(value, config.adsEnabled);
        else if (key == "--ads-ready")
            ok = parseSwitch(value, config.adsReady);
        else if (key == "--launch-ad")
            ok = parseUnitState(value, config, 0);
        else if (key == "--interstitial")
            ok = parseUnitState(value, config, 1);
        else if (key == "--reward-video")
            ok = parseUnitState(value, config, 2);
        else if (key == "--ad-overlays")
            ok = parseSwitch(value, config.adOverlays);
        else if (key == "--ad-seconds")
            ok = parseSeconds(value, config.adSeconds);
        else if (key == "--reward-seconds")
            ok = parseSeconds(value, config.rewardSeconds);
        else if (key == "--pictures" && !value.empty())
            config.picturesDir = value;
        else if (key == "--login")
            ok = parseSwitch(value, config.supportLogin);
        else if (key == "--keys")
            ok = parseSwitch(value, config.keyboard);
        else if (key == "--qq-user")
            ok = !value.empty() && value.size() <= 64 && (config.qqUser = value, true);
        else if (key == "--reward") {
            ok = value == "finish" || value == "close";
            config.rewardCompletes = value == "finish";
        } else if (key == "--host-config") {
            const std::string text = pf::FileUtils::getInstance()->getStringFromFile(value);
            // An empty file gets the same message as one that cannot be read.
            if (text.empty()) {
                error = "cannot read host settings " + value;
                return false;
            }
            if (!parseConfigText(text, config, error)) return false;
        } else {
            // Two known names can also end up here: "--traditional" when given a value, and
            // "--pictures" when given none.
            rest.push_back(arg);
        }
        if (!ok) {
            error = "bad value in " + arg;
            return false;
        }
    }
    return true;
}

// Parsing and construction only store the language code; it takes effect when this is called.
void DesktopHost::applyLanguage() const {
    pf::Application::setCurrentLanguageCode(config_.language);
}

// Queues fn for the game thread through the scheduler. The functions passed in capture this host,
// so it has to outlive them.
void DesktopHost::later(std::function<void()> fn) {
    pf::Director::getInstance()->getScheduler()->performFunctionInGameThread(std::move(fn));
}

bool DesktopHost::isAdEnabled(int unit) {
    // The range test stands before the array access and guards it, so an unknown unit is simply
    // not enabled.
    return config_.adsEnabled && unit >= 0 && unit <= 2 && config_.unitEnabled[unit];
}

bool DesktopHost::isAdReady(int unit) {
    // Three switches must agree beyond the range test: ads as a whole, readiness as a whole and
    // the unit's own state. With adsReady on and unit 1 "unready", this is false for unit 1 only.
    return isAdEnabled(unit) && config_.adsReady && config_.unitReady[unit];
}

// Records the request and then shows an overlay if overlays are on. Readiness is not consulted
// here, and the counter goes up even when no overlay appears.
void DesktopHost::showAd(int unit) {
    lastAd_ = unit;
    ++adsShown_;
    pf::log("host: ad %d shown", unit);
    const bool completes = config_.rewardCompletes;
    if (config_.adOverlays && unit >= 0 && unit <= 2) {
        // These stay empty for units 0 and 1, so the game gets no callback when those ads close.
        // For the reward video the lambdas look callbacks_ up when they run, not when the ad
        // starts.
        std::function<void()> onFinish, onClose;
        if (unit == 2) {
            onFinish = [this] {
                if (callbacks_.onRewardAdFinish) callbacks_.onRewardAdFinish();
            };
            onClose = [this] {
                if (callbacks_.onRewardAdClose) callbacks_.onRewardAdClose();
            };
        }
        const float seconds = unit == 2 ? config_.rewardSeconds : config_.adSeconds;
        // A null result means there was no overlay to put up, and the reward video falls through
        // to the direct reply below so that the game still gets its answer.
        if (DesktopAdOverlay::show(unit, seconds, completes, std::move(onFinish), std::move(onClose))) return;
    }
    if (unit != 2) return;
    // Finish is reported before close, the same order an overlay uses. A video set not to complete
    // reports the close alone.
    later([this, completes] {
        if (completes && callbacks_.onRewardAdFinish) callbacks_.onRewardAdFinish();
        if (callbacks_.onRewardAdClose) callbacks_.onRewardAdClose();
    });
}

void DesktopHost::rateApp() {
    pf::log("host: rate the app");
    launch(config_.rateUrl, config_.rateUrl, false);
}

void DesktopHost::exit() {
    pf::log("host: exit");
    if (callbacks_.onExit) callbacks_.onExit();
}

// Answers a sign-in in one of three ways: failure when login is switched off, immediate success
// for a user named in the settings, or a dialog that asks for the name and avatar. The first two
// go through later, so the reply does not depend on any dialog.
void DesktopHost::loginQQ() {
    pf::log("host: QQ login");
    if (!config_.supportLogin) {
        later([this] {
            if (callbacks_.onLoginFailed) callbacks_.onLoginFailed();
        });
        return;
    }
    if (!config_.qqUser.empty()) {
        const std::string name = config_.qqUser;
        later([this, name] { reportLogin(name, ""); });
        return;
    }
    const bool shown =
        DesktopLoginOverlay::show(
            config_.avatars,
            [this](const std::string& name, const std::string& avatar) { reportLogin(name, avatar); },
            [this] {
                pf::log("host: QQ login cancelled");
                if (callbacks_.onLoginFailed) callbacks_.onLoginFailed();
            }) != nullptr;
    // With no dialog on screen nobody could answer, so the failure is reported here and the game
    // is not left waiting.
    if (!shown) {
        later([this] {
            if (callbacks_.onLoginFailed) callbacks_.onLoginFailed();
        });
    }
}

// The id depends on the name alone, so signing in again under the same name gives the same account
// id. It keeps 24 of the digest's 64 hex digits, for 32 characters with the prefix.
std::string DesktopHost::openIdFor(const std::string& name) {
    return "desktop-" + Digest::sha256Hex(name).substr(0, 24);
}

// The signed text includes openId, but the token itself does not carry it, so a verifier needs the
// id delivered beside the token. For openId "desktop-x", expiry 1000 and nonce "ab", the signed
// text is "v1.desktop-x.1000.ab" and the token is "v1.1000.ab." followed by the digest. Changing
// the order or separators on one side only breaks the match.
std::string DesktopHost::makeQQToken(const std::string& key, const std::string& openId, long long expiresAt,
                                     const std::string& nonce) {
    const std::string expires = std::to_string(expiresAt);
    return "v1." + expires + "." + nonce + "." +
           Digest::hmacSha256Hex(key, "v1." + openId + "." + expires + "." + nonce);
}

void DesktopHost::reportLogin(const std::string& name, const std::string& avatar) {
    // A fresh nonce for every sign-in: the server takes each one once.
    static const char* const kAlphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::string nonce;
    // 62 is the number of characters in kAlphabet and has to follow any change to it.
    for (int i = 0; i < 24; ++i) nonce += kAlphabet[device() % 62];
    const std::string openId = openIdFor(name);
    // The token expires 600 seconds, ten minutes, from now.
    const long long expires = static_cast<long long>(std::time(nullptr)) + 600;
    const std::string token = makeQQToken(config_.qqKey, openId, expires, nonce);
    pf::log("host: QQ user %s signed in", openId.c_str());
    if (callbacks_.onLoggedIn) callbacks_.onLoggedIn(5, openId, token, name, avatar);
}

void DesktopHost::sendMail(const std::string& address, const std::string& subject) {
    pf::log("host: mail to %s: %s", address.c_str(), subject.c_str());
    // For an address that mailtoUrl refuses, the link is empty; launch then turns it down and its
    // toast still shows the address as given.
    launch(mailtoUrl(address, subject), address, true);
}

void DesktopHost::openLink(const std::string& url) {
    pf::log("host: open %s", url.c_str());
    launch(url, url, false);
}

// Accepts only the three listed schemes, in lower case and with at least one character after them.
// Spaces, control characters and DEL are refused anywhere in the text.
bool DesktopHost::isOpenableUrl(const std::string& url) {
    static const char* const schemes[] = {"http://", "https://", "mailto:"};
    bool known = false;
    for (const char* scheme : schemes) {
        const size_t n = std::strlen(scheme);
        if (url.size() > n && url.compare(0, n, scheme) == 0) known = true;
    }
    if (!known) return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up are not taken for negative numbers and
    // caught by the first test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// Builds the link, or returns an empty string for an address it will not accept. There must be
// exactly one '@', neither first nor last.
std::string DesktopHost::mailtoUrl(const std::string& address, const std::string& subject) {
    if (address.empty() || std::count(address.begin(), address.end(), '@') != 1 || address.front() == '@' ||
        address.back() == '@')
        return "";
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F || c == '?' || c == '&' || c == '#' || c == '%' || c == '/') return "";
    std::string url = "mailto:" + address;
    if (!subject.empty()) {
        url += "?subject=";
        static const char* const hex = "0123456789ABCDEF";
        // Letters, digits and four marks stay as they are and other bytes become percent escapes,
        // so "Hi there" turns into "Hi%20there" and a two-byte UTF-8 letter into two escapes. The
        // unsigned type keeps c >> 4 within the 16 hex digits.
        for (unsigned char c : subject) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                url += static_cast<char>(c);
            } else {
                url += '%';
                url += hex[c >> 4];
                url += hex[c & 15];
            }
        }
    }
    return url;
}

// Every outcome ends in one toast: the line tells what happened and shown names the target. The
// mail flag only picks the wording.
void DesktopHost::launch(const std::string& url, const std::string& shown, bool mail) {
    kString line;
    if (!isOpenableUrl(url)) {
        pf::log("host: not opened (not a web or mail address): %s", url.c_str());
        line = mail ? kStrNotAMailAddress : kStrNotAWebAddress;
    } else {
        // Recorded before the launcher is tried, so links_ also holds addresses that failed to
        // open or had no launcher to open them.
        links_.push_back(url);
        if (!launcher_) {
            line = mail ? kStrWouldWriteMail : kStrWouldOpenInBrowser;
        } else if (launcher_(url)) {
            line = mail ? kStrWritingMail : kStrOpenedInBrowser;
        } else {
            pf::log("host: the desktop could not open %s", url.c_str());
            line = mail ? kStrNoMailProgram : kStrNoBrowser;
        }
    }
    // Appended rather than formatted: an address or path may be longer than a format's cut.
    Toast::show(STR(line) + shown);
}

// Saves a copy of the image in the pictures folder, which is this host's form of setting a
// wallpaper; the outcome goes to the log only. A name without a slash is used whole, since npos +
// 1 wraps to 0.
void DesktopHost::setWallpaper(const std::string& name, const std::string& imagePath) {
    // Only the name's last part counts: the copy stays in the pictures folder.
    std::string base = name.substr(name.find_last_of('/') + 1);
    // A name ending in a slash leaves nothing, and the dot names would mean a directory, so a
    // fixed file name replaces them.
    if (base.empty() || base == "." || base == "..") base = "wallpaper.jpg";
    const std::string dir = picturesFolder();
    pf::FileUtils* files = pf::FileUtils::getInstance();
    if (dir.empty() || !files->createDirectory(dir)) {
        pf::log("host: wallpaper %s: no pictures folder to save it in", base.c_str());
        return;
    }
    const std::string target = dir + "/lumo-" + base;
    if (files->copyFile(imagePath, target))
        pf::log("host: wallpaper %s saved as %s", base.c_str(), target.c_str());
    else
        pf::log("host: wallpaper %s could not be saved as %s", base.c_str(), target.c_str());
}

// Tries the configured folder, the desktop's own answer, the environment variable and finally
// Pictures under the home directory. An empty result means none was found, and callers must test
// for it before building a path.
std::string DesktopHost::picturesFolder() const {
    if (!config_.picturesDir.empty()) return config_.picturesDir;
    const char* homeEnv = std::getenv("HOME");
    // A std::string must not be built from a null pointer, which getenv returns for an unset
    // variable.
    const std::string home = homeEnv ? homeEnv : "";
    // A fixed command line, no outside input in it.
    if (FILE* answer = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        char line[4096] = {0};
        const bool read = std::fgets(line, sizeof line, answer) != nullptr;
        pclose(answer);
        std::string dir = read ? line : "";
        while (!dir.empty() && (dir.back() == '\n' || dir.back() == '/')) dir.pop_back();
        // xdg-user-dir answers with the home directory when no pictures folder is set up, and that
        // answer is passed over. Both paths lose their trailing slashes first, so "/home/u/" and
        // "/home/u" compare equal.
        std::string homeTrimmed = home;
        while (!homeTrimmed.empty() && homeTrimmed.back() == '/') homeTrimmed.pop_back();
        if (!dir.empty() && dir[0] == '/' && dir != homeTrimmed) return dir;
    }
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && xdg[0] == '/') return xdg;
    if (!home.empty()) return home + "/Pictures";
    return "";
}

// Sharing here means saving the picture under a time-stamped name; title, text and link are only
// logged. Success is reported with the platform number the game passed in, and a failed save shows
// a toast without calling back.
void DesktopHost::share(int platform, const std::string& imagePath, const std::string& title,
                        const std::string& text, const std::string& link) {
    pf::log("host: share to %d: %s | %s | %s | %s", platform, imagePath.c_str(), title.c_str(), text.c_str(),
            link.c_str());
    pf::FileUtils* files = pf::FileUtils::getInstance();
    const std::string folder = picturesFolder();
    std::string target;
    if (!folder.empty() && files->createDirectory(folder)) {
        const std::time_t seconds = static_cast<std::time_t>(pf::now());
        std::tm local{};
        localtime_r(&seconds, &local);
        // The stamp takes 17 characters and a terminator, well within the buffer.
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
        const std::string base = folder + "/lumo-" + stamp;
        // Two shares in the same second would get the same name, so the second one gets "-2"
        // before the extension, the next "-3", and so on. If all 1000 names are taken, target
        // stays empty and the share fails below.
        for (int n = 1; n <= 1000 && target.empty(); ++n) {
            const std::string name = n == 1 ? base + ".jpg" : base + "-" + std::to_string(n) + ".jpg";
            if (!files->isFileExist(name)) target = name;
        }
    }
    if (target.empty() || !files->copyFile(imagePath, target)) {
        pf::log("host: the picture %s could not be saved in %s; not shared", imagePath.c_str(),
                folder.empty() ? "(no pictures folder)" : folder.c_str());
        Toast::show(STR(kStrPictureNotSaved));
        return;
    }
    // Set only after the copy has succeeded, so it names a picture that was really written.
    lastShared_ = target;
    pf::log("host: picture saved as %s", target.c_str());
    Toast::show(STR(kStrPictureSaved) + target);
    later([this, platform] {
        if (callbacks_.onShareSuccess) callbacks_.onShareSuccess(platform);
    });
}

// The reminder is only written to the log, with its delay rounded to whole seconds.
void DesktopHost::scheduleNotification(const std::string& text, float delaySeconds) {
    pf::log("host: reminder in %.0f s: %s", static_cast<double>(delaySeconds), text.c_str());
}

// This and the methods below turn the game's statistics into log lines under one "stats:" prefix
// and keep no totals.
void DesktopHost::onEvent(const std::string& name) {
    pf::log("stats: event %s", name.c_str());
}

// The %g format keeps six significant digits, so an amount of 1234567 is logged as 1.23457e+06.
void DesktopHost::use(const std::string& item, int count, double amount) {
    pf::log("stats: use %s x%d for %g", item.c_str(), count, amount);
}

void DesktopHost::buy(const std::string& item, int count, double amount) {
    pf::log("stats: buy %s x%d for %g", item.c_str(), count, amount);
}

void DesktopHost::bonus(double coins, int source) {
    pf::log("stats: bonus %g from %d", coins, source);
}

void DesktopHost::setUserLevel(int level) {
    pf::log("stats: level %d", level);
}
