/*
 * Typed access to the platform's UserDefault store, with no cache in between: each get asks the
 * store and each set goes straight to it.
 */
#include "app/Settings.h"

#include "platform/io/UserDefault.h"

// These strings are the names under which values are saved; changing one makes players' stored
// choices read as the default.
const char* const Settings::kSoundOn = "sound";
const char* const Settings::kMusicOn = "music";
const char* const Settings::kDidShowSkinHintSplash = "sskin";
const char* const Settings::kDidShowSkinHintGameOver = "gvskin";
const char* const Settings::kDidDismissKeyLegend = "keylegend";

namespace {
pf::UserDefault* store() {
    return pf::UserDefault::getInstance();
}
}  // namespace

bool Settings::getBool(const char* key, bool def) {
    return store()->getBoolForKey(key, def);
}
int Settings::getInt(const char* key, int def) {
    return store()->getIntegerForKey(key, def);
}
std::string Settings::getString(const char* key) {
    return store()->getStringForKey(key, "");
}

// The store writes its file at every set: no flush of its own here.
void Settings::set(const char* key, bool value) {
    store()->setBoolForKey(key, value);
}
void Settings::set(const char* key, int value) {
    store()->setIntegerForKey(key, value);
}
// Pass a std::string object: a bare string literal would pick the bool overload, since pointer to
// bool is a built-in conversion.
void Settings::set(const char* key, const std::string& value) {
    store()->setStringForKey(key, value);
}

bool Settings::isSoundOn() {
    return getBool(kSoundOn, true);
}
bool Settings::isMusicOn() {
    return getBool(kMusicOn, true);
}
void Settings::setSoundOn(bool on) {
    set(kSoundOn, on);
}
void Settings::setMusicOn(bool on) {
    set(kMusicOn, on);
}
