#pragma once
// ConfigManager: the flat JSON object of tuning values that the maker's server can change
// without a new build (the ad pacing "adi" and "launchAD", and whatever keys the Java host
// asks for). The object is cached in the file "configs" of the writable directory, so the
// last values received are in force from the first moment of the next start.
//
// The cache is read when the manager is made (the copy in the writable directory, else a
// packaged "configs" when the application ships one). load(), run once at start, asks the API
// server for a fresh copy; when one arrives and parses, saveValue puts it in force and
// replaces the cache. No network, a failed request or a body that is not a JSON object leave
// the cache file and the values in memory as they were.
//
// A missing object, a missing key or a value of the wrong type reads as the caller's default.
// The cache follows the stores' rule (pf::StoreFile): one that is not a JSON object is copied
// aside as "configs.bad" before a download replaces it; one that cannot be read is left alone
// (a download is then used in memory only, for this run).
// A process-wide singleton, created on first use and never destroyed. Game thread only.

#include <string>

#include <json/value.h>

#include "platform/io/StoreFile.h"

class ConfigManager {
public:
    static const char* const kFileName;  // "configs"
    // Keys of the ad policy and their defaults.
    static const char* const kKeyLaunchAd;  // "launchAD": non-zero suppresses the launch ad
    static const int kDefaultLaunchAd = 0;
    static const char* const kKeyInterstitialInterval;  // "adi": levels begun between interstitials
    static const int kDefaultInterstitialInterval = 3;

    static ConfigManager* getInstance();

    // The maker's cross-promotion buttons are shown, except on the stores of the channels
    // "OPPO", "VIVO", "MEIZU" and "Google" (compared exactly: "google" shows them).
    static bool shouldShowKovButtons();
    // Whether a successful share pays coins: switched off (false).
    static bool isShareRewardEnabled();

    // Requests a fresh copy: GET "v2/configs?pkg=com.zuvozad.lumo&ch=<channel>&v=<version>".
    void load();

    // Reads "configs" into the object; with no readable, parseable file the object is empty.
    void loadCache();
    // Takes a downloaded body: when it parses as a JSON object it becomes the object and is
    // written unchanged to "configs"; otherwise nothing changes, in memory or on disk.
    bool saveValue(const std::string& text);

    // The member as an integer (ints, in-range reals, booleans); def when absent or not a number.
    int getInt(const std::string& key, int def) const;
    // The member when it is a non-empty string; def otherwise ("" counts as absent).
    std::string getString(const std::string& key, const std::string& def) const;

    const Json::Value& getValues() const { return values_; }

private:
    ConfigManager();

    Json::Value values_;
    pf::StoreFile file_;  // the cache file, read with the stores' rule
};
