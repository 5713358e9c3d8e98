// A body from the maker's servers, as the game meets it: the remote configuration takes it
// (it is in force and cached byte for byte exactly when it is a JSON object, otherwise the
// old cache stays), the house-ad module reads an ad from it (an ad it keeps has http(s)
// picture and link addresses), and the default network callback logs it (short, with every
// token hidden).
#include <string>

#include <json/json.h>

#include "ads/ConfigManager.h"
#include "ads/KovAd.h"
#include "app/Utils.h"
#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "net/NetworkUtils.h"

namespace {

bool isWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

namespace lumofuzz {

int serverAnswers(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzEnv::get();
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::string cache = env.writable() + ConfigManager::kFileName;
    const std::string old = R"({"adi": 4})";
    FuzzEnv::writeFile(cache, old);
    ConfigManager* config = ConfigManager::getInstance();
    config->loadCache();

    Json::Value value;
    const bool object = parseJson(body, value) && value.isObject();
    fuzzCheck(config->saveValue(body) == object, "a body is taken exactly when it is a JSON object");
    fuzzCheck(FuzzEnv::readFile(cache) == (object ? body : old), "the cache holds the last object taken");
    for (const std::string& key : FuzzEnv::quotedWords(body, 8)) {
        config->getInt(key, 3);
        config->getString(key, "");
    }
    if (!object) fuzzCheck(config->getInt("adi", 3) == 4, "a refused body leaves the values in force");

    if (object) {
        for (const Json::Value* ad : {&value, &value["ad"]}) {
            KovAd* kept = KovAd::create(*ad);
            if (kept)
                fuzzCheck(isWebAddress(kept->img) && isWebAddress(kept->url),
                          "an ad's addresses are http(s)");
        }
    }

    const std::string logged = NetworkUtils::redactForLog(body);
    fuzzCheck(logged.size() <= 403, "a logged body is short");
    if (object && value.isMember("token")) {
        const bool cut = logged.size() > 3 && logged.compare(logged.size() - 3, 3, "...") == 0;
        fuzzCheck(cut || logged.find("\"token\":\"***\"") != std::string::npos, "a token member is hidden");
    }
    return 0;
}

}  // namespace lumofuzz
