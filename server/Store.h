#pragma once
// Store: everything the server keeps, behind one small interface with two implementations,
// SqliteStore (one file, the default) and PostgresStore (a database server shared by several
// server processes). Both create or upgrade their schema in open() and keep its version in the
// table schema_migrations; both pass the same table of storage tests.
//
// Every operation is one transaction (or one atomic statement) and may be called from any
// number of request threads at once. Values reach the database only as bound parameters of
// prepared statements. Tokens arrive here already hashed: the store never sees a secret.
// No operation throws; each answers a StoreStatus, kError meaning the database failed (the
// caller answers 503 and logs nothing secret).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lumo::server {

enum class StoreStatus {
    kOk,
    kNotFound,  // no such row (an unknown token, ad or user)
    kConflict,  // the row exists already (a nonce used before)
    kError,     // the database failed
};

// A device that registered with the house-ad server.
struct DeviceRecord {
    std::string tokenHash;  // SHA-256 of the device token, lowercase hex
    std::string ch, model, os, pkg, version, build, idfa;
    int64_t createdAt = 0;
};

// One house ad.
struct AdRecord {
    int64_t id = 0;
    std::string img;  // picture URL, absolute or relative to the server's public URL
    std::string url;  // link opened by a tap
    int weight = 1;   // share of the answers among the active ads
    bool active = true;
};

// A player's unlock counters (the count of finished levels of each pack).
struct Progress {
    int64_t lastLevel = 0;
    int64_t lastSenior = 0;
};

// A player's cloud copy of coins and unlocks: key -> compact JSON text of a scalar value.
using ValueMap = std::map<std::string, std::string>;

class Store {
public:
    virtual ~Store() = default;

    // Connects and creates or upgrades the schema. False with a message in error.
    virtual bool open(std::string& error) = 0;
    // The schema version in force (the highest row of schema_migrations); 0 on failure.
    virtual int schemaVersion() = 0;
    // "sqlite" or "postgres".
    virtual const char* kind() const = 0;

    // One-time values (signatures, sign-in nonces): kConflict when `nonce` was used before
    // and has not expired yet.
    virtual StoreStatus useNonce(const std::string& nonce, int64_t expiresAt) = 0;
    // Forgets expired nonces and sessions.
    virtual StoreStatus purgeExpired(int64_t now) = 0;

    virtual StoreStatus addDevice(const DeviceRecord& device) = 0;
    // The device id of a token hash; kNotFound for an unknown one.
    virtual StoreStatus findDevice(const std::string& tokenHash, int64_t& deviceId) = 0;

    // Adds or replaces the ad with ad.id.
    virtual StoreStatus putAd(const AdRecord& ad) = 0;
    virtual StoreStatus activeAds(std::vector<AdRecord>& ads) = 0;
    // Counts one event ("show", "click") of an ad; kNotFound for an unknown ad.
    virtual StoreStatus countAdEvent(int64_t adId, const std::string& event) = 0;
    virtual StoreStatus adEventCount(int64_t adId, const std::string& event, int64_t& count) = 0;

    // Finds the user of `openId` or creates one; name and avatar are updated.
    virtual StoreStatus upsertUser(const std::string& openId, const std::string& name,
                                   const std::string& avatar, int64_t now, int64_t& userId) = 0;
    virtual StoreStatus addSession(const std::string& tokenHash, int64_t userId, int64_t expiresAt) = 0;
    // The user of a live session; kNotFound for an unknown or expired one.
    virtual StoreStatus findSession(const std::string& tokenHash, int64_t now, int64_t& userId) = 0;

    // Raises each counter to the larger of the stored and the given value; answers the
    // counters now stored.
    virtual StoreStatus raiseProgress(int64_t userId, const Progress& given, Progress& stored) = 0;
    // Stores every member of `values` (replacing a stored one of the same key) and answers the
    // whole stored copy.
    virtual StoreStatus mergeValues(int64_t userId, const ValueMap& values, ValueMap& stored) = 0;
    virtual StoreStatus values(int64_t userId, ValueMap& stored) = 0;

    // One clear time of a classic level (userId 0: no account).
    virtual StoreStatus addFinishTime(int64_t userId, int64_t level, double seconds, int64_t now) = 0;
    virtual StoreStatus finishTimeCount(int64_t level, int64_t& count) = 0;
};

}  // namespace lumo::server
