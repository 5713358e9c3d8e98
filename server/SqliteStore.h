#pragma once
// SqliteStore: the Store in one SQLite file, the server's default.
//
// One connection in WAL mode with synchronous=NORMAL (a crash of the program loses nothing
// committed; a power cut at most the last transactions, never the file's consistency), shared by the request
// threads under one mutex; every statement is prepared once and reused with bound parameters. A file that
// exists but is not a database, or whose schema is newer than this program's, makes open() fail and is left
// as it is. The folder of the file is created when missing.

#include <memory>
#include <mutex>
#include <string>

#include "server/Store.h"

struct sqlite3;

namespace lumo::server {

class SqliteStore : public Store {
public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool open(std::string& error) override;
    int schemaVersion() override;
    const char* kind() const override { return "sqlite"; }

    StoreStatus useNonce(const std::string& nonce, int64_t expiresAt) override;
    StoreStatus purgeExpired(int64_t now) override;
    StoreStatus addDevice(const DeviceRecord& device) override;
    StoreStatus findDevice(const std::string& tokenHash, int64_t& deviceId) override;
    StoreStatus putAd(const AdRecord& ad) override;
    StoreStatus activeAds(std::vector<AdRecord>& ads) override;
    StoreStatus countAdEvent(int64_t adId, const std::string& event) override;
    StoreStatus adEventCount(int64_t adId, const std::string& event, int64_t& count) override;
    StoreStatus upsertUser(const std::string& openId, const std::string& name, const std::string& avatar,
                           int64_t now, int64_t& userId) override;
    StoreStatus addSession(const std::string& tokenHash, int64_t userId, int64_t expiresAt) override;
    StoreStatus findSession(const std::string& tokenHash, int64_t now, int64_t& userId) override;
    StoreStatus raiseProgress(int64_t userId, const Progress& given, Progress& stored) override;
    StoreStatus mergeValues(int64_t userId, const ValueMap& values, ValueMap& stored) override;
    StoreStatus values(int64_t userId, ValueMap& stored) override;
    StoreStatus addFinishTime(int64_t userId, int64_t level, double seconds, int64_t now) override;
    StoreStatus finishTimeCount(int64_t level, int64_t& count) override;

private:
    class Statement;
    Statement& statement(const char* sql);
    bool exec(const char* sql);
    bool begin();
    bool commit();
    void rollback();
    bool migrate(std::string& error);
    StoreStatus readValues(int64_t userId, ValueMap& stored);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

}  // namespace lumo::server
