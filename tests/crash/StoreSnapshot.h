#pragma once
// StoreSnapshot: every store the game saves in one writable folder, decoded from the files
// as they lie on disk, without the game's own loaders (which read a damaged file as empty).
//
// The stores: "settings" and "sp" (XXTEA-enciphered JSON objects), "states" and "steps"
// (JSON objects) and "UserDefault.json" (a JSON object). Each member is named
// "<store>.<member>" ("sp.c", "settings.unlock", "states.12", "UserDefault.sound"). A file
// that exists but cannot be read, deciphered or parsed as an object is listed in damaged();
// a missing file is a store not written yet. The folder's other files are sorted into the
// temporary files of interrupted writes ("<file>.tmp<pid>-<n>"), the ".bad" copies a store
// keeps of a file it could not decode, and the rest. Plain value; any thread.

#include <map>
#include <string>
#include <vector>

#include <json/value.h>

class StoreSnapshot {
public:
    // Reads every store of folder (ending with '/' or not).
    static StoreSnapshot read(const std::string& folder);

    // The member's value; null when the store or the member is missing.
    Json::Value get(const std::string& name) const;
    // "<file>: <why>" for each store file that exists but does not decode.
    const std::vector<std::string>& damaged() const { return damaged_; }
    // File names of the temporary files of interrupted writes.
    const std::vector<std::string>& temporaryFiles() const { return temporary_; }
    // File names of the copies kept of undecodable files ("*.bad*").
    const std::vector<std::string>& badCopies() const { return badCopies_; }
    // The process id a temporary file's name carries (0 when it carries none).
    static long temporaryFileOwner(const std::string& name);

    // The store file names.
    static const std::vector<std::string>& storeFiles();

private:
    std::map<std::string, Json::Value> members_;
    std::vector<std::string> damaged_;
    std::vector<std::string> temporary_;
    std::vector<std::string> badCopies_;
};
