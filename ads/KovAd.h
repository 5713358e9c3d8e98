#pragma once
// KovAd: one house ad of the maker's own ad server — usually a full-screen picture of another
// of the maker's games — and the module that asks for it once per run.
//
// The device registers with the house-ad server once and keeps the device token it receives
// in the file "token" of the writable directory; on later starts it logs in with the token
// and the server may answer with an ad. Its picture is downloaded (UrlImageLoader) and shown
// in a KovAdDialog; the showing and every tap are reported back ("stats"). These requests go
// straight to the platform's HttpClient with their own headers, none of NetworkUtils'.
//
// showIfReady runs each time the title screen is built and does its work only the first
// time in a run. Every failure is silent: no dialog, nothing retried in the same run. A 401
// answer to the login deletes the token file (the next run registers again). The token file
// follows the stores' rule: one that exists but cannot be read is left alone and the module
// stays quiet for the run; one that holds no usable token is copied aside and replaced by
// the next registration. Only http(s) pictures and links are taken from the server.
//
// A KovAd is reference counted; the module's state is process-wide. Game thread only.

#include <functional>
#include <string>

#include <json/value.h>

#include "platform/base/Ref.h"

class KovAd : public pf::Ref {
public:
    enum AdEvent {
        kAdEventShow = 0,
        kAdEventClick = 1,
    };
    static const char* const kTokenFile;  // "token"

    int id = 0;
    std::string img;        // the picture's URL
    std::string url;        // the link a tap opens
    std::string imagePath;  // the downloaded picture

    // An ad from the server's JSON ("id", "img", "url"); null (autoreleased otherwise) when it
    // is not an object or its picture or link is not an http(s) address.
    static KovAd* create(const Json::Value& json);

    // Registers or logs in, the first time in a run only.
    static void showIfReady();
    // Downloads the picture and opens the dialog when it has arrived.
    void show();

    // "show", "click".
    static const char* eventName(AdEvent event);
    static void sendFeedback(int id, AdEvent event);

    // Forgets the run's state (started flag, token in memory): a new run, for tests.
    static void resetForTesting();
    static bool isStarted();
    static std::string getTokenForTesting();

private:
    KovAd() = default;

    static void registerDevice();
    static void login(const std::function<void(KovAd* ad)>& callback);
    static const std::string& loadToken();
    static void saveToken(const std::string& text);
    // Saves the "token" member of a server answer when it holds a usable token.
    static void keepToken(const Json::Value& answer);
};
