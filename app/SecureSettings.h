#pragma once
// The protected settings store: one JSON object kept in memory and saved, XXTEA-encrypted
// and as indented JSON text, to the file "settings" of the writable directory. It holds the
// level progress counters, the selected skin and fish, the trial counters, account data, the
// session token, the share counters, the legacy hint counter and the rating flag.
//
// A static interface: the object is process-wide and loaded on the first call of any
// operation. Every set rewrites the whole file (the platform writes files atomically, so an
// interrupted save leaves the previous file). A missing file starts the store empty. A
// truncated, wrong-key, damaged or unparsable file is copied aside as "settings.bad" first
// (logged), then the store starts empty and the next set replaces it: its data is lost
// already, the copy keeps it for inspection. A file that exists but cannot be read leaves
// the store on its defaults in memory: sets change memory only and never write over the
// file, until the next start reads it again. A member of an unexpected type reads as the
// default. Game thread only; not locked.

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

    // False while sets stay in memory only (the file could not be read, or a damaged file
    // could not be copied aside). Loads the store.
    static bool canSave();

    // Forgets the in-memory object; the next call loads the file again. For tests and for
    // code that replaces the file underneath the store.
    static void unload();

    // The file name inside the writable directory.
    static const char* const kFileName;
};
