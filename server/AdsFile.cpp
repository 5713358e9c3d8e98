/*
 * Loads the whole file into memory, parses it as strict JSON and turns each array element into an
 * AdRecord, stopping at the first element that does not fit.
 */
#include "server/AdsFile.h"

#include <json/json.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace lumo::server {

bool AdsFile::read(const std::string& path, std::vector<AdRecord>& ads, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + " cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // Set after strictMode, which writes its own stackLimit and would overwrite this one. Nesting
    // deeper than the limit makes the parser throw, hence the try block around the parse.
    builder["stackLimit"] = 16;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    std::string s = text.str();
    bool parsed = false;
    try {
        parsed = reader->parse(s.data(), s.data() + s.size(), &root, &errors);
    } catch (const std::exception&) {
        parsed = false;
    }
    if (!parsed || !root.isArray()) {
        error = path + " is not a JSON array of ads";
        return false;
    }
    // ads is untouched up to here, but a bad element later leaves the records before it in place:
    // if the third is malformed, two remain. The content counts only when the result is true.
    ads.clear();
    for (const Json::Value& a : root) {
        // isObject comes first because a lookup by name needs an object. A missing member reads as
        // null, which fails the type tests, so absent and wrongly typed fields share one error.
        if (!a.isObject() || !a["id"].isIntegral() || !a["img"].isString() || !a["url"].isString() ||
            (a.isMember("weight") && !a["weight"].isIntegral()) ||
            (a.isMember("active") && !a["active"].isBool())) {
            error = path + ": each ad needs an integer \"id\", strings \"img\" and \"url\"";
            return false;
        }
        AdRecord ad;
        ad.id = a["id"].asInt64();
        ad.img = a["img"].asString();
        ad.url = a["url"].asString();
        ad.weight = a.isMember("weight") ? a["weight"].asInt() : 1;
        ad.active = a.isMember("active") ? a["active"].asBool() : true;
        // Zero is allowed: HouseAds::login never picks an ad of weight 0.
        if (ad.weight < 0 || ad.weight > 1000000) {
            error = path + ": \"weight\" must lie in 0 .. 1000000";
            return false;
        }
        ads.push_back(ad);
    }
    return true;
}

}  // namespace lumo::server
