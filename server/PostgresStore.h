#pragma once
// PostgresStore: the Store in a PostgreSQL database, for several server processes behind a
// load balancer (they share sessions, device tokens and player data through it).
//
// A small pool of connections (one per concurrent request, up to `poolSize`), each with every
// statement prepared when it connects; a request waits at most 5 seconds for a free
// connection and answers kError after that. A broken connection is reset on its next use.
// The schema upgrade runs under an advisory lock, so that processes starting together
// upgrade it once.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/Store.h"

namespace lumo::server {

class PostgresStore : public Store {
public:
    explicit PostgresStore(std::string conninfo, int poolSize = 8);
    ~PostgresStore() override;
    PostgresStore(const PostgresStore&) = delete;
    PostgresStore& operator=(const PostgresStore&) = delete;

    bool open(std::string& error) override;
    int schemaVersion() override;
    const char* kind() const override { return "postgres"; }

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
    class Connection;
    class Lease;
    Connection* acquire();
    void release(Connection* connection);

    std::string conninfo_;
    size_t poolSize_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<Connection>> all_;
    std::vector<Connection*> idle_;
};

}  // namespace lumo::server
