/*
 * Keeps the store's data in PostgreSQL through a small pool of libpq connections. open() must
 * succeed first: it brings the schema up to date under a lock and checks that the statements can
 * be prepared. After that, an operation takes a Lease on one connection, runs named statements
 * with text parameters, and maps the rows that come back to a StoreStatus. The pool lists are
 * shared under mutex_, while a leased connection belongs to one thread until the Lease ends. A
 * broken connection goes back to the pool and is reconnected by the next Lease that gets it.
 */
#include "server/PostgresStore.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace lumo::server {

namespace {

// Every statement of the store, prepared on each connection under its name.
struct Prepared {
    const char* name;
    const char* sql;
};
// Several operations read their outcome from the row count. DO NOTHING returns no row on a
// conflict, which tells a used nonce or token hash from a new one, while DO UPDATE returns a row
// both for new and existing entries. count_ad_event inserts only if the ad exists, so an unknown
// ad gives no row instead of a foreign key error. The expiry tests complement each other: a
// session with expires_at 1000 is live at 999, and at 1000 it is no longer found and may be
// purged.
const Prepared kStatements[] = {
    {"schema_version", "SELECT COALESCE(MAX(version), 0) FROM schema_migrations"},
    {"use_nonce",
     "INSERT INTO nonces (nonce, expires_at) VALUES ($1, $2) ON CONFLICT DO NOTHING RETURNING 1"},
    {"purge_nonces", "DELETE FROM nonces WHERE expires_at <= $1"},
    {"purge_sessions", "DELETE FROM sessions WHERE expires_at <= $1"},
    {"add_device",
     "INSERT INTO devices (token_hash, ch, model, os, pkg, version, build, idfa, created_at)"
     " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) ON CONFLICT DO NOTHING RETURNING id"},
    {"find_device", "SELECT id FROM devices WHERE token_hash = $1"},
    {"put_ad",
     "INSERT INTO ads (id, img, url, weight, active) VALUES ($1, $2, $3, $4, $5) ON CONFLICT (id) DO UPDATE "
     "SET"
     " img = excluded.img, url = excluded.url, weight = excluded.weight, active = excluded.active"},
    {"active_ads", "SELECT id, img, url, weight FROM ads WHERE active AND weight > 0 ORDER BY id"},
    {"count_ad_event",
     "INSERT INTO ad_events (ad_id, evt, count) SELECT $1, $2, 1 WHERE EXISTS (SELECT 1 FROM ads WHERE id = "
     "$1)"
     " ON CONFLICT (ad_id, evt) DO UPDATE SET count = ad_events.count + 1 RETURNING count"},
    {"ad_event_count", "SELECT count FROM ad_events WHERE ad_id = $1 AND evt = $2"},
    {"upsert_user",
     "INSERT INTO users (openid, name, avatar, created_at) VALUES ($1, $2, $3, $4) ON CONFLICT (openid)"
     " DO UPDATE SET name = excluded.name, avatar = excluded.avatar RETURNING id"},
    {"add_session", "INSERT INTO sessions (token_hash, user_id, expires_at) VALUES ($1, $2, $3)"},
    {"find_session", "SELECT user_id FROM sessions WHERE token_hash = $1 AND expires_at > $2"},
    {"raise_progress",
     "INSERT INTO progress (user_id, last_level, last_senior) VALUES ($1, $2, $3) ON CONFLICT (user_id)"
     " DO UPDATE SET last_level = GREATEST(progress.last_level, excluded.last_level),"
     " last_senior = GREATEST(progress.last_senior, excluded.last_senior) RETURNING last_level, last_senior"},
    {"put_value",
     "INSERT INTO user_values (user_id, key, value) VALUES ($1, $2, $3)"
     " ON CONFLICT (user_id, key) DO UPDATE SET value = excluded.value"},
    {"values", "SELECT key, value FROM user_values WHERE user_id = $1"},
    {"add_finish_time", "INSERT INTO finish_times (user_id, level, seconds, at) VALUES ($1, $2, $3, $4)"},
    {"finish_time_count", "SELECT COUNT(*) FROM finish_times WHERE level = $1"},
};

struct Migration {
    int version;
    const char* sql;
};
// Applied in array order, so versions must ascend; a schema change is a new entry, since databases
// already at version 1 skip the first. One entry may hold several statements because it is sent
// without parameters. finish_times.user_id has no foreign key, unlike the other user_id columns,
// so a row with user 0 is accepted.
const Migration kMigrations[] = {
    {1,
     "CREATE TABLE nonces (nonce TEXT PRIMARY KEY, expires_at BIGINT NOT NULL);"
     "CREATE TABLE devices (id BIGSERIAL PRIMARY KEY, token_hash TEXT NOT NULL UNIQUE,"
     " ch TEXT NOT NULL, model TEXT NOT NULL, os TEXT NOT NULL, pkg TEXT NOT NULL, version TEXT NOT NULL,"
     " build TEXT NOT NULL, idfa TEXT NOT NULL, created_at BIGINT NOT NULL);"
     "CREATE TABLE ads (id BIGINT PRIMARY KEY, img TEXT NOT NULL, url TEXT NOT NULL,"
     " weight INTEGER NOT NULL, active BOOLEAN NOT NULL);"
     "CREATE TABLE ad_events (ad_id BIGINT NOT NULL REFERENCES ads(id), evt TEXT NOT NULL,"
     " count BIGINT NOT NULL, PRIMARY KEY (ad_id, evt));"
     "CREATE TABLE users (id BIGSERIAL PRIMARY KEY, openid TEXT NOT NULL UNIQUE,"
     " name TEXT NOT NULL, avatar TEXT NOT NULL, created_at BIGINT NOT NULL);"
     "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, user_id BIGINT NOT NULL REFERENCES users(id),"
     " expires_at BIGINT NOT NULL);"
     "CREATE TABLE progress (user_id BIGINT PRIMARY KEY REFERENCES users(id),"
     " last_level BIGINT NOT NULL, last_senior BIGINT NOT NULL);"
     "CREATE TABLE user_values (user_id BIGINT NOT NULL REFERENCES users(id), key TEXT NOT NULL,"
     " value TEXT NOT NULL, PRIMARY KEY (user_id, key));"
     "CREATE TABLE finish_times (id BIGSERIAL PRIMARY KEY, user_id BIGINT NOT NULL,"
     " level BIGINT NOT NULL, seconds DOUBLE PRECISION NOT NULL, at BIGINT NOT NULL);"
     "CREATE INDEX finish_times_level ON finish_times (level);"},
};
// Must equal the highest version in kMigrations. If it lags behind, a database that has been
// upgraded is refused as too new at the next start.
constexpr int kLatestVersion = 1;
// The advisory lock that serialises schema upgrades of processes starting together.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7426001)";

// Text without leading digits gives 0, and so does SQL NULL, which libpq hands out as an empty
// string.
int64_t toInt(const char* text) {
    return std::strtoll(text, nullptr, 10);
}

// A result that clears itself.
class Result {
public:
    // Takes ownership. A null result, which libpq gives when it cannot send or is out of memory,
    // is allowed: its status reads as a fatal error, so ok() is false.
    explicit Result(PGresult* r) : r_(r) {}
    ~Result() { PQclear(r_); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool ok() const {
        ExecStatusType s = PQresultStatus(r_);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
    int rows() const { return PQntuples(r_); }
    // The pointer is into the result and dies with it, so callers copy the text into a
    // std::string.
    const char* text(int row, int column) const { return PQgetvalue(r_, row, column); }
    int64_t integer(int row, int column) const { return toInt(text(row, column)); }

private:
    PGresult* r_;
};

}  // namespace

// One libpq connection with its prepared statements. It has no lock of its own, and libpq forbids
// use of one connection by two threads at once, so it is used only through a Lease or as a local
// of open().
class PostgresStore::Connection {
public:
    explicit Connection(const std::string& conninfo) : conninfo_(conninfo) {}
    ~Connection() {
        if (conn_) PQfinish(conn_);
    }

    // Connects (or reconnects a broken connection) and prepares the statements.
    bool ready(std::string& error) {
        // PQstatus tells the last known state without asking the server. A connection that was cut
        // therefore still looks good until a statement fails on it; that operation answers kError,
        // and the next ready() reconnects.
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) return true;
        // Also frees the object of a failed attempt, which libpq hands out even when it could not
        // connect.
        if (conn_) PQfinish(conn_);
        conn_ = PQconnectdb(conninfo_.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            error = PQerrorMessage(conn_);
            return false;
        }
        // Notices ("already exists, skipping") are not errors; the server's log stays quiet.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        // Prepared statements live in the server's session, so a new connection has none.
        prepared_ = false;
        return true;
    }
    bool prepare(std::string& error) {
        if (prepared_) return true;
        for (const Prepared& p : kStatements) {
            // No parameter types are given; the server infers them from the columns, which is why
            // numbers and booleans can be sent as text.
            Result r(PQprepare(conn_, p.name, p.sql, 0, nullptr));
            if (!r.ok()) {
                error = std::string(p.name) + ": " + PQerrorMessage(conn_);
                return false;
            }
        }
        prepared_ = true;
        return true;
    }
    PGresult* exec(const char* sql) { return PQexec(conn_, sql); }
    // Runs a prepared statement and hands the result to the caller, who must wrap it in a Result.
    // The pointers collected here stay good because the strings of params live until the calling
    // expression ends. Without lengths, libpq reads each value up to its terminating NUL; the
    // final 0 asks for text results.
    PGresult* run(const char* name, std::initializer_list<std::string> params) {
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        return PQexecPrepared(conn_, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr,
                              0);
    }
    bool command(const char* sql) { return Result(exec(sql)).ok(); }
    const char* lastError() { return PQerrorMessage(conn_); }

private:
    std::string conninfo_;
    PGconn* conn_ = nullptr;
    bool prepared_ = false;
};

// A connection taken from the pool for the length of one operation.
class PostgresStore::Lease {
public:
    explicit Lease(PostgresStore& store) : store_(store), c_(store.acquire()) {}
    ~Lease() {
        if (c_) store_.release(c_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection* operator->() { return c_; }
    explicit operator bool() const { return c_ != nullptr; }

private:
    PostgresStore& store_;
    Connection* c_;
};

// A size below 1 becomes 1, since with 0 acquire() could never create a connection.
PostgresStore::PostgresStore(std::string conninfo, int poolSize)
    : conninfo_(std::move(conninfo)), poolSize_(static_cast<size_t>(poolSize < 1 ? 1 : poolSize)) {}

PostgresStore::~PostgresStore() = default;

// Reuses the connection returned last, or creates one while fewer than poolSize_ exist, or waits
// for a release. The answer is nullptr when none comes free in 5 seconds or the connection cannot
// be made ready.
PostgresStore::Connection* PostgresStore::acquire() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Fixed before the loop, so a wake-up that finds the pool empty again does not start the 5
    // seconds anew.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (idle_.empty() && all_.size() >= poolSize_) {
        // A connection released just as the time runs out is still taken.
        if (freed_.wait_until(lock, deadline) == std::cv_status::timeout && idle_.empty()) return nullptr;
    }
    Connection* c = nullptr;
    if (!idle_.empty()) {
        c = idle_.back();
        idle_.pop_back();
    } else {
        all_.push_back(std::make_unique<Connection>(conninfo_));
        // The object is held by pointer, so c stays valid when all_ grows.
        c = all_.back().get();
    }
    // Connecting and preparing wait on the network and must not hold up the other threads. Nobody
    // else can get c meanwhile, as it is not in idle_.
    lock.unlock();
    std::string error;
    if (!c->ready(error) || !c->prepare(error)) {
        // The slot goes back even on failure; otherwise poolSize_ failed attempts would use up the
        // pool for good.
        release(c);
        return nullptr;
    }
    return c;
}

void PostgresStore::release(Connection* connection) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        idle_.push_back(connection);
    }
    // One connection came free, so one waiter is enough; it is woken after the mutex is released.
    freed_.notify_one();
}

// Upgrades the schema in a single transaction, so a failing step leaves the database as it was. Of
// two processes starting together, the second waits at the lock, then reads the version the first
// one committed and skips the steps already done.
bool PostgresStore::open(std::string& error) {
    // The first connection is made here, so that a bad connection string is reported at start.
    Connection first(conninfo_);
    if (!first.ready(error)) {
        error = "cannot connect to PostgreSQL: " + error;
        return false;
    }
    // BEGIN comes first because the lock lasts until its transaction ends. The lock precedes
    // CREATE TABLE because two sessions creating the same table at once can collide despite IF NOT
    // EXISTS.
    if (!first.command("BEGIN") || !first.command(kMigrationLock) ||
        !first.command("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
                       " applied_at BIGINT NOT NULL DEFAULT EXTRACT(EPOCH FROM now())::BIGINT)")) {
        // The message is taken before ROLLBACK, which would replace it.
        error = std::string("cannot start the schema upgrade: ") + first.lastError();
        first.command("ROLLBACK");
        return false;
    }
    int current = 0;
    {
        Result r(first.exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations"));
        // If the read fails, current stays 0, but the transaction is then aborted, so the first
        // migration fails too and nothing is changed.
        if (r.ok() && r.rows() == 1) current = static_cast<int>(r.integer(0, 0));
    }
    if (current > kLatestVersion) {
        first.command("ROLLBACK");
        error = "the database has schema version " + std::to_string(current) +
                ", newer than this program's " + std::to_string(kLatestVersion) + "; it is left as it is";
        return false;
    }
    for (const Migration& m : kMigrations) {
        if (m.version <= current) continue;
        std::string record =
            "INSERT INTO schema_migrations (version) VALUES (" + std::to_string(m.version) + ")";
        if (!first.command(m.sql) || !first.command(record.c_str())) {
            error = "schema version " + std::to_string(m.version) + " failed: " + first.lastError();
            first.command("ROLLBACK");
            return false;
        }
    }
    if (!first.command("COMMIT")) {
        error = std::string("cannot commit the schema: ") + first.lastError();
        return false;
    }
    // Only now do the tables exist that the statements name. This connection is not put in the
    // pool; preparing on it makes a mismatch between statements and schema show at start.
    if (!first.prepare(error)) return false;
    return true;
}

// 0 stands for an empty migration table as well as for a database that does not answer.
int PostgresStore::schemaVersion() {
    Lease c(*this);
    if (!c) return 0;
    Result r(c->run("schema_version", {}));
    return r.ok() && r.rows() == 1 ? static_cast<int>(r.integer(0, 0)) : 0;
}

// The insert itself is the test, so of two requests bringing the same nonce at once only one gets
// kOk. A nonce past its expiry still conflicts until purgeExpired removes it.
StoreStatus PostgresStore::useNonce(const std::string& nonce, int64_t expiresAt) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("use_nonce", {nonce, std::to_string(expiresAt)}));
    if (!r.ok()) return StoreStatus::kError;
    return r.rows() == 1 ? StoreStatus::kOk : StoreStatus::kConflict;
}

// Removes nonces and sessions in one transaction: either both deletions stay or neither does.
StoreStatus PostgresStore::purgeExpired(int64_t now) {
    Lease c(*this);
    if (!c || !c->command("BEGIN")) return StoreStatus::kError;
    std::string t = std::to_string(now);
    if (!Result(c->run("purge_nonces", {t})).ok() || !Result(c->run("purge_sessions", {t})).ok() ||
        !c->command("COMMIT")) {
        c->command("ROLLBACK");
        return StoreStatus::kError;
    }
    return StoreStatus::kOk;
}

StoreStatus PostgresStore::addDevice(const DeviceRecord& d) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("add_device", {d.tokenHash, d.ch, d.model, d.os, d.pkg, d.version, d.build, d.idfa,
                                   std::to_string(d.createdAt)}));
    if (!r.ok()) return StoreStatus::kError;
    // No row means the token hash is already taken; the existing device is left unchanged.
    return r.rows() == 1 ? StoreStatus::kOk : StoreStatus::kConflict;
}

StoreStatus PostgresStore::findDevice(const std::string& tokenHash, int64_t& deviceId) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("find_device", {tokenHash}));
    if (!r.ok()) return StoreStatus::kError;
    if (r.rows() == 0) return StoreStatus::kNotFound;
    deviceId = r.integer(0, 0);
    return StoreStatus::kOk;
}

// An ad with this id is overwritten in all its fields, and its event counts are kept.
StoreStatus PostgresStore::putAd(const AdRecord& ad) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("put_ad", {std::to_string(ad.id), ad.img, ad.url, std::to_string(ad.weight),
                               ad.active ? "true" : "false"}));
    return r.ok() ? StoreStatus::kOk : StoreStatus::kError;
}

StoreStatus PostgresStore::activeAds(std::vector<AdRecord>& ads) {
    // Cleared before anything can fail, so an error leaves an empty list and not the caller's old
    // one.
    ads.clear();
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("active_ads", {}));
    if (!r.ok()) return StoreStatus::kError;
    for (int i = 0; i < r.rows(); ++i) {
        AdRecord ad;
        // The indexes follow the column order of active_ads. The active flag is not among the
        // columns, as the statement already filters on it.
        ad.id = r.integer(i, 0);
        ad.img = r.text(i, 1);
        ad.url = r.text(i, 2);
        ad.weight = static_cast<int>(r.integer(i, 3));
        ads.push_back(ad);
    }
    return StoreStatus::kOk;
}

// The first event of a kind inserts a count of 1 and later ones add 1 in the database, so
// simultaneous events are not lost.
StoreStatus PostgresStore::countAdEvent(int64_t adId, const std::string& event) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("count_ad_event", {std::to_string(adId), event}));
    if (!r.ok()) return StoreStatus::kError;
    return r.rows() == 1 ? StoreStatus::kOk : StoreStatus::kNotFound;
}

StoreStatus PostgresStore::adEventCount(int64_t adId, const std::string& event, int64_t& count) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("ad_event_count", {std::to_string(adId), event}));
    if (!r.ok()) return StoreStatus::kError;
    // No row means nothing was counted yet, so an unknown ad also reads as 0 with kOk.
    count = r.rows() == 1 ? r.integer(0, 0) : 0;
    return StoreStatus::kOk;
}

// A known openId keeps its id and creation time and gets the new name and avatar; now matters only
// for a new user.
StoreStatus PostgresStore::upsertUser(const std::string& openId, const std::string& name,
                                      const std::string& avatar, int64_t now, int64_t& userId) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("upsert_user", {openId, name, avatar, std::to_string(now)}));
    if (!r.ok() || r.rows() != 1) return StoreStatus::kError;
    userId = r.integer(0, 0);
    return StoreStatus::kOk;
}

// There is no conflict clause here: a repeated token hash or an unknown user breaks a constraint
// and answers kError.
StoreStatus PostgresStore::addSession(const std::string& tokenHash, int64_t userId, int64_t expiresAt) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("add_session", {tokenHash, std::to_string(userId), std::to_string(expiresAt)}));
    return r.ok() ? StoreStatus::kOk : StoreStatus::kError;
}

StoreStatus PostgresStore::findSession(const std::string& tokenHash, int64_t now, int64_t& userId) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("find_session", {tokenHash, std::to_string(now)}));
    if (!r.ok()) return StoreStatus::kError;
    // An expired session and an unknown one look the same to the caller.
    if (r.rows() == 0) return StoreStatus::kNotFound;
    userId = r.integer(0, 0);
    return StoreStatus::kOk;
}

// Each value rises on its own and never falls: with 12 and 3 stored, a given 10 and 5 leaves 12
// and 5, which is what stored receives. GREATEST runs inside the update, so two devices reporting
// at once cannot undo each other.
StoreStatus PostgresStore::raiseProgress(int64_t userId, const Progress& given, Progress& stored) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("raise_progress", {std::to_string(userId), std::to_string(given.lastLevel),
                                       std::to_string(given.lastSenior)}));
    if (!r.ok() || r.rows() != 1) return StoreStatus::kError;
    stored.lastLevel = r.integer(0, 0);
    stored.lastSenior = r.integer(0, 1);
    return StoreStatus::kOk;
}

// Writes the given keys, keeps the others and answers the whole map: {a:1, b:2} merged with {b:3}
// gives {a:1, b:3}. An empty map writes nothing and just reads.
StoreStatus PostgresStore::mergeValues(int64_t userId, const ValueMap& values, ValueMap& stored) {
    Lease c(*this);
    if (!c || !c->command("BEGIN")) return StoreStatus::kError;
    std::string user = std::to_string(userId);
    for (const auto& [key, value] : values) {
        if (!Result(c->run("put_value", {user, key, value})).ok()) {
            // One failed key takes back those written before it.
            c->command("ROLLBACK");
            return StoreStatus::kError;
        }
    }
    // Read inside the transaction, so it includes the rows just written.
    Result r(c->run("values", {user}));
    if (!r.ok() || !c->command("COMMIT")) {
        c->command("ROLLBACK");
        return StoreStatus::kError;
    }
    // Changed only after COMMIT, so on an error the caller's map is as it was.
    stored.clear();
    for (int i = 0; i < r.rows(); ++i) stored[r.text(i, 0)] = r.text(i, 1);
    return StoreStatus::kOk;
}

StoreStatus PostgresStore::values(int64_t userId, ValueMap& stored) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("values", {std::to_string(userId)}));
    if (!r.ok()) return StoreStatus::kError;
    stored.clear();
    for (int i = 0; i < r.rows(); ++i) stored[r.text(i, 0)] = r.text(i, 1);
    return StoreStatus::kOk;
}

StoreStatus PostgresStore::addFinishTime(int64_t userId, int64_t level, double seconds, int64_t now) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    char number[64];
    // 17 significant digits bring back the same double: 0.1 is sent as 0.10000000000000001. The
    // longest such text is far below 64 characters.
    std::snprintf(number, sizeof number, "%.17g", seconds);
    Result r(c->run("add_finish_time",
                    {std::to_string(userId), std::to_string(level), number, std::to_string(now)}));
    return r.ok() ? StoreStatus::kOk : StoreStatus::kError;
}

StoreStatus PostgresStore::finishTimeCount(int64_t level, int64_t& count) {
    Lease c(*this);
    if (!c) return StoreStatus::kError;
    Result r(c->run("finish_time_count", {std::to_string(level)}));
    // COUNT gives one row even for a level nobody finished, so another row count is an error and
    // not a zero.
    if (!r.ok() || r.rows() != 1) return StoreStatus::kError;
    count = r.integer(0, 0);
    return StoreStatus::kOk;
}

}  // namespace lumo::server
