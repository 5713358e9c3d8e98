#pragma once
// The protected settings store: one JSON object kept in memory and saved, XXTEA-encrypted
// and as indented JSON text, to the file "settings" of the writable directory. It holds the
// level progress counters, the selected skin and fish, the trial counters, account data, the
// session token, the share counters, the legacy hint counter and the rating flag.
//
// A static interface: the object is process-wide and loaded on the first call of any
// operation. Every set rewrites the whole file (the platform writes files atomically, so an
// interrupted save leaves the previous file). A missing, truncated, wrong-key or unparsable
// file starts the store empty and is replaced by the next set; a member of an unexpected
// type reads as the default. Game thread only; not locked.

#include <string>

class SecureSettings {
public:
    // The member as an integer when present and convertible, else def.
    static int getInt(const char* key, int def);
    // The member as a boolean when present and convertible, else def.
    static bool getBool(const char* key, bool def);
    // The member as a string when present and a string or number, else "".
    static std::string getString(const char* key);

    // Set the member and save the whole store at once.
    static void setInt(const char* key, int value);
    static void setBool(const char* key, bool value);
    static void setString(const char* key, const std::string& value);

    // "rated": the player went to rate the game.
    static bool isRated();
    static void setRated(bool value);

    // Forgets the in-memory object; the next call loads the file again. For tests and for
    // code that replaces the file underneath the store.
    static void unload();

    // The file name inside the writable directory.
    static const char* const kFileName;
};
