#include "ads/ConfigManager.h"

#include "app/Rovav.h"
#include "app/Utils.h"
#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"

const char* const ConfigManager::kFileName = "configs";
const char* const ConfigManager::kKeyLaunchAd = "launchAD";
const char* const ConfigManager::kKeyInterstitialInterval = "adi";

ConfigManager* ConfigManager::getInstance() {
    static ConfigManager* instance = new ConfigManager();
    return instance;
}

ConfigManager::ConfigManager() {
    loadCache();
}

void ConfigManager::loadCache() {
    Json::Value value;
    if (loadJsonFromFile(kFileName, value) && value.isObject())
        values_ = value;
    else
        values_ = Json::Value();
}

bool ConfigManager::saveValue(const std::string& text) {
    Json::Value value;
    if (!parseJson(text, value) || !value.isObject()) {
        pf::log("ConfigManager: the configuration is not a JSON object; the cache stays");
        return false;
    }
    values_ = value;
    pf::FileUtils* files = pf::FileUtils::getInstance();
    if (!files->writeStringToFile(text, files->getWritablePath() + kFileName))
        pf::log("ConfigManager: cannot write %s", kFileName);
    return true;
}

int ConfigManager::getInt(const std::string& key, int def) const {
    if (!values_.isObject() || !values_.isMember(key)) return def;
    return jsonToInt(values_[key], def);
}

std::string ConfigManager::getString(const std::string& key, const std::string& def) const {
    if (!values_.isObject() || !values_.isMember(key)) return def;
    const Json::Value& v = values_[key];
    if (!v.isString() || v.asString().empty()) return def;
    return v.asString();
}

bool shouldShowKovButtons() {
    const std::string channel = Rovav::getChannel();
    return channel != "OPPO" && channel != "VIVO" && channel != "MEIZU" && channel != "Google";
}

bool isShareRewardEnabled() {
    return false;
}
