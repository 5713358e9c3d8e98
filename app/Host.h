#pragma once
// The Java host as the game sees it: ads, sharing, QQ login, analytics, notifications and
// device facts. One implementation per host (the JNI bridge of the Android build, the
// desktop program's stand-in, the tests' recording host) is installed at start-up with
// Rovav::setHost; the game reaches it only through the static interfaces Rovav and Stats.
//
// Every call comes from the game thread. Queries of a host that cannot answer give false,
// "" or an empty list.

#include <string>
#include <vector>

class Host {
public:
    virtual ~Host() = default;

    // Ads; unit 0 launch ad, 1 interstitial, 2 reward video.
    virtual bool isAdEnabled(int unit) = 0;
    virtual bool isAdReady(int unit) = 0;
    virtual void showAd(int unit) = 0;

    virtual void rateApp() = 0;
    virtual void exit() = 0;
    virtual void loginQQ() = 0;
    virtual bool supportLogin() = 0;
    virtual bool isTraditionalChinese() = 0;
    // The device has a keyboard the player plays with (a desktop): the play scene takes the
    // arrow keys and its shortcuts, and menus and dialogs a keyboard focus. A phone's host
    // leaves it off; its back key works either way.
    virtual bool hasKeyboard() { return false; }

    virtual void sendMail(const std::string& address, const std::string& subject) = 0;
    virtual void openLink(const std::string& url) = 0;
    virtual void setWallpaper(const std::string& name, const std::string& imagePath) = 0;

    // kSocialPlatform numbers in the host's order.
    virtual std::vector<int> getSharePlatforms() = 0;
    virtual void share(int platform, const std::string& imagePath, const std::string& title,
                       const std::string& text, const std::string& link) = 0;

    virtual void scheduleNotification(const std::string& text, float delaySeconds) = 0;

    virtual std::string getModel() = 0;
    virtual std::string getOsVersion() = 0;
    virtual std::string getPackage() = 0;
    virtual std::string getVersion() = 0;
    virtual std::string getBuild() = 0;
    virtual std::string getChannel() = 0;
    virtual std::string getIdfa() = 0;

    // Analytics.
    virtual void onEvent(const std::string& name) = 0;
    virtual void use(const std::string& item, int count, double amount) = 0;
    virtual void buy(const std::string& item, int count, double amount) = 0;
    virtual void bonus(double coins, int source) = 0;
    virtual void setUserLevel(int level) = 0;
};
