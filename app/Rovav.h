#pragma once
// The game's static interface to its Java host (ads, sharing, login, notifications, device
// facts). It forwards to the Host installed at start-up; with no host installed every call
// does nothing and every query answers false, "" or an empty list, as a host that lacks the
// method would.
//
// Game thread only. The host object is owned by whoever installs it and must outlive its use.

#include <string>
#include <vector>

class Host;

// Share targets, numbered as the host numbers them.
enum kSocialPlatform {
    kSocialMoments = 1,  // WeChat Moments
    kSocialQZone = 2,
    kSocialFacebook = 3,
    kSocialTwitter = 4,
    kSocialQQ = 5,
    kSocialWeChat = 6,
};

class Rovav {
public:
    // Installs the host (null removes it). Not owned.
    static void setHost(Host* host);
    static Host* getHost();

    static bool isAdEnabled(int unit);
    static bool isAdReady(int unit);
    static void showAd(int unit);

    static void rateApp();
    static void exit();
    static void loginQQ();
    static bool supportLogin();
    static bool isTraditionalChinese();
    // Keyboard play and keyboard focus are on (the host says the device has a keyboard).
    static bool hasKeyboard();
    // Logging out needs nothing of the host.
    static void logOut();

    static void sendMail(const std::string& address, const std::string& subject);
    static void openLink(const std::string& url);
    static void setWallpaper(const std::string& name, const std::string& imagePath);

    static std::vector<int> getSharePlatforms();
    static void share(int platform, const std::string& imagePath, const std::string& title,
                      const std::string& text, const std::string& link);

    static void scheduleNotification(const std::string& text, float delaySeconds);

    // The host reports a finished share (every host calls this, as the Java host's share
    // callback does): the share reward of the ad policy, when shares are rewarded.
    static void onShareSuccess(int platform);
    // The host reports a finished sign-in (the Java host's SnsAdapter callbacks, the desktop
    // host's sign-in): a QQ login (platform 5; others are ignored) goes to the account
    // manager with the open id, the QQ access token, the name and the avatar URL.
    static void onLoggedIn(int platform, const std::string& openId, const std::string& token,
                           const std::string& name, const std::string& avatar);
    static void onLoginFailed();

    static std::string getModel();
    static std::string getOsVersion();
    static std::string getPackage();
    static std::string getVersion();
    static std::string getBuild();
    static std::string getChannel();
    static std::string getIdfa();
};
