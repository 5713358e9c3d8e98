/*
 * Request bodies are checked field by field, the values go to the Store, and its StoreStatus is
 * turned into a Reply. loginByQQ hands out a session token and session later maps that token back
 * to a user id. The other methods take the id as given and check no session themselves, so session
 * has to succeed before an id is passed to them. The members are not changed after construction;
 * what lasts between calls is kept by the Store.
 */
#include "server/Accounts.h"

#include "server/Crypto.h"
#include "server/JsonBody.h"

namespace lumo::server {

namespace {

constexpr int64_t kMaxLevel = 100000;
constexpr size_t kMaxValues = 256;

// Also answers a failed random token in loginByQQ, so a client sees the same 503 for both.
Reply storeFailure() {
    return Reply::error(503, "storage unavailable");
}

bool isOpenId(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

bool isPictureUrl(const std::string& s) {
    return s.empty() || s.rfind("http://", 0) == 0 || s.rfind("https://", 0) == 0;
}

// "s_N" or "f_N" with N of one to three digits: the unlock keys of the coin document.
bool isUnlockKey(const std::string& key) {
    // The size is tested first, so key[0] and key[1] exist when they are read. "s_7" has 3
    // characters and "f_123" has 5; "s_" and "s_1234" fall outside the range.
    if (key.size() < 3 || key.size() > 5 || (key[0] != 's' && key[0] != 'f') || key[1] != '_') return false;
    for (size_t i = 2; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

// A body that may be empty: the client posts an empty object without a body.
bool parseOptional(JsonBody& body, const std::string& text, std::string& error) {
    return text.empty() ? body.parse("{}", error) : body.parse(text, error);
}

// A stored text that does not parse, or has no "v", is left out of the answer instead of failing
// the whole request.
Json::Value valuesObject(const ValueMap& stored) {
    Json::Value answer(Json::objectValue);
    for (const auto& [key, text] : stored) {
        JsonBody one;
        std::string error;
        // Values are stored as {"v": value} texts of our own making.
        if (one.parse(text, error) && one.root().isMember("v")) answer[key] = one.root()["v"];
    }
    return answer;
}

}  // namespace

// The store and the verifier are held by reference and must outlive this object.
Accounts::Accounts(Store& store, QQTokenVerifier& verifier, Settings settings)
    : store_(store), verifier_(verifier), settings_(std::move(settings)) {}

Reply Accounts::loginByQQ(const std::string& text, int64_t now) {
    JsonBody body;
    std::string error, openId, token, name, avatar;
    int64_t gameId = 0;
    // The chain stops at the first check that fails, so error holds the reason of that one.
    // "gameid" has 2 as both bounds, so no other value passes.
    if (!body.parse(text, error) || !body.integer("gameid", gameId, 2, 2, error) ||
        !body.string("openid", openId, 64, error) || !body.string("token", token, 256, error) ||
        !body.optionalString("name", name, 256, error) || !body.optionalString("avatar", avatar, 1024, error))
        return Reply::error(400, error);
    if (!isOpenId(openId)) return Reply::error(400, "\"openid\" must be 1 to 64 letters, digits, '-' or '_'");
    if (!isPictureUrl(avatar)) return Reply::error(400, "\"avatar\" must be an http or https URL");

    QQTokenVerifier::Grant grant;
    if (!verifier_.verify(openId, token, now, grant)) return Reply::error(403, "the QQ token is not good");
    // The nonce is claimed before anything is written for the user, so a token seen before ends
    // here without touching users or sessions. A failure further down does not release it, and the
    // client then needs a new token. The "qq:" prefix keeps these nonces apart from the "kov:"
    // ones of HouseAds.
    StoreStatus nonce = store_.useNonce("qq:" + grant.nonce, grant.expiresAt);
    if (nonce == StoreStatus::kConflict) return Reply::error(403, "the QQ token was used before");
    if (nonce != StoreStatus::kOk) return storeFailure();

    int64_t userId = 0;
    if (store_.upsertUser(openId, name, avatar, now, userId) != StoreStatus::kOk) return storeFailure();
    std::string sessionToken = crypto::randomHex(32);
    // The empty test must come first: without it a failed randomHex would store a session under
    // the digest of the empty string. The Store gets only the digest; the plain token leaves in
    // the answer.
    if (sessionToken.empty() || store_.addSession(crypto::sha256Hex(sessionToken), userId,
                                                  now + settings_.sessionLifetime) != StoreStatus::kOk)
        return storeFailure();

    Json::Value user(Json::objectValue);
    user["sessionToken"] = sessionToken;
    user["name"] = name;
    // The default goes into the answer only; upsertUser was given the avatar as sent, even when
    // empty.
    user["avatar"] = avatar.empty() ? settings_.defaultAvatar : avatar;
    user["openid"] = openId;
    Json::Value answer(Json::objectValue);
    answer["user"] = user;
    return Reply::ok(answer);
}

Reply Accounts::session(const std::string& sessionToken, int64_t now, int64_t& userId) {
    // The length is bounded before the token is hashed. The caller may use userId only when the
    // reply is a 200.
    if (sessionToken.empty() || sessionToken.size() > 256) return Reply::error(403, "no session");
    StoreStatus status = store_.findSession(crypto::sha256Hex(sessionToken), now, userId);
    if (status == StoreStatus::kNotFound) return Reply::error(403, "unknown or expired session");
    if (status != StoreStatus::kOk) return storeFailure();
    return Reply::ok(Json::Value(Json::objectValue));
}

Reply Accounts::postProgress(int64_t userId, const std::string& text) {
    JsonBody body;
    std::string error;
    Progress given;
    if (!parseOptional(body, text, error)) return Reply::error(400, error);
    // A missing counter is 0: counters only rise, so it changes nothing.
    if ((body.root().isMember("last_level") &&
         !body.integer("last_level", given.lastLevel, 0, kMaxLevel, error)) ||
        (body.root().isMember("last_senior") &&
         !body.integer("last_senior", given.lastSenior, 0, kMaxLevel, error)))
        return Reply::error(400, error);
    Progress stored;
    // The answer is built from stored, not from given: a device that posts level 35 when 40 is
    // stored gets 40 back and can catch up.
    if (store_.raiseProgress(userId, given, stored) != StoreStatus::kOk) return storeFailure();
    Json::Value state(Json::objectValue);
    state["last_level"] = static_cast<Json::Int64>(stored.lastLevel);
    state["last_senior"] = static_cast<Json::Int64>(stored.lastSenior);
    Json::Value answer(Json::objectValue);
    answer["state"] = state;
    return Reply::ok(answer);
}

Reply Accounts::getProgress(int64_t userId) {
    Progress stored;
    // Raising by nothing reads the counters (and creates the row of a new player).
    if (store_.raiseProgress(userId, Progress{}, stored) != StoreStatus::kOk) return storeFailure();
    Json::Value state(Json::objectValue);
    state["last_level"] = static_cast<Json::Int64>(stored.lastLevel);
    state["last_senior"] = static_cast<Json::Int64>(stored.lastSenior);
    Json::Value answer(Json::objectValue);
    answer["state"] = state;
    return Reply::ok(answer);
}

Reply Accounts::postValues(int64_t userId, const std::string& text) {
    JsonBody body;
    std::string error;
    if (!parseOptional(body, text, error)) return Reply::error(400, error);
    const Json::Value& root = body.root();
    // The limit counts the members of the body as sent, including those the loop below skips.
    if (root.size() > kMaxValues) return Reply::error(400, "too many members");
    ValueMap unlocks;
    for (const std::string& key : root.getMemberNames()) {
        if (!isUnlockKey(key)) continue;  // the balance and unknown keys are not taken from a device
        const Json::Value& v = root[key];
        // This runs after the key filter, so a wrong type under an ignored key does not fail the
        // request.
        if (!v.isBool() && !v.isIntegral())
            return Reply::error(400, "\"" + key + "\" must be a boolean or an integer");
        // An integer outside the int64 range fails isInt64 and so counts as non-zero, without
        // asInt64 being called on it.
        bool owned = v.isBool() ? v.asBool() : !(v.isInt64() && v.asInt64() == 0);
        if (!owned) continue;  // an unlock is never taken back
        Json::Value wrapped(Json::objectValue);
        // Integers are reduced to 1 while booleans stay true: of {"s_2": 5, "f_3": true, "s_4":
        // 0}, s_2 is stored as {"v": 1}, f_3 as {"v": true}, and s_4 is not sent to the Store.
        wrapped["v"] = v.isBool() ? Json::Value(true) : Json::Value(1);
        unlocks[key] = JsonBody::write(wrapped);
    }
    ValueMap stored;
    if (store_.mergeValues(userId, unlocks, stored) != StoreStatus::kOk) return storeFailure();
    return Reply::ok(valuesObject(stored));
}

Reply Accounts::getValues(int64_t userId) {
    ValueMap stored;
    if (store_.values(userId, stored) != StoreStatus::kOk) return storeFailure();
    return Reply::ok(valuesObject(stored));
}

Reply Accounts::finishTime(int64_t userId, const std::string& text, int64_t now) {
    JsonBody body;
    std::string error;
    int64_t level = 0;
    double seconds = 0;
    // Both members are required here, unlike in postProgress. The time is in seconds and may reach
    // 366 days, 31622400.
    if (!body.parse(text, error) || !body.integer("level", level, 0, kMaxLevel, error) ||
        !body.number("time", seconds, 0.0, 366.0 * 86400.0, error))
        return Reply::error(400, error);
    if (store_.addFinishTime(userId, level, seconds, now) != StoreStatus::kOk) return storeFailure();
    Json::Value answer(Json::objectValue);
    answer["ok"] = true;
    return Reply::ok(answer);
}

}  // namespace lumo::server
