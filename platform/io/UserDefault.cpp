/*
 * Keeps preferences as one JSON object in memory and mirrors it to disk. Getters go through find()
 * and setters through set(), and both first call ensureLoaded(), which reads the file when nothing
 * is loaded yet or the path has changed. A change is made in memory and then flush() writes the
 * whole object, unless file_ forbids it. values_ has to stay a JSON object, because the lookups by
 * key depend on that.
 */
#include "platform/io/UserDefault.h"

#include <json/json.h>

#include <memory>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"

namespace pf {

UserDefault::UserDefault() : values_(new Json::Value(Json::objectValue)) {}
UserDefault::~UserDefault() {
    delete values_;
}

UserDefault* UserDefault::getInstance() {
    // Allocated once and not deleted, so the pointer stays usable while other static objects are
    // destroyed at exit.
    static UserDefault* instance = new UserDefault();
    return instance;
}

std::string UserDefault::getFilePath() const {
    return FileUtils::getInstance()->getWritablePath() + FILE_NAME;
}

void UserDefault::reload() {
    loaded_ = false;
    *values_ = Json::Value(Json::objectValue);
    file_.reset();
}

void UserDefault::ensureLoaded() {
    std::string path = getFilePath();
    if (loaded_ && path == loadedFrom_) return;
    // Set before the read, so a missing or damaged file is not read again on each access; only
    // reload() or a new path leads to another attempt.
    loaded_ = true;
    loadedFrom_ = path;
    *values_ = Json::Value(Json::objectValue);
    file_.reset();
    // Values set in this state are dropped once the path becomes absolute, since it then differs
    // from loadedFrom_ and the store loads again.
    if (!FileUtils::isAbsolutePath(path)) return;  // no writable directory yet: memory only
    if (file_.load("UserDefault", path) != StoreFile::State::kLoaded) return;
    // Refers to the buffer inside file_, which markDamaged() clears, so text is not to be used
    // after that call.
    const std::string& text = file_.data();
    if (text.empty()) {
        file_.markDamaged("empty");
        return;
    }
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // Parsed apart from values_, so a parse that fails halfway leaves the store an empty object.
    Json::Value parsed;
    std::string errors;
    bool parsedOk = false;
    try {
        parsedOk = reader->parse(text.data(), text.data() + text.size(), &parsed, &errors);
    } catch (const Json::Exception& e) {
        // The reader throws instead of failing on nesting deeper than its stack limit.
        errors = e.what();
    }
    // Valid JSON such as [1, 2] is turned away too, since a lookup by key needs an object.
    if (!parsedOk || !parsed.isObject()) {
        file_.markDamaged(parsedOk ? "not a JSON object" : "not JSON");
        return;
    }
    *values_ = parsed;
}

const Json::Value* UserDefault::find(const char* key) {
    ensureLoaded();
    if (!key) return nullptr;
    // The pointer leads into values_ and holds only until the store is next changed or reloaded.
    return values_->find(key, key + std::char_traits<char>::length(key));
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const Json::Value* v = find(key);
    return v && v->isBool() ? v->asBool() : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const Json::Value* v = find(key);
    if (!v || !v->isNumeric() || v->isBool()) return defaultValue;
    if (v->isInt()) return v->asInt();
    // A real is cut toward zero: 3.7 reads as 3 and -3.7 as -3. The range is tested first because
    // converting an out-of-range double to int is undefined; 3000000000 gives the default.
    if (v->isDouble() && v->asDouble() >= -2147483648.0 && v->asDouble() <= 2147483647.0)
        return static_cast<int>(v->asDouble());
    return defaultValue;
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    const Json::Value* v = find(key);
    return v && v->isNumeric() && !v->isBool() ? v->asDouble() : defaultValue;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const Json::Value* v = find(key);
    return v && v->isString() ? v->asString() : defaultValue;
}

void UserDefault::set(const char* key, const Json::Value& value) {
    if (!key) return;
    ensureLoaded();
    (*values_)[key] = value;
    // The result is ignored: when the write fails or is forbidden, the new value still holds in
    // memory.
    flush();
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    set(key, Json::Value(value));
}
void UserDefault::setIntegerForKey(const char* key, int value) {
    set(key, Json::Value(value));
}
// Widening to double is exact, so narrowing it again in getFloatForKey() gives back the same
// float.
void UserDefault::setFloatForKey(const char* key, float value) {
    set(key, Json::Value(static_cast<double>(value)));
}
void UserDefault::setDoubleForKey(const char* key, double value) {
    set(key, Json::Value(value));
}
void UserDefault::setStringForKey(const char* key, const std::string& value) {
    set(key, Json::Value(value));
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    ensureLoaded();
    // An absent key returns here without rewriting the file.
    if (!values_->isMember(key)) return;
    values_->removeMember(key);
    flush();
}

bool UserDefault::hasKey(const char* key) {
    return find(key) != nullptr;
}

bool UserDefault::flush() {
    ensureLoaded();
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "  ";
    builder["emitUTF8"] = true;
    if (!FileUtils::isAbsolutePath(getFilePath())) {
        log("UserDefault: no writable directory set; values kept in memory only");
        return false;
    }
    // ensureLoaded() ran above, so this answer belongs to the current path.
    if (!file_.canWrite()) return false;  // logged when loaded
    std::string text = Json::writeString(builder, *values_);
    text += '\n';
    if (!FileUtils::getInstance()->writeStringToFile(text, getFilePath())) {
        log("UserDefault: could not save %s", getFilePath().c_str());
        return false;
    }
    return true;
}

}  // namespace pf
