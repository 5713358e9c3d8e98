/*
 * Keeps remote tuning values in one JSON object that getInt() and getString() read with a
 * fallback. Construction fills it from the cache on disk; load() sends a request whose answer goes
 * through saveValue(), which replaces the object and, where the store file allows it, the cache.
 * Until an answer is accepted, readers get the cached values or their own defaults.
 */
#include "ads/ConfigManager.h"

#include "app/Rovav.h"
#include "app/Utils.h"
#include "net/NetworkUtils.h"
#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"
#include "platform/io/StoreFile.h"

const char* const ConfigManager::kFileName = "configs";
const char* const ConfigManager::kKeyLaunchAd = "launchAD";
const char* const ConfigManager::kKeyInterstitialInterval = "adi";

namespace {

// text as is, except bytes that cannot stand in a URL (controls, spaces, non-ASCII, '#', '%',
// '&'), which are percent-escaped.
std::string queryText(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps bytes from 0x80 up positive, so the range tests and the table index
    // work: a space gives %20 and the byte 0xC3 gives %C3.
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7F || c == '#' || c == '%' || c == '&') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

ConfigManager* ConfigManager::getInstance() {
    static ConfigManager* instance = new ConfigManager();
    return instance;
}

ConfigManager::ConfigManager() {
    loadCache();
}

void ConfigManager::loadCache() {
    // Emptied first, so a file that is unreadable or damaged leaves no old values behind.
    values_ = Json::Value();
    Json::Value value;
    pf::FileUtils* files = pf::FileUtils::getInstance();
    switch (file_.load("configuration", files->getWritablePath() + kFileName)) {
        case pf::StoreFile::State::kLoaded:
            if (parseJson(file_.data(), value) && value.isObject())
                values_ = value;
            else
                file_.markDamaged("not a JSON object");
            break;
        case pf::StoreFile::State::kAbsent:
            // Only the packaged copy can answer now (the writable one is missing).
            if (loadJsonFromFile(kFileName, value) && value.isObject()) values_ = value;
            break;
        case pf::StoreFile::State::kUnreadable:
        case pf::StoreFile::State::kDamaged:
            break;
    }
}

bool ConfigManager::saveValue(const std::string& text) {
    Json::Value value;
    if (!parseJson(text, value) || !value.isObject()) {
        pf::log("ConfigManager: the configuration is not a JSON object; the cache stays");
        return false;
    }
    // Only a fully parsed object gets here. It takes effect before the file is touched, and true
    // means accepted in memory, even if the write is skipped or fails.
    values_ = value;
    if (!file_.canWrite()) return true;  // a cache that could not be read is left as it is
    pf::FileUtils* files = pf::FileUtils::getInstance();
    if (!files->writeStringToFile(text, files->getWritablePath() + kFileName))
        pf::log("ConfigManager: cannot write %s", kFileName);
    return true;
}

void ConfigManager::load() {
    // The channel and version go in as the host gives them; a character that would break
    // the request line is sent escaped.
    const std::string path = "v2/configs?pkg=com.zuvozad.lumo&ch=" + queryText(Rovav::getChannel()) +
                             "&v=" + queryText(Rovav::getVersion());
    // The answer comes back through a callback that goes to the singleton; a failed request is
    // dropped there and leaves the current values in force.
    NetworkUtils::get(path, [](bool ok, const std::string& body) {
        if (ok) ConfigManager::getInstance()->saveValue(body);
    });
}

int ConfigManager::getInt(const std::string& key, int def) const {
    // values_ is null, not an object, until a cache or a download has been accepted, and every key
    // then reads as def.
    if (!values_.isObject() || !values_.isMember(key)) return def;
    return jsonToInt(values_[key], def);
}

std::string ConfigManager::getString(const std::string& key, const std::string& def) const {
    if (!values_.isObject() || !values_.isMember(key)) return def;
    const Json::Value& v = values_[key];
    if (!v.isString() || v.asString().empty()) return def;
    return v.asString();
}

bool ConfigManager::shouldShowKovButtons() {
    const std::string channel = Rovav::getChannel();
    return channel != "OPPO" && channel != "VIVO" && channel != "MEIZU" && channel != "Google";
}

bool ConfigManager::isShareRewardEnabled() {
    return false;
}
