/*
 * registerDevice checks a signed description of a device and answers with a random token. login
 * and stats receive that token in the authorization text and call device first to look it up,
 * returning its error reply unchanged. login then draws one active ad by weight, and stats counts
 * a show or click for an ad id. Devices, used signatures, ads and counts are kept by the Store.
 */
#include "server/HouseAds.h"

#include <random>
#include <vector>

#include "server/Crypto.h"
#include "server/JsonBody.h"

namespace lumo::server {

namespace {

constexpr size_t kMaxField = 128;

bool isHexDigest(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

Reply storeFailure() {
    return Reply::error(503, "storage unavailable");
}

}  // namespace

HouseAds::HouseAds(Store& store, Settings settings) : store_(store), settings_(std::move(settings)) {}

// The order of the parts and the fixed "1" belong to the signature: changing either makes
// signatures computed the present way fail.
std::string HouseAds::sign(const std::string& build, const std::string& ch, const std::string& idfa,
                           const std::string& model, const std::string& os, const std::string& pkg, int64_t t,
                           const std::string& version, const std::string& key) {
    return crypto::sha256Hex(build + ch + idfa + model + os + pkg + "1" + std::to_string(t) + version + key);
}

Reply HouseAds::registerDevice(const std::string& text, int64_t now) {
    JsonBody body;
    std::string error;
    DeviceRecord d;
    int64_t platform = 0, t = 0;
    std::string signature;
    if (!body.parse(text, error) || !body.string("ch", d.ch, kMaxField, error) ||
        !body.string("model", d.model, kMaxField, error) || !body.string("os", d.os, kMaxField, error) ||
        !body.string("idfa", d.idfa, kMaxField, error) || !body.string("pkg", d.pkg, kMaxField, error) ||
        !body.string("version", d.version, kMaxField, error) ||
        !body.string("build", d.build, kMaxField, error) ||
        !body.integer("platform", platform, 1, 1, error) ||
        !body.integer("t", t, 0, INT64_C(1) << 40, error) || !body.string("sign", signature, 64, error))
        return Reply::error(400, error);
    if (!isHexDigest(signature)) return Reply::error(400, "\"sign\" must be 64 lowercase hex digits");
    std::string expected =
        sign(d.build, d.ch, d.idfa, d.model, d.os, d.pkg, t, d.version, settings_.signingKey);
    // The signature is settled before the time and the nonce, so a badly signed body never stores
    // a nonce.
    if (!crypto::constantTimeEquals(expected, signature)) return Reply::error(403, "bad signature");
    // Both ends are included. With a window of 300 and t = 1000, registration passes from 700 to
    // 1300, and the nonce gets the expiry 1301, one second past the last moment the body could be
    // accepted.
    if (t < now - settings_.replayWindow || t > now + settings_.replayWindow)
        return Reply::error(403, "the signed time is too far from now");
    // A signed body is good once: a copy sent again within the window is refused.
    StoreStatus nonce = store_.useNonce("kov:" + signature, t + settings_.replayWindow + 1);
    if (nonce == StoreStatus::kConflict) return Reply::error(403, "this registration was seen before");
    if (nonce != StoreStatus::kOk) return storeFailure();

    std::string token = crypto::randomHex(32);
    // The nonce is already used at this point, so after a failure from here on the same body
    // answers 403; a new try needs a new signature.
    if (token.empty()) return storeFailure();
    d.tokenHash = crypto::sha256Hex(token);
    d.createdAt = now;
    if (store_.addDevice(d) != StoreStatus::kOk) return storeFailure();
    Json::Value answer(Json::objectValue);
    answer["token"] = token;
    return Reply::ok(answer);
}

Reply HouseAds::device(const std::string& authorization, int64_t& deviceId) {
    static const std::string kBearer = "Bearer ";
    // The prefix must match exactly, case and space included, and 1 to 256 characters must follow
    // it. The length is bounded before the token is hashed.
    if (authorization.compare(0, kBearer.size(), kBearer) != 0 || authorization.size() == kBearer.size() ||
        authorization.size() > kBearer.size() + 256)
        return Reply::error(401, "a device token is needed");
    StoreStatus status = store_.findDevice(crypto::sha256Hex(authorization.substr(kBearer.size())), deviceId);
    if (status == StoreStatus::kNotFound) return Reply::error(401, "unknown device token");
    if (status != StoreStatus::kOk) return storeFailure();
    return Reply::ok(Json::Value(Json::objectValue));
}

std::string HouseAds::absoluteUrl(const std::string& img) const {
    if (img.rfind("http://", 0) == 0 || img.rfind("https://", 0) == 0) return img;
    // One leading slash is dropped, so "/ads/a.png" and "ads/a.png" give the same result. No slash
    // is put in between, so publicUrl must bring its own at the end.
    return settings_.publicUrl + (img.rfind('/', 0) == 0 ? img.substr(1) : img);
}

Reply HouseAds::login(const std::string& authorization) {
    int64_t deviceId = 0;
    Reply who = device(authorization, deviceId);
    if (who.status != 200) return who;
    std::vector<AdRecord> ads;
    if (store_.activeAds(ads) != StoreStatus::kOk) return storeFailure();
    Json::Value answer(Json::objectValue);
    // "ad" stays null when there are no active ads or their weights add up to 0.
    answer["ad"] = Json::Value();
    int64_t total = 0;
    for (const AdRecord& ad : ads) total += ad.weight;
    if (total > 0) {
        // One generator per thread, so concurrent requests share no random state and need no lock.
        thread_local std::mt19937_64 random{std::random_device{}()};
        int64_t pick = std::uniform_int_distribution<int64_t>(0, total - 1)(random);
        for (const AdRecord& ad : ads) {
            // Each weight is taken off pick until it goes below zero. With weights 1 and 3, pick
            // is 0 to 3: 0 falls to -1 at the first ad, while 1, 2 and 3 reach the second, giving
            // odds of 1 to 3. A weight of 0 cannot push pick below zero, so that ad is passed
            // over.
            if ((pick -= ad.weight) >= 0) continue;
            Json::Value a(Json::objectValue);
            a["id"] = static_cast<Json::Int64>(ad.id);
            a["img"] = absoluteUrl(ad.img);
            a["url"] = ad.url;
            answer["ad"] = a;
            break;
        }
    }
    return Reply::ok(answer);
}

Reply HouseAds::stats(const std::string& authorization, const std::string& text) {
    int64_t deviceId = 0;
    // The lookup only proves that the device is known; deviceId is not passed on to the count.
    Reply who = device(authorization, deviceId);
    if (who.status != 200) return who;
    JsonBody body;
    std::string error, event;
    int64_t id = 0;
    if (!body.parse(text, error) || !body.integer("id", id, 0, INT64_C(1) << 53, error) ||
        !body.string("evt", event, 16, error))
        return Reply::error(400, error);
    // Checked before the Store is called, so countAdEvent receives no other word than these two.
    if (event != "show" && event != "click")
        return Reply::error(400, "\"evt\" must be \"show\" or \"click\"");
    StoreStatus status = store_.countAdEvent(id, event);
    // An id the Store does not know is the client's mistake and answers 400, apart from the 503 of
    // a failing store.
    if (status == StoreStatus::kNotFound) return Reply::error(400, "unknown ad");
    if (status != StoreStatus::kOk) return storeFailure();
    Json::Value answer(Json::objectValue);
    answer["ok"] = true;
    return Reply::ok(answer);
}

}  // namespace lumo::server
