#pragma once
// The Java host of the Android build, reached by JNI: every Host call becomes a call of a
// static method of the host's classes com/zuvozad/rovav/Rovav and com/zuvozad/rovav/Stats
// with the method's fixed signature. Strings cross as UTF-8 on this side (converted through
// UTF-16, so text outside the Basic Multilingual Plane survives). A class or method the host
// lacks, or a Java exception, is cleared and the call skipped: queries then answer false,
// "" or an empty list, and one log line names the missing method.
//
// The host is made with the JavaVM (at JNI_OnLoad) and must outlive its installation in
// Rovav. Calls come from the game thread; a thread not yet attached is attached to the VM.
// The class names can be chosen (tests play the host with their own classes).

#include <jni.h>

#include <map>
#include <string>
#include <vector>

#include "app/Host.h"

class JniHost : public Host {
public:
    explicit JniHost(JavaVM* vm, std::string rovavClass = "com/zuvozad/rovav/Rovav",
                     std::string statsClass = "com/zuvozad/rovav/Stats");
    ~JniHost() override;

    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    bool isAdEnabled(int unit) override;
    bool isAdReady(int unit) override;
    void showAd(int unit) override;

    void rateApp() override;
    void exit() override;
    void loginQQ() override;
    bool supportLogin() override;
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

    // UTF-8 <-> Java strings (invalid UTF-8 bytes become U+FFFD). Local references.
    static jstring newString(JNIEnv* env, const std::string& utf8);
    static std::string toUtf8(JNIEnv* env, jstring s);

private:
    struct Call;  // one resolved static method, with the env and a local frame

    JNIEnv* env();
    jclass findClass(JNIEnv* env, const std::string& name);
    std::string stringQuery(const char* name);
    void voidStringCall(const char* cls, const char* name, const char* sig,
                        const std::vector<std::string>& args);

    JavaVM* vm_;
    std::string rovavClass_;
    std::string statsClass_;
    std::map<std::string, jclass> classes_;  // global references
    std::map<std::string, bool> reported_;   // missing methods already logged

    friend struct Call;
};
