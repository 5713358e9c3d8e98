#pragma once
// ConfigFile: the tuning values the game reads (the answer of "v2/configs"), kept by the
// maker in a JSON file that may be edited while the server runs:
//
//   { "configs":  { "adi": 2, "launchAD": 0 },
//     "channels": { "Google": { "adi": 4 } } }
//
// The answer is "configs" with the members of the request channel's entry laid over it. The
// file is looked at (size and modification time) on every request and read again when it has
// changed; a file that does not parse, or is not of this shape, is logged once and the last
// good copy stays in force (an empty object when there never was one). Thread-safe.

#include <json/json.h>
#include <sys/types.h>

#include <mutex>
#include <string>

namespace lumo::server {

class ConfigFile {
public:
    explicit ConfigFile(std::string path);

    // The configuration object for a channel ("" for none).
    Json::Value forChannel(const std::string& channel);
    // Whether the last look found a usable file.
    bool usable();

private:
    void refresh();

    std::string path_;
    std::mutex mutex_;
    Json::Value base_{Json::objectValue};
    Json::Value channels_{Json::objectValue};
    bool usable_ = false;
    bool seen_ = false;
    off_t size_ = -1;
    long long mtimeNs_ = -1;
};

}  // namespace lumo::server
