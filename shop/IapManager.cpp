/*
 * Keeps the player's coins and unlocks in one JSON document, stored encrypted on disk and partly
 * mirrored on a server. Each operation takes the document from loadValues, changes a copy and
 * hands it to saveValues, which replaces the cache and writes the file; balance changes are then
 * announced to the listeners. values_ is the current document, and memoryOnly_ tells whether it
 * may be written at all. Spending and buying put the old document back when the write fails, while
 * adding coins does not. Syncing merges the server's copy in first and only then sends up what the
 * server lacks.
 */
#include "shop/IapManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <json/json.h>

#include "app/SecureSettings.h"
#include "app/Stats.h"
#include "app/Utils.h"
#include "app/Xxtea.h"
#include "net/AccountManager.h"
#include "net/NetworkUtils.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/io/FileUtils.h"
#include "shop/CoinAnimation.h"
#include "shop/CoinsListener.h"

const char* const IapManager::kFileName = "sp";
const char* const IapManager::kServerPath = "user/states/2";

namespace {

std::string filePath() {
    return pf::FileUtils::getInstance()->getWritablePath() + IapManager::kFileName;
}

// A missing key, or a document that is not an object, reads as false, so anything without an entry
// counts as locked.
bool truthOf(const Json::Value& doc, const std::string& key) {
    if (!doc.isObject()) return false;
    const Json::Value* v = doc.find(key.data(), key.data() + key.size());
    return v && jsonToBool(*v, false);
}

int balanceOf(const Json::Value& doc) {
    if (!doc.isObject()) return 0;
    const Json::Value* v = doc.find("c", "c" + 1);
    return v ? jsonToInt(*v, 0) : 0;
}

// Callers do their sums in long long and narrow them here, so a balance of 2147483647 plus 8 stays
// at 2147483647 instead of wrapping round.
int clampToInt(long long v) {
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
}

// A copy that can take members: an object, whatever was stored.
Json::Value editable(const Json::Value& doc) {
    return doc.isObject() ? doc : Json::Value(Json::objectValue);
}

std::string skinKey(int i) {
    return "s_" + std::to_string(i);
}
std::string fishKey(int i) {
    return "f_" + std::to_string(i);
}

}  // namespace

IapManager* IapManager::getInstance() {
    // The object is never deleted, so a listener destroyed late can still call removeListener, and
    // the callback in syncStates can hold a plain this.
    static IapManager* instance = new IapManager();
    return instance;
}

void IapManager::addListener(CoinsListener* listener) {
    listeners_.push_back(listener);
}

void IapManager::removeListener(CoinsListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end()) listeners_.erase(it);
}

void IapManager::notifyListeners() {
    // Read once before the loop, so every listener in this round is told the same number.
    const int coins = getCoins();
    // Over a copy, so that a listener leaving or joining during a call changes neither who
    // else is told nor their order; one that has left before its turn is skipped.
    const std::vector<CoinsListener*> listeners = listeners_;
    for (CoinsListener* listener : listeners)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->onCoinsChanged(coins);
}

// Returns the cache or reads the file again. A good file is returned from inside the switch; the
// other outcomes fall through to the code below it, which tells apart a first start, a file that
// must not be overwritten and a damaged one.
Json::Value IapManager::loadValues() {
    const std::time_t now = static_cast<std::time_t>(pf::now());
    // A time of 0 means nothing has been loaded yet, which is also how invalidateCache forces a
    // read. After a read at 1000, a call at 1059 gets the cache and one at 1060 goes to the file.
    if (static_cast<double>(now - lastLoadTime_) < 60.0 && lastLoadTime_ != 0) return values_;
    // Stamped before the attempt, so a failed read also counts and is tried again after a minute,
    // not on every call.
    lastLoadTime_ = now;
    bool firstStart = false;
    switch (file_.load(kFileName, filePath())) {
        case pf::StoreFile::State::kAbsent:
            firstStart = true;
            break;
        case pf::StoreFile::State::kLoaded: {
            if (file_.data().empty()) {
                pf::log("sp: '%s' is empty, taken as a first start", filePath().c_str());
                firstStart = true;
                break;
            }
            std::string text;
            Json::Value parsed;
            // Decrypting comes before parsing, and either failure marks the file damaged. canWrite
            // below then decides whether an empty document may take its place.
            if (!Xxtea::decrypt(file_.data(), Xxtea::storeKey(), text)) {
                file_.markDamaged("cannot decrypt");
            } else if (!parseJson(text, parsed) || !parsed.isObject()) {
                file_.markDamaged("not a JSON object");
            } else {
                values_ = std::move(parsed);
                // The file is readable again, so saves may write once more. Whatever was held only
                // in memory has just been replaced.
                memoryOnly_ = false;
                return values_;
            }
            break;
        }
        case pf::StoreFile::State::kUnreadable:
        case pf::StoreFile::State::kDamaged:
            break;
    }
    // The settings must be writable too, because startFirstTime turns the old hints into coins and
    // then has to zero them.
    if (firstStart && SecureSettings::canSave()) {
        startFirstTime();
        return values_;
    }
    if (firstStart || !file_.canWrite()) {
        // Memory only: the document of this session is kept across re-reads until the file
        // (or the settings, for a first start) can be read.
        if (!memoryOnly_) {
            values_ = Json::Value();
            if (firstStart) {
                pf::log("sp: first start while the settings cannot be read; coins kept in memory");
                values_ = Json::Value(Json::objectValue);
                values_["c"] = 20;
            }
        }
        memoryOnly_ = true;
        return values_;
    }
    values_ = Json::Value();  // damaged and copied aside: an empty document
    memoryOnly_ = false;
    return values_;
}

void IapManager::startFirstTime() {
    // Cleared first, because saveValues refuses to write while it is set.
    memoryOnly_ = false;
    const long long hints = SecureSettings::getInt("hints", 0);
    // 2 hints give the plain 20 coins, 3 give 24 and 10 give 80.
    const int balance = hints < 3 ? 20 : clampToInt(hints * 8);
    Json::Value doc(Json::objectValue);
    doc["c"] = balance;
    // The coins are on disk before the hints go: a crash in between keeps both, and the file
    // then exists, so the hints are not counted twice.
    if (saveValues(doc)) SecureSettings::setInt("hints", 0);
}

bool IapManager::saveValues(const Json::Value& values) {
    // The cache takes the new document even when the write fails. Callers that must not keep an
    // unsaved change restore values_ themselves.
    values_ = values;
    // The false makes spends and purchases fail while the document is in memory only, since both
    // are undone when unsaved. Added coins still count for the session.
    if (memoryOnly_) return false;  // logged when loaded
    Json::FastWriter writer;
    const std::string data = Xxtea::encrypt(writer.write(values), Xxtea::storeKey());
    if (!pf::FileUtils::getInstance()->writeStringToFile(data, filePath())) {
        pf::log("sp: cannot write %s", filePath().c_str());
        return false;
    }
    return true;
}

bool IapManager::savePurchase(const Json::Value& values) {
    // Copied before the call, because saveValues overwrites values_ before it knows whether the
    // write works.
    const Json::Value before = values_;
    if (saveValues(values)) return true;
    // Unsaved, the purchase would last only until the next read of the file: it is undone
    // at once, and the caller tells the player.
    values_ = before;
    pf::log("sp: the purchase was not saved; the coins are kept");
    return false;
}

int IapManager::getCoins() {
    return balanceOf(loadValues());
}

IapManager::Spend IapManager::spendCoins(int n) {
    const Json::Value before = loadValues();
    Json::Value doc = editable(before);
    const int balance = balanceOf(doc);
    // A balance equal to the price is enough: 8 coins pay for 8 and leave 0.
    if (balance < n) return Spend::kTooFew;
    doc["c"] = clampToInt(static_cast<long long>(balance) - n);
    if (!saveValues(doc)) {
        values_ = before;
        pf::log("sp: %d coins not spent, the balance could not be saved", n);
        return Spend::kNotSaved;
    }
    // Announced only after the save, so listeners never hear of a spend that was undone.
    notifyListeners();
    return Spend::kSpent;
}

bool IapManager::useCoins(int n) {
    return spendCoins(n) == Spend::kSpent;
}

void IapManager::addCoins(int n, bool animate) {
    Json::Value doc = editable(loadValues());
    doc["c"] = clampToInt(static_cast<long long>(balanceOf(doc)) + n);
    // The result is not checked: when the write fails, the added coins stay in the cache until the
    // file is next read.
    saveValues(doc);
    if (animate) CoinAnimation::show(n);
    notifyListeners();
}

bool IapManager::isSkinLocked(int index) {
    return index != 0 && !truthOf(loadValues(), skinKey(index));
}

bool IapManager::isFishLocked(int index) {
    return index != 0 && !truthOf(loadValues(), fishKey(index));
}

bool IapManager::buySkin(int index) {
    Json::Value doc = editable(loadValues());
    const std::string key = skinKey(index);
    // Ownership is checked before the balance, so an owned skin answers true even with no coins.
    if (truthOf(doc, key)) return true;
    const int balance = balanceOf(doc);
    if (balance < kSkinPrice) return false;
    doc["c"] = balance - kSkinPrice;
    doc[key] = true;
    // Everything after this line, the upload, the statistics and the announcement, happens only
    // for a purchase that is on disk.
    if (!savePurchase(doc)) return false;
    uploadValueToServer(key, 1);
    Stats::buy("skin", kSkinPrice);
    notifyListeners();
    return true;
}

bool IapManager::buyFish(int index) {
    Json::Value doc = editable(loadValues());
    const int balance = balanceOf(doc);
    if (balance < kFishPrice) return false;
    const std::string key = fishKey(index);
    // The charge sits inside this branch, so an owned fish answers true and costs nothing once the
    // balance check has passed.
    if (!truthOf(doc, key)) {
        doc["c"] = balance - kFishPrice;
        doc[key] = true;
        if (!savePurchase(doc)) return false;
        Stats::buy("fish", kFishPrice);
        uploadValueToServer(key, 1);
        notifyListeners();
    }
    return true;
}

int IapManager::getRandomLockedFish() {
    std::vector<int> locked;
    for (int i = 1; i <= 9; ++i)
        if (isFishLocked(i)) locked.push_back(i);
    if (locked.empty()) return 0;
    if (locked.size() == 1) return locked[0];
    // The upper bound is the last index: with four fish locked the draw is from 0 to 3.
    return locked[static_cast<size_t>(pf::randomInt(0, static_cast<int>(locked.size()) - 1))];
}

void IapManager::uploadValueToServer(const std::string& key, const Json::Value& value) {
    Json::Value values(Json::objectValue);
    values[key] = value;
    uploadValuesToServer(values);
}

void IapManager::uploadValuesToServer(const Json::Value& values) {
    if (!AccountManager::getInstance()->isLoggedIn()) {
        pf::log("Not logged in, ignore");
        return;
    }
    NetworkUtils::postJson(kServerPath, values);
}

void IapManager::syncStates() {
    if (!AccountManager::getInstance()->isLoggedIn()) {
        pf::log("Not logged in, ignore");
        return;
    }
    // Remembered at the time of the request, so the answer can be matched against the session that
    // asked for it.
    const std::string session = NetworkUtils::getSessionToken();
    NetworkUtils::get(kServerPath, [this, session](bool ok, const std::string& body) {
        // After a logout the copy belongs to an account no longer here: merging it would hand
        // the unlocks just forgotten back.
        if (!AccountManager::getInstance()->isSessionCurrent(session)) {
            pf::log("coins sync: the session ended meanwhile, answer dropped");
            return;
        }
        onSyncStatesResponse(ok, body);
    });
}

void IapManager::onSyncStatesResponse(bool ok, const std::string& body) {
    if (!ok) return;
    Json::Value server;
    if (!parseJson(body, server) || !server.isObject()) {
        pf::log("coins sync: unreadable answer");
        return;
    }
    Json::Value local = editable(loadValues());
    // For a server copy {"c": 50, "s_1": 1} and a local {"c": 20, "f_2": true}, the document
    // becomes {"c": 50, "f_2": true, "s_1": 1} and only f_2 is sent up. When nothing differs,
    // nothing is written or announced.
    if (mergeValues(server, local)) {
        saveValues(local);
        notifyListeners();
    }
    const Json::Value up = valuesToUpload(server, local);
    if (!up.empty()) uploadValuesToServer(up);
}

void IapManager::clearStates() {
    const int balance = balanceOf(loadValues());
    // Starts from a fresh object and copies only the balance, so no unlock can be left behind. The
    // balance does not change, so no listener is told.
    Json::Value doc(Json::objectValue);
    doc["c"] = balance;
    saveValues(doc);
}

void IapManager::invalidateCache() {
    lastLoadTime_ = 0;
    values_ = Json::Value();
    // Reset with the rest, or the next load could take the emptied document for one worth keeping
    // from this session.
    memoryOnly_ = false;
    file_.reset();
}

Json::Value IapManager::convertServerValue(const Json::Value& value) {
    // By type, not by value: isInt() also holds for a whole-number decimal such as 35.0 or 1e3,
    // which the server did not send as an integer and which would be stored back as a decimal.
    if (value.type() == Json::booleanValue || value.type() == Json::intValue ||
        value.type() == Json::uintValue)
        return value;
    if (value.isString()) {
        // Leading decimal digits as atoi reads them, clamped instead of overflowing.
        const long long n = std::strtoll(value.asCString(), nullptr, 10);
        // "35abc" gives 35, "abc" gives 0 and "99999999999" gives 2147483647.
        return Json::Value(clampToInt(n));
    }
    return Json::Value();
}

bool IapManager::mergeValues(const Json::Value& server, Json::Value& local) {
    if (!server.isObject()) return false;
    if (!local.isObject()) local = Json::Value(Json::objectValue);
    bool changed = false;
    for (auto it = server.begin(); it != server.end(); ++it) {
        const std::string key = it.name();
        const Json::Value converted = convertServerValue(*it);
        const Json::Value* mine = local.find(key.data(), key.data() + key.size());
        // Compares the converted value, not the raw one: a server string "1" matches a stored 1,
        // so the same answer does not count as a change at every sync.
        if (!mine || *mine != converted) {
            local[key] = converted;
            changed = true;
        }
    }
    return changed;
}

Json::Value IapManager::valuesToUpload(const Json::Value& server, const Json::Value& local) {
    Json::Value up(Json::objectValue);
    if (!local.isObject()) return up;
    const bool serverIsObject = server.isObject();
    for (auto it = local.begin(); it != local.end(); ++it) {
        const std::string key = it.name();
        if (key == "c") continue;
        // Only the presence of the key matters here; differing values were already settled in the
        // server's favour by mergeValues. Without a server object, everything but the balance is
        // returned.
        if (serverIsObject && server.isMember(key)) continue;
        up[key] = *it;
    }
    return up;
}
