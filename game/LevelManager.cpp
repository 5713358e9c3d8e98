/*
 * Loads both level packs into memory, decodes solutions on request and keeps the player's
 * progress. Progress has two sides: counters in the secure settings, and two JSON objects mirrored
 * in memory, each paired with a StoreFile that decides whether its file may be written. After a
 * solve the record is updated first, then the unlock counter, then the current level. A sync sends
 * the unlock counters, and its answer can only raise them. The packs must be loaded before a
 * current level is set, because the pack size bounds it; the constructor sees to that.
 */
#include "game/LevelManager.h"

#include <cmath>
#include <string>

#include "app/SecureSettings.h"
#include "app/Stats.h"
#include "app/Utils.h"
#include "net/AccountManager.h"
#include "net/NetworkUtils.h"
#include "net/ServerUrls.h"
#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"

const char* const LevelManager::kClassicLevels = "levels.dat";
const char* const LevelManager::kSeniorLevels = "senior.dat";
const char* const LevelManager::kClassicHints = "hints.dat";
const char* const LevelManager::kSeniorHints = "shints.dat";
const char* const LevelManager::kUnlock = "unlock";
const char* const LevelManager::kSeniorUnlock = "sensiorUnlock";
const char* const LevelManager::kCurLevel = "curLvl";
const char* const LevelManager::kSeniorCurLevel = "sensiorLvl";
const char* const LevelManager::kStatesFile = "states";
const char* const LevelManager::kStepsFile = "steps";

namespace {

// The packs are a few kilobytes; a file far larger than that is not one.
constexpr size_t kMaxPackBytes = 1 << 20;

// The bytes of a packaged level or hint file; "" with one log line naming the file when it
// is missing, cannot be read, is too large to be a pack, or is empty.
std::string readAsset(const char* file) {
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(file);
    if (path.empty()) {
        pf::log("level data not found: %s", file);
        return std::string();
    }
    pf::FileRead r = fu->readFile(path, kMaxPackBytes);
    if (r.status == pf::ReadStatus::kTooLarge) {
        pf::log("level data %s is larger than %zu bytes; not read", file, kMaxPackBytes);
    } else if (r.status != pf::ReadStatus::kOk) {
        pf::log("level data %s cannot be read: %s", file, r.reason.c_str());
    } else if (r.data.empty()) {
        pf::log("level data %s is empty", file);
    }
    // A failed read and an empty file both end as an empty string, so callers need only one test.
    return r.status == pf::ReadStatus::kOk ? std::move(r.data) : std::string();
}

// True when the hint records of the header fill the file exactly; a damaged or cut file
// does not, even where the record asked for still reads.
bool isWholeHintFile(const std::string& bytes) {
    const std::vector<std::vector<HintAction>> hints = decodeHintFile(bytes);
    // A record takes one byte per move plus one more: solutions of 3 and 5 moves need 4 + 4 + 6 =
    // 14 bytes. Comparing the record count as well catches a decode that stopped early.
    size_t end = 4;  // the header
    for (const std::vector<HintAction>& h : hints) end += h.size() + 1;
    return static_cast<int>(hints.size()) == recordCount(bytes) && end == bytes.size();
}

bool readSmallInt(const Json::Value& v, int lo, int hi, int& out) {
    // isNumeric rules out null, which jsoncpp would convert to 0, and isConvertibleTo rules out
    // numbers beyond int, for which asInt raises an error. out is written only on success.
    if (!v.isNumeric() || !v.isConvertibleTo(Json::intValue)) return false;
    const int n = v.asInt();
    if (n < lo || n > hi) return false;
    out = n;
    return true;
}

// The member key of an object, or null (also when the value is not an object).
const Json::Value* member(const Json::Value& object, const std::string& key) {
    if (!object.isObject()) return nullptr;
    return object.find(key.data(), key.data() + key.size());
}

bool isIntRecord(const Json::Value* v) {
    return v && v->isNumeric() && v->isConvertibleTo(Json::intValue);
}

std::string perfectKey(int level) {
    // The letter keeps the mark apart from the move count in the same object: level 7 has "7" and
    // "p7".
    return to_string("p%d", level);
}

// A record file into value: null unless the file exists, parses and holds an object.
void loadRecords(const char* name, Json::Value& value, pf::StoreFile& file) {
    value = Json::Value();
    file.reset();
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    const std::string path = fu->getWritablePath() + name;
    switch (file.load(name, path)) {
        case pf::StoreFile::State::kAbsent: {
            // A packaged default, when there is one.
            Json::Value parsed;
            if (loadJsonFromFile(name, parsed) && parsed.isObject()) value = std::move(parsed);
            return;
        }
        case pf::StoreFile::State::kLoaded:
            break;
        case pf::StoreFile::State::kUnreadable:
        case pf::StoreFile::State::kDamaged:
            // value stays null here, and the state kept in file is what saveRecords and
            // clearStates consult before they touch the disk.
            return;
    }
    // Parsed into a local first, so value never receives a partial or non-object result; the
    // mirrors must be null or an object.
    Json::Value parsed;
    if (file.data().empty())
        file.markDamaged("empty");
    else if (!parseJson(file.data(), parsed))
        file.markDamaged("not JSON");
    else if (!parsed.isObject())
        file.markDamaged("not an object");
    else
        value = std::move(parsed);
}

void saveRecords(const char* name, const Json::Value& value, const pf::StoreFile& file) {
    if (!file.canWrite()) return;  // logged when loaded
    // A mirror that is still null is written as an empty object, the shape loadRecords expects.
    saveJsonToFile(name, value.isObject() ? value : Json::Value(Json::objectValue));
}

}  // namespace

LevelManager* LevelManager::getInstance() {
    // Initialised once, as the language guarantees for local statics, and not deleted, so the this
    // pointer captured by a network callback stays valid.
    static LevelManager* instance = new LevelManager();
    return instance;
}

LevelManager::LevelManager() {
    loadLevels();
    loadFinishStates();
    loadUsedSteps();
}

void LevelManager::loadLevels() {
    classic_.clear();
    senior_.clear();
    loadLevels(kClassicLevels, classic_);
    loadLevels(kSeniorLevels, senior_);
}

void LevelManager::loadLevels(const char* file, std::vector<GameState>& out) {
    if (!file) return;
    const std::string bytes = readAsset(file);
    const int count = recordCount(bytes);
    std::vector<GameState> levels = decodeLevelFile(bytes);
    // Fewer decoded levels than recordCount reports means damage: the readable ones are kept and
    // the shortfall is logged.
    if (static_cast<int>(levels.size()) < count)
        pf::log("%s: %d of %d levels readable", file, static_cast<int>(levels.size()), count);
    for (GameState& s : levels) out.push_back(std::move(s));
}

bool LevelManager::readLevel(const LevelData* data, GameState& out) {
    // The leading :: picks the free function; without it the call would find this member and
    // recurse.
    return ::readLevel(data, out);
}

bool LevelManager::readLevel(const Json::Value& value, GameState& out) {
    if (!value.isObject()) return false;
    const Json::Value& g = value["g"];
    int gx = 0, gy = 0;
    if (!g.isArray() || g.size() < 2 || !readSmallInt(g[0], 0, 15, gx) || !readSmallInt(g[1], 0, 15, gy))
        return false;
    out.goalX = static_cast<uint8_t>(gx);
    out.goalY = static_cast<uint8_t>(gy);
    const Json::Value& b = value["b"];
    // A missing "b" is a level without blocks: the const operator[] gives null for an absent
    // member.
    if (b.isNull()) return true;
    if (!b.isArray()) return false;
    for (Json::ArrayIndex i = 0; i < b.size(); ++i) {
        const Json::Value& e = b[i];
        int x = 0, y = 0, type = 0;
        if (!e.isArray() || e.size() < 3 || !readSmallInt(e[0], -128, 127, x) ||
            !readSmallInt(e[1], -128, 127, y) || !readSmallInt(e[2], 0, kBlockGoal, type))
            return false;
        out.blocks.push_back(Block(static_cast<kBlockType>(type), x, y));
    }
    return true;
}

int LevelManager::getNumOfLevels(bool senior) const {
    return static_cast<int>((senior ? senior_ : classic_).size());
}

const GameState& LevelManager::getLevel(bool senior, int index) const {
    // Shared by all bad indexes, so the returned reference stays valid. A reference into a pack
    // lasts only until loadLevels refills it.
    static const GameState empty;
    const std::vector<GameState>& pack = senior ? senior_ : classic_;
    if (index < 0 || index >= static_cast<int>(pack.size())) return empty;
    return pack[static_cast<size_t>(index)];
}

void LevelManager::loadHint(bool senior, int index, std::vector<HintAction>& out) const {
    const char* file = senior ? kSeniorHints : kClassicHints;
    const std::string bytes = readAsset(file);
    // Damage is only logged: the record asked for may still decode, so decodeHint is tried in any
    // case.
    if (!bytes.empty() && !isWholeHintFile(bytes)) pf::log("%s: damaged, its records do not fill it", file);
    decodeHint(bytes, index, out);
}

// --- progress ---------------------------------------------------------------------------

int LevelManager::getCurrentLevel(bool senior) const {
    const int level = SecureSettings::getInt(senior ? kSeniorCurLevel : kCurLevel, 0);
    return level < 0 ? 0 : level;
}

void LevelManager::setCurrentLevel(bool senior, int level) {
    // This bound absorbs the level + 1 that follows the last level: in a pack of 100, finishing
    // index 99 asks for 100 and the stored value stays as it was.
    if (level < 0 || level >= getNumOfLevels(senior)) return;
    SecureSettings::setInt(senior ? kSeniorCurLevel : kCurLevel, level);
}

int LevelManager::getNumOfFinishedLevels(bool senior) const {
    return SecureSettings::getInt(senior ? kSeniorUnlock : kUnlock, 0);
}

int LevelManager::getTotalFinished() const {
    return getNumOfFinishedLevels(false) + getNumOfFinishedLevels(true);
}

bool LevelManager::isLocked(bool senior, int level) const {
    // With a counter of 3, levels 0 to 2 are finished, 3 is open but unfinished, and 4 onwards are
    // locked.
    return getNumOfFinishedLevels(senior) < level;
}

bool LevelManager::isFinished(bool senior, int level) const {
    return level < getNumOfFinishedLevels(senior);
}

float LevelManager::getBestTime(int level) const {
    const Json::Value* v = member(finishStates_, std::to_string(level));
    return v && v->isNumeric() ? static_cast<float>(v->asDouble()) : 0.0f;
}

bool LevelManager::isPerfect(int level) const {
    const Json::Value* v = member(usedSteps_, perfectKey(level));
    return v ? jsonToBool(*v, false) : false;
}

void LevelManager::saveFinishTime(bool /*senior*/, int level, float seconds) {
    if (level < 0) {
        pf::log("saveFinishTime: no level %d", level);
        return;
    }
    const std::string key = std::to_string(level);
    const double time = seconds;
    if (std::isfinite(time) && time >= 0) {
        const Json::Value* old = member(finishStates_, key);
        // A record of 41.5 s gives way to 39 s but stands against 41.5 or 50; a member that is not
        // a number is replaced too.
        if (!old || !old->isNumeric() || old->asDouble() > time) {
            if (!finishStates_.isObject()) finishStates_ = Json::Value(Json::objectValue);
            finishStates_[key] = time;
            saveFinishStates();
        }
    } else {
        pf::log("saveFinishTime: level %d, time %f not recorded", level, time);
    }

    const int unlocked = getNumOfFinishedLevels(false);
    // The counter rises by one, and only for a level not yet finished: at 5, solving level 5 gives
    // 6, while replaying level 3 changes nothing. It is stored before syncState, whose body reads
    // it back.
    if (level >= unlocked) {
        SecureSettings::setInt(kUnlock, unlocked + 1);
        if (level >= 1) {
            Stats::setUserLevel(level);
            syncState(false);
        }
    }
    setCurrentLevel(false, level + 1);
    // Sent for slower repeats too, not only for records.
    if (std::isfinite(time) && time >= 0) uploadFinishTime(level, seconds);
}

void LevelManager::saveUsedSteps(bool /*senior*/, int level, int steps, bool perfect) {
    if (level < 0) {
        pf::log("saveUsedSteps: no level %d", level);
        return;
    }
    const std::string key = std::to_string(level);
    if (steps >= 0) {
        const Json::Value* old = member(usedSteps_, key);
        // The type test must come first, since asInt raises an error on text, for example. A count
        // of 30 replaces 34; an equal count writes nothing and so adds no mark.
        if (!isIntRecord(old) || old->asInt() > steps) {
            if (!usedSteps_.isObject()) usedSteps_ = Json::Value(Json::objectValue);
            usedSteps_[key] = steps;
            // Set before the save, so that count and mark reach the file together. A later record
            // has fewer moves, so the mark can stay.
            if (perfect) usedSteps_[perfectKey(level)] = true;
            saveUsedSteps();
        }
    } else {
        pf::log("saveUsedSteps: level %d, %d moves not recorded", level, steps);
    }

    const int unlocked = getNumOfFinishedLevels(true);
    if (level >= unlocked) {
        SecureSettings::setInt(kSeniorUnlock, unlocked + 1);
        if (level >= 1) syncState(false);
    }
    setCurrentLevel(true, level + 1);
}

void LevelManager::uploadFinishTime(int level, float seconds) {
    NetworkUtils::postJson(ServerUrls::getWebHost() + "api/finishTime", makeFinishTimeBody(level, seconds));
}

void LevelManager::syncState(bool jump) {
    if (!AccountManager::getInstance()->isLoggedIn()) return;
    // The token is remembered with the request: if the player logs out or changes account before
    // the answer comes, one account's counters must not be merged into another's progress.
    const std::string session = NetworkUtils::getSessionToken();
    NetworkUtils::postJson("lumo/states", makeSyncStateBody(),
                           [this, jump, session](bool ok, const std::string& body) {
                               if (!AccountManager::getInstance()->isSessionCurrent(session)) {
                                   pf::log("states sync: the session ended meanwhile, answer dropped");
                                   return;
                               }
                               onSyncStateResponse(jump, ok, body);
                           });
}

void LevelManager::onSyncStateResponse(bool jump, bool ok, const std::string& body) {
    if (!ok) return;
    Json::Value root;
    if (!parseJson(body, root) || !root.isObject()) {
        pf::log("states sync: unreadable answer");
        return;
    }
    const Json::Value* state = member(root, "state");
    if (!state || !state->isObject()) {
        pf::log("states sync: no state in the answer");
        return;
    }
    // A counter missing from the answer is read with 0 as fallback, which raises nothing.
    const int classic = jsonToInt((*state)["last_level"], 0);
    const int senior = jsonToInt((*state)["last_senior"], 0);
    // For example, 7 here and 12 from the server gives 12, and with jump index 12, the first
    // unfinished level, becomes current. When the whole pack is finished, setCurrentLevel ignores
    // the index.
    if (getNumOfFinishedLevels(false) < classic) {
        SecureSettings::setInt(kUnlock, classic);
        if (jump) setCurrentLevel(false, classic);
    }
    if (getNumOfFinishedLevels(true) < senior) {
        SecureSettings::setInt(kSeniorUnlock, senior);
        if (jump) setCurrentLevel(true, senior);
    }
}

Json::Value LevelManager::makeSyncStateBody() const {
    Json::Value body(Json::objectValue);
    body["last_level"] = getNumOfFinishedLevels(false);
    body["last_senior"] = getNumOfFinishedLevels(true);
    return body;
}

Json::Value LevelManager::makeFinishTimeBody(int level, float seconds) {
    Json::Value body(Json::objectValue);
    body["level"] = level;
    body["time"] = static_cast<double>(seconds);
    return body;
}

void LevelManager::clearStates() {
    SecureSettings::setInt(kUnlock, 0);
    SecureSettings::setInt(kSeniorUnlock, 0);
    SecureSettings::setInt(kCurLevel, 0);
    SecureSettings::setInt(kSeniorCurLevel, 0);
    // The records in memory go too: otherwise the next solve would write the forgotten
    // player's best times and marks back to disk.
    finishStates_ = Json::Value(Json::nullValue);
    usedSteps_ = Json::Value(Json::nullValue);
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    for (const pf::StoreFile* file : {&statesFile_, &stepsFile_}) {
        if (!file->canWrite()) continue;  // a file that could not be read is left alone
        const std::string path = fu->getWritablePath() + (file == &statesFile_ ? kStatesFile : kStepsFile);
        // A file that does not exist is no failure; only a delete that fails is logged.
        if (fu->isFileExist(path) && !fu->removeFile(path)) pf::log("cannot delete %s", path.c_str());
    }
}

void LevelManager::loadFinishStates() {
    // Replaces the whole mirror, so records that were held only in memory are lost by a reload.
    loadRecords(kStatesFile, finishStates_, statesFile_);
}
void LevelManager::saveFinishStates() {
    saveRecords(kStatesFile, finishStates_, statesFile_);
}
void LevelManager::loadUsedSteps() {
    loadRecords(kStepsFile, usedSteps_, stepsFile_);
}
void LevelManager::saveUsedSteps() {
    // Writes the whole mirror, move counts and perfect marks alike.
    saveRecords(kStepsFile, usedSteps_, stepsFile_);
}
