#pragma once
// AdsFile: the house ads the maker offers, kept in a JSON file that the server reads at start
// and writes into the store (an ad of the same id is replaced):
//
//   [ {"id": 1, "img": "ads/kov_ad.png", "url": "https://...", "weight": 1, "active": true} ]
//
// "img" is an absolute URL or a path under the server's public URL; "weight" (default 1) and
// "active" (default true) are optional.

#include <string>
#include <vector>

#include "server/Store.h"

namespace lumo::server {

class AdsFile {
public:
    // Reads path into ads; false with a reason when it is missing or malformed.
    static bool read(const std::string& path, std::vector<AdRecord>& ads, std::string& error);
};

}  // namespace lumo::server
