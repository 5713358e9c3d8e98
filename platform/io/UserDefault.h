#pragma once
// UserDefault: the small key-value store of preferences (booleans, integers, reals, strings).
//
// Values live in memory and in the file "UserDefault.json" of the writable directory (a JSON
// object of key → value). Every set writes the whole file at once, atomically. The file is read
// on first use; when the writable directory changes the store reloads from the new place. A
// value stored with another type reads as the default (integers and reals convert). The file
// follows the rule of StoreFile: one that cannot be parsed is kept aside as
// "UserDefault.json.bad" (logged) and the store starts empty; one that cannot be read leaves
// the store on its defaults in memory, and sets are not saved over it until the next load.
// Game thread only.

#include <map>
#include <string>

#include "platform/io/StoreFile.h"

namespace Json {
class Value;
}

namespace pf {

class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0);
    double getDoubleForKey(const char* key, double defaultValue = 0);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);
    bool hasKey(const char* key);

    // Writes the store now (sets already do). False when the file could not be written (or
    // must not be: it could not be read).
    bool flush();
    // Forgets what is in memory; the next call reads the file again (as after a restart).
    void reload();
    std::string getFilePath() const;
    static constexpr const char* FILE_NAME = "UserDefault.json";

private:
    UserDefault();
    ~UserDefault();
    void ensureLoaded();
    void set(const char* key, const Json::Value& value);
    const Json::Value* find(const char* key);

    Json::Value* values_;
    std::string loadedFrom_;
    bool loaded_ = false;
    StoreFile file_;
};

}  // namespace pf
