#pragma once
// HouseAds: the house-ad server's three requests.
//
//   register  a device signs its facts with the shared signing key and a time; a good
//             signature within the replay window, not seen before, gets a new device token
//             (256 random bits as hex; only its SHA-256 is stored)
//   login     Bearer device token -> one ad chosen by weight among the active ones, or null
//   stats     Bearer device token, {"id", "evt": "show" | "click"} -> one more of that event
//
// An unknown device token answers 401, a bad or stale signature 403, a malformed body 400, a
// database failure 503. Ad pictures given as relative paths are answered as absolute URLs
// under the server's public URL. Safe on any request thread.

#include <cstdint>
#include <string>

#include "server/Reply.h"
#include "server/Store.h"

namespace lumo::server {

class HouseAds {
public:
    struct Settings {
        std::string signingKey;
        int64_t replayWindow = 600;  // seconds a signed time may lie before or after now
        std::string publicUrl;       // "http://127.0.0.1:PORT/", ends with '/'
    };
    HouseAds(Store& store, Settings settings);

    Reply registerDevice(const std::string& body, int64_t now);
    Reply login(const std::string& authorization);
    Reply stats(const std::string& authorization, const std::string& body);

    // The signature a device sends for these facts and time.
    static std::string sign(const std::string& build, const std::string& ch, const std::string& idfa,
                            const std::string& model, const std::string& os, const std::string& pkg,
                            int64_t t, const std::string& version, const std::string& key);

private:
    // The device of an "Authorization: Bearer TOKEN" header; a reply other than 200 otherwise.
    Reply device(const std::string& authorization, int64_t& deviceId);
    std::string absoluteUrl(const std::string& img) const;

    Store& store_;
    Settings settings_;
};

}  // namespace lumo::server
