#pragma once
// The desktop program's stand-in for the Java host: device facts (channel, version,
// language, script, share platforms), whether ads are enabled and ready and whether login is
// supported, from command-line flags or a JSON settings file. Ads, reward videos, QQ logins
// and shares are simulated so that the game's flows can be played on the desktop: their
// results are handed to the callbacks the program installs (the ones the Java host would
// call). A share delivers the picture where a desktop user looks for it: a copy in the
// pictures folder (picturesFolder()) named by the date and time, told in a toast, and then
// the share's success is reported as the Java host reports it; a picture that cannot be
// copied is logged and reports nothing. Ads are shown as full-window overlays above the running scene
// (DesktopAdOverlay): the reward video calls back when it is watched to the end and when it closes. Without a
// running scene, or with the overlays off, a reward video reports at once, on the game thread
// after the current frame (finish unless configured to close early, then close); logins and
// shares always report that way. A wallpaper is copied into the pictures folder.
//
// Links: rating the app, the maker's other games, About's web page and the contact mail are
// handed to the link launcher the program installs (in a window, the desktop's browser or mail
// program); without one (headless runs, tests) nothing is launched. Only http, https and
// mailto addresses are handed on. Either way a toast on the running scene says what happened
// ("Opened in your browser", "No browser could open it", …) with the address, so a player
// sees that something left the game window. These lines and the share's are in the player's
// language (ui/Strings).
//
// Owned by the desktop program; installed with Rovav::setHost. Game thread only.

#include <functional>
#include <string>
#include <vector>

#include "app/Host.h"

class DesktopHost : public Host {
public:
    struct Config {
        std::string channel = "desktop";
        std::string version = "1.0.0";
        std::string build = "1";
        std::string packageName = "com.zuvozad.lumo";
        std::string model = "Desktop";
        std::string osVersion = "Linux";
        std::string idfa = "00000000-0000-0000-0000-000000000000";
        std::string language = "en";  // device language code for the platform ("en", "zh-Hans", …)
        bool traditionalChinese = false;
        std::vector<int> sharePlatforms{1, 2, 5, 6};
        // Ads as a whole, then each unit (0 launch ad, 1 interstitial, 2 reward video): a unit is
        // enabled when both say so, and ready when it is enabled and both say ready.
        bool adsEnabled = true;
        bool adsReady = true;
        bool unitEnabled[3] = {true, true, true};
        bool unitReady[3] = {true, true, true};
        // Overlays: how long the launch ad and the interstitial stay, how long a reward video
        // runs; off, nothing is drawn (the QA autoplay).
        bool adOverlays = true;
        float adSeconds = 3;
        float rewardSeconds = 5;
        bool supportLogin = true;
        // A simulated reward video is watched to the end (else it is closed early).
        bool rewardCompletes = true;
        // A keyboard to play with: the arrow keys and shortcuts in play, focus in menus.
        bool keyboard = true;
        // Where shared pictures go; empty: the user's pictures folder (picturesFolder()).
        std::string picturesDir;
        // The store page that rating the app opens.
        std::string rateUrl = "https://play.google.com/store/apps/details?id=com.zuvozad.lumo";
        // A QQ sign-in signs in as this name at once (scripts); "" opens the sign-in overlay.
        std::string qqUser;
        // The key the simulated QQ tokens are signed with (the server's --qq-key).
        std::string qqKey = "lumo-qq-sign-01";
        // The avatars the sign-in overlay offers ("" = the server's default).
        std::vector<std::string> avatars{""};
    };

    // Opens an address in the desktop's browser or mail program; false when it could not.
    using LinkLauncher = std::function<bool(const std::string& url)>;

    // What the Java host would call back into the game.
    struct Callbacks {
        std::function<void()> onRewardAdFinish;
        std::function<void()> onRewardAdClose;
        std::function<void(int platform, const std::string& openId, const std::string& token,
                           const std::string& name, const std::string& avatar)>
            onLoggedIn;
        std::function<void()> onLoginFailed;
        std::function<void(int platform)> onShareSuccess;
        std::function<void()> onExit;
    };

    // Reads the flags it knows (--channel=, --version=, --build=, --language=, --traditional,
    // --share=1,2,5, --ads=on|off, --ads-ready=on|off, --launch-ad=, --interstitial=,
    // --reward-video= (each ready|unready|off), --ad-overlays=on|off, --ad-seconds=S,
    // --reward-seconds=S, --login=on|off, --reward=finish|close, --pictures=DIR, --keys=on|off,
    // --qq-user=NAME,
    // --host-config=FILE) into
    // config; the other arguments are returned in order. False with a message in error for a
    // malformed value or an unreadable settings file.
    static bool parseArgs(const std::vector<std::string>& args, Config& config,
                          std::vector<std::string>& rest, std::string& error);
    // Reads a JSON object with the keys channel, version, build, package, model, osVersion,
    // idfa, language (strings), traditionalChinese, adsEnabled, adsReady, supportLogin,
    // rewardCompletes, adOverlays, keyboard (booleans), picturesDir (string), launchAd, interstitial,
    // rewardVideo
    // ("ready", "unready" or "off"), adSeconds, rewardSeconds (non-negative numbers) and sharePlatforms
    // (array of integers). Unknown keys are ignored; false when the text is not such an object
    // or a known key has a bad value.
    static bool parseConfigText(const std::string& text, Config& config, std::string& error);

    DesktopHost();
    explicit DesktopHost(Config config);

    const Config& config() const { return config_; }
    // Reports the configured device language to the platform (the program calls it at start).
    void applyLanguage() const;
    void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Who opens links; none (the default) opens nothing and says so.
    void setLinkLauncher(LinkLauncher launcher) { launcher_ = std::move(launcher); }
    // The addresses handed to the launcher (or that would have been), oldest first.
    const std::vector<std::string>& linksOpened() const { return links_; }

    // "mailto:" address with the subject percent-encoded; "" when the address is not a
    // plain mail address (no spaces, controls, '?', '&' or '#', one '@').
    static std::string mailtoUrl(const std::string& address, const std::string& subject);
    // True for an http, https or mailto address without spaces or control characters.
    static bool isOpenableUrl(const std::string& url);
    // Last unit shown and how many ads were shown (what a tester sees of the ad flow).
    int lastAdShown() const { return lastAd_; }
    int adsShown() const { return adsShown_; }

    bool isAdEnabled(int unit) override;
    bool isAdReady(int unit) override;
    // Logs the ad and shows its overlay; a reward video reports finish (when watched to the
    // end) and close.
    void showAd(int unit) override;

    void rateApp() override;
    void exit() override;
    // A simulated QQ sign-in: fails when login is not supported; signs in as the configured
    // qqUser at once; otherwise opens the sign-in overlay (DesktopLoginOverlay), whose Cancel
    // reports a failure. Without a running scene it fails. A success reports platform 5, the
    // name's open id, a QQ token the server accepts, the name and the avatar.
    void loginQQ() override;
    // The open id of a desktop QQ name: "desktop-" and 24 hex digits of the name's SHA-256,
    // so that the same name is the same player on every installation.
    static std::string openIdFor(const std::string& name);
    // The QQ access token of openId: "v1.EXPIRES.NONCE.MAC", MAC = HMAC-SHA256 under key of
    // "v1." + openId + "." + EXPIRES + "." + NONCE, lowercase hex.
    static std::string makeQQToken(const std::string& key, const std::string& openId, long long expiresAt,
                                   const std::string& nonce);
    bool supportLogin() override { return config_.supportLogin; }
    bool hasKeyboard() override { return config_.keyboard; }
    bool isTraditionalChinese() override { return config_.traditionalChinese; }

    void sendMail(const std::string& address, const std::string& subject) override;
    void openLink(const std::string& url) override;
    // Copies the picture to the pictures folder as "lumo-<name>" and logs where.
    void setWallpaper(const std::string& name, const std::string& imagePath) override;
    std::vector<int> getSharePlatforms() override { return config_.sharePlatforms; }
    // Logs the share and copies the picture into the pictures folder as
    // lumo-YYYY-MM-DD-HHMMSS.jpg (local time; "-2", "-3", ... when that name is taken), shows
    // the path in a toast, then reports success after the frame. Nothing is reported when the
    // picture cannot be copied (logged, and a toast says so).
    void share(int platform, const std::string& imagePath, const std::string& title, const std::string& text,
               const std::string& link) override;
    // The folder shared pictures go to: the configured one; else what `xdg-user-dir PICTURES`
    // answers (unless it answers the home folder itself, its answer when no pictures folder
    // is set); else $XDG_PICTURES_DIR; else ~/Pictures. "" without any of them.
    std::string picturesFolder() const;
    // The path the last share's picture was copied to ("" before one).
    const std::string& lastSharedPicture() const { return lastShared_; }

    void scheduleNotification(const std::string& text, float delaySeconds) override;

    std::string getModel() override { return config_.model; }
    std::string getOsVersion() override { return config_.osVersion; }
    std::string getPackage() override { return config_.packageName; }
    std::string getVersion() override { return config_.version; }
    std::string getBuild() override { return config_.build; }
    std::string getChannel() override { return config_.channel; }
    std::string getIdfa() override { return config_.idfa; }

    void onEvent(const std::string& name) override;
    void use(const std::string& item, int count, double amount) override;
    void buy(const std::string& item, int count, double amount) override;
    void bonus(double coins, int source) override;
    void setUserLevel(int level) override;

private:
    void later(std::function<void()> fn);
    // Hands url to the launcher and shows the line of the outcome; mail tells the texts apart.
    void launch(const std::string& url, const std::string& shown, bool mail);
    void reportLogin(const std::string& name, const std::string& avatar);
    static bool parseUnitState(const std::string& value, Config& config, int unit);

    Config config_;
    Callbacks callbacks_;
    LinkLauncher launcher_;
    std::vector<std::string> links_;
    int lastAd_ = -1;
    int adsShown_ = 0;
    std::string lastShared_;
};
