/*
 * Reads and writes share one lazily loaded JSON object: getters look a member up and convert it,
 * setters change it and rewrite the file. Loading runs file bytes through decryption and parsing,
 * and saving runs the same steps backwards. The StoreFile object remembers how the load went, and
 * save asks it before touching the disk.
 */
#include "app/SecureSettings.h"

#include <json/json.h>

#include "app/Utils.h"
#include "app/Xxtea.h"
#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"
#include "platform/io/StoreFile.h"

const char* const SecureSettings::kFileName = "settings";

namespace {

Json::Value gValues;
bool gLoaded = false;
pf::StoreFile gFile;

std::string filePath() {
    return pf::FileUtils::getInstance()->getWritablePath() + SecureSettings::kFileName;
}

Json::Value& values() {
    if (gLoaded) return gValues;
    // Set before the load is tried, so a failed load is not repeated on each access and the store
    // stays empty until unload.
    gLoaded = true;
    gValues = Json::Value();
    if (gFile.load(SecureSettings::kFileName, filePath()) != pf::StoreFile::State::kLoaded) return gValues;
    std::string text;
    // Empty data gets its own test so that the recorded reason differs from a failed decryption.
    if (gFile.data().empty() || !Xxtea::decrypt(gFile.data(), Xxtea::storeKey(), text)) {
        gFile.markDamaged(gFile.data().empty() ? "empty" : "cannot decrypt");
        return gValues;
    }
    Json::Value parsed;
    // Valid JSON of another shape, such as an array or a bare number, is refused too, because
    // members are looked up by name.
    if (!parseJson(text, parsed) || !parsed.isObject()) {
        gFile.markDamaged("not a JSON object");
        return gValues;
    }
    gValues = std::move(parsed);
    return gValues;
}

const Json::Value* member(const char* key) {
    const Json::Value& v = values();
    if (!v.isObject() || !key) return nullptr;
    // find does not insert a missing key, unlike operator[]. The pointer leads into gValues, so
    // use it before the next set or unload.
    return v.find(key, key + std::char_traits<char>::length(key));
}

void save() {
    if (!gFile.canWrite()) return;  // logged when loaded
    // The text ends with a newline even for an empty object, so encrypt never gets the empty input
    // it answers with "".
    const std::string text = toStyledJson(gValues);
    const std::string data = Xxtea::encrypt(text, Xxtea::storeKey());
    if (!pf::FileUtils::getInstance()->writeStringToFile(data, filePath()))
        pf::log("settings: cannot write %s", filePath().c_str());
}

void setMember(const char* key, Json::Value value) {
    if (!key) return;
    Json::Value& v = values();
    // After a failed or missing load the value is JSON null; the first set turns it into an
    // object.
    if (!v.isObject()) v = Json::Value(Json::objectValue);
    v[key] = std::move(value);
    save();
}

}  // namespace

int SecureSettings::getInt(const char* key, int def) {
    const Json::Value* m = member(key);
    return m ? jsonToInt(*m, def) : def;
}

bool SecureSettings::getBool(const char* key, bool def) {
    const Json::Value* m = member(key);
    return m ? jsonToBool(*m, def) : def;
}

std::string SecureSettings::getString(const char* key) {
    const Json::Value* m = member(key);
    // Arrays and objects are screened out because asString throws on them. A boolean passes and
    // reads as "true" or "false".
    if (!m || !(m->isString() || m->isNumeric() || m->isBool())) return std::string();
    return m->asString();
}

void SecureSettings::setInt(const char* key, int value) {
    setMember(key, Json::Value(value));
}
void SecureSettings::setBool(const char* key, bool value) {
    setMember(key, Json::Value(value));
}
void SecureSettings::setString(const char* key, const std::string& value) {
    setMember(key, Json::Value(value));
}

bool SecureSettings::isRated() {
    return getBool("rated", false);
}
void SecureSettings::setRated(bool value) {
    setBool("rated", value);
}

bool SecureSettings::canSave() {
    // Called for its side effect: canWrite reflects the file only after the load has been tried.
    values();
    return gFile.canWrite();
}

void SecureSettings::unload() {
    // Values that were set while saving was not possible are lost here, as they exist only in
    // gValues.
    gLoaded = false;
    gValues = Json::Value();
    gFile.reset();
}
