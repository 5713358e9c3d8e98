#pragma once
// A Host for tests: answers from public fields and a record of every call, one line per call
// in the form name(arg, ...), strings as they are, numbers as %g.

#include <string>
#include <vector>

#include "app/Host.h"

class RecordingHost : public Host {
public:
    // Scripted answers.
    bool adEnabled = true;
    bool adReady = true;
    bool login = true;
    bool traditional = false;
    // Keyboard play (not recorded as a call: the game asks it at every key).
    bool keyboard = false;
    std::vector<int> platforms{1, 2, 5, 6};
    std::string model = "TestPhone", osVersion = "14", package = "com.zuvozad.lumo", version = "2.1.0",
                build = "42", channel = "Test", idfa = "idfa-0";

    std::vector<std::string> calls;
    // The calls whose line starts with prefix.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

    bool isAdEnabled(int unit) override;
    bool isAdReady(int unit) override;
    void showAd(int unit) override;
    void rateApp() override;
    void exit() override;
    void loginQQ() override;
    bool supportLogin() override;
    bool hasKeyboard() override { return keyboard; }
    bool isTraditionalChinese() override;
    void sendMail(const std::string& address, const std::string& subject) override;
    void openLink(const std::string& url) override;
    void setWallpaper(const std::string& name, const std::string& imagePath) override;
    std::vector<int> getSharePlatforms() override;
    void share(int platform, const std::string& imagePath, const std::string& title, const std::string& text,
               const std::string& link) override;
    void scheduleNotification(const std::string& text, float delaySeconds) override;
    std::string getModel() override;
    std::string getOsVersion() override;
    std::string getPackage() override;
    std::string getVersion() override;
    std::string getBuild() override;
    std::string getChannel() override;
    std::string getIdfa() override;
    void onEvent(const std::string& name) override;
    void use(const std::string& item, int count, double amount) override;
    void buy(const std::string& item, int count, double amount) override;
    void bonus(double coins, int source) override;
    void setUserLevel(int level) override;

private:
    void rec(const std::string& line) { calls.push_back(line); }
};
