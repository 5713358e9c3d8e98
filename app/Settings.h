#pragma once
// The plain settings store: preferences (sound, music, tips already shown) and a few values
// of the ad policy and the accounts, kept in the platform's key-value store. Every set is
// flushed at once. A static interface; game thread only.

#include <string>

class Settings {
public:
    static const char* const kSoundOn;                  // "sound", default true
    static const char* const kMusicOn;                  // "music", default true
    static const char* const kDidShowSkinHintSplash;    // "sskin", default false
    static const char* const kDidShowSkinHintGameOver;  // "gvskin", default false
    static const char* const kDidDismissKeyLegend;      // "keylegend", default false

    static bool getBool(const char* key, bool def);
    static int getInt(const char* key, int def);
    // "" when absent.
    static std::string getString(const char* key);

    static void set(const char* key, bool value);
    static void set(const char* key, int value);
    static void set(const char* key, const std::string& value);

    static bool isSoundOn();
    static bool isMusicOn();
    static void setSoundOn(bool on);
    static void setMusicOn(bool on);
};
