/*
 * Keeps the server's records in one SQLite file through a single connection. open() creates the
 * folder, sets up the connection and brings the schema up to date, and has to succeed before the
 * other calls. Each public operation then locks mutex_, fetches its cached Statement by SQL text,
 * binds values in placeholder order, steps it, and turns the SQLite result code into a
 * StoreStatus. Work that spans several writes runs between begin() and commit(), with rollback()
 * on a failed write.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <unordered_map>

namespace lumo::server {

namespace {

// The schema, one script per version; open() runs those above the stored version.
struct Migration {
    int version;
    const char* sql;
};
// Entries stay in ascending order because migrate() walks them as listed. A file that already
// records a version skips its script, so editing an old entry does not reach existing files; a
// schema change needs a new entry.
const Migration kMigrations[] = {
    {1,
     "CREATE TABLE nonces (nonce TEXT PRIMARY KEY, expires_at INTEGER NOT NULL);"
     "CREATE TABLE devices (id INTEGER PRIMARY KEY AUTOINCREMENT, token_hash TEXT NOT NULL UNIQUE,"
     " ch TEXT NOT NULL, model TEXT NOT NULL, os TEXT NOT NULL, pkg TEXT NOT NULL, version TEXT NOT NULL,"
     " build TEXT NOT NULL, idfa TEXT NOT NULL, created_at INTEGER NOT NULL);"
     "CREATE TABLE ads (id INTEGER PRIMARY KEY, img TEXT NOT NULL, url TEXT NOT NULL,"
     " weight INTEGER NOT NULL, active INTEGER NOT NULL);"
     "CREATE TABLE ad_events (ad_id INTEGER NOT NULL REFERENCES ads(id), evt TEXT NOT NULL,"
     " count INTEGER NOT NULL, PRIMARY KEY (ad_id, evt));"
     "CREATE TABLE users (id INTEGER PRIMARY KEY AUTOINCREMENT, openid TEXT NOT NULL UNIQUE,"
     " name TEXT NOT NULL, avatar TEXT NOT NULL, created_at INTEGER NOT NULL);"
     "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),"
     " expires_at INTEGER NOT NULL);"
     "CREATE TABLE progress (user_id INTEGER PRIMARY KEY REFERENCES users(id),"
     " last_level INTEGER NOT NULL, last_senior INTEGER NOT NULL);"
     "CREATE TABLE user_values (user_id INTEGER NOT NULL REFERENCES users(id), key TEXT NOT NULL,"
     " value TEXT NOT NULL, PRIMARY KEY (user_id, key));"
     "CREATE TABLE finish_times (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id INTEGER NOT NULL,"
     " level INTEGER NOT NULL, seconds REAL NOT NULL, at INTEGER NOT NULL);"
     "CREATE INDEX finish_times_level ON finish_times (level);"},
};
// Must equal the last entry's version. With an entry 2 and this still at 1, the first open would
// raise the file to 2 and the next would refuse it as too new.
constexpr int kLatestVersion = 1;

// Creates each folder along the path, as mkdir makes one level at a time: "/a/b" gives "/a", then
// "/a/b". Starting at 1 skips a leading slash, which would otherwise ask for an empty name.
// Folders already there are accepted, new ones are open to the owner only.
bool makeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

}  // namespace

// A prepared statement, reset and cleared for every use.
class SqliteStore::Statement {
public:
    // A failed prepare leaves stmt_ null, which ok() reports.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    // sqlite3_reset keeps the old bindings, so they are cleared separately. Placeholders count
    // from 1. Resetting also ends a read; a SELECT left on a row would keep its snapshot open.
    Statement& reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        next_ = 1;
        return *this;
    }
    Statement& bind(const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before
        // step(). The explicit size keeps embedded zero bytes.
        sqlite3_bind_text(stmt_, next_++, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int64_t value) {
        sqlite3_bind_int64(stmt_, next_++, value);
        return *this;
    }
    Statement& bind(double value) {
        sqlite3_bind_double(stmt_, next_++, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(stmt_); }
    // For statements whose rows don't matter. The result is taken before the reset, which ends the
    // statement at once; sqlite3_changes() can still be read afterwards.
    bool run() {
        int rc = step();
        sqlite3_reset(stmt_);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    int64_t integer(int column) { return sqlite3_column_int64(stmt_, column); }
    // Valid only while step() stands on a row. The bytes are copied because SQLite's pointer dies
    // with the next step or reset; the size is asked for after the text, so that it counts the
    // UTF-8 form. NULL reads as empty.
    std::string text(int column) {
        const unsigned char* p = sqlite3_column_text(stmt_, column);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                 : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int next_ = 1;
};

// Keyed by the address of the SQL, not its characters, so callers must pass string literals, whose
// address and content stay fixed.
struct SqliteStore::Cache {
    std::unordered_map<const char*, std::unique_ptr<Statement>> statements;
};

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)), cache_(std::make_unique<Cache>()) {}

SqliteStore::~SqliteStore() {
    // Statements must be finalised first: sqlite3_close refuses a connection that still has some
    // and leaves it open.
    cache_.reset();
    if (db_) sqlite3_close(db_);
}

// The caller holds mutex_. The same SQL yields the same object, so an earlier use must be
// finished, with its columns read, before it is fetched again.
SqliteStore::Statement& SqliteStore::statement(const char* sql) {
    auto& slot = cache_->statements[sql];
    if (!slot || !slot->ok()) slot = std::make_unique<Statement>(db_, sql);
    return slot->reset();
}

bool SqliteStore::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}
// IMMEDIATE takes the write lock up front, so waiting for another process happens here and not
// halfway through, when a read would have to turn into a write.
bool SqliteStore::begin() {
    return exec("BEGIN IMMEDIATE");
}
bool SqliteStore::commit() {
    return exec("COMMIT");
}
void SqliteStore::rollback() {
    exec("ROLLBACK");
}

bool SqliteStore::open(std::string& error) {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t slash = path_.rfind('/');
    // A bare file name, or one directly under the root such as "/server.db" (slash is 0), needs no
    // folder.
    if (slash != std::string::npos && slash > 0 && !makeDirs(path_.substr(0, slash))) {
        error = "cannot create the folder of " + path_;
        return false;
    }
    // NOMUTEX drops SQLite's own locking of the connection; mutex_ takes its place, so db_ must
    // not be used without it once requests run.
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite hands back a handle even for most failures, to carry the message; the destructor
        // closes it.
        error = "cannot open " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    // Waits up to 5000 ms for another process's lock. It is set before the journal mode, whose
    // change may need that lock.
    sqlite3_busy_timeout(db_, 5000);
    // journal_mode answers a row; the others answer nothing.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") ||
        !exec("PRAGMA foreign_keys=ON")) {
        // Opening does not read the file, so one that isn't a database shows up here. foreign_keys
        // is off by default, holds per connection and has no effect inside a transaction, hence
        // its place before migrate().
        error = path_ + " is not a usable database: " + sqlite3_errmsg(db_);
        return false;
    }
    return migrate(error);
}

bool SqliteStore::migrate(std::string& error) {
    if (!exec("CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY,"
              " applied_at INTEGER NOT NULL DEFAULT (strftime('%s','now')))")) {
        error = path_ + " is not a usable database: " + sqlite3_errmsg(db_);
        return false;
    }
    // The version is read under the write lock: a second process starting at the same time waits
    // here, then sees the new version and runs nothing.
    if (!begin()) {
        error = std::string("cannot start the schema upgrade: ") + sqlite3_errmsg(db_);
        return false;
    }
    int current = 0;
    {
        // An empty table gives 0, so a new file runs every script. The block finalises the query
        // before the schema changes.
        Statement query(db_, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        if (query.ok() && query.step() == SQLITE_ROW) current = static_cast<int>(query.integer(0));
    }
    if (current > kLatestVersion) {
        rollback();
        error = path_ + " has schema version " + std::to_string(current) + ", newer than this program's " +
                std::to_string(kLatestVersion) + "; it is left as it is";
        return false;
    }
    for (const Migration& m : kMigrations) {
        // A file at version 1 skips entry 1. Scripts and version records share one transaction, so
        // a failure undoes them together.
        if (m.version <= current) continue;
        Statement record(db_, "INSERT INTO schema_migrations (version) VALUES (?)");
        if (!exec(m.sql) || !record.ok() || !record.bind(static_cast<int64_t>(m.version)).run()) {
            // The message is built before rollback(), which would overwrite SQLite's error text.
            error = "schema version " + std::to_string(m.version) + " failed: " + sqlite3_errmsg(db_);
            rollback();
            return false;
        }
    }
    if (!commit()) {
        error = std::string("cannot commit the schema: ") + sqlite3_errmsg(db_);
        rollback();
        return false;
    }
    return true;
}

int SqliteStore::schemaVersion() {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& q = statement("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    int version = q.step() == SQLITE_ROW ? static_cast<int>(q.integer(0)) : 0;
    q.reset();
    return version;
}

// One INSERT both checks and records the nonce, so two requests can't both win: the first changes
// 1 row, a repeat changes 0 and is a conflict. The change count belongs to the connection and must
// be read under the same lock. Once purgeExpired() drops the row the nonce would be accepted
// again, so expiresAt has to cover the token's life.
StoreStatus SqliteStore::useNonce(const std::string& nonce, int64_t expiresAt) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement("INSERT INTO nonces (nonce, expires_at) VALUES (?, ?) ON CONFLICT DO NOTHING");
    if (!s.bind(nonce).bind(expiresAt).run()) return StoreStatus::kError;
    return sqlite3_changes(db_) == 1 ? StoreStatus::kOk : StoreStatus::kConflict;
}

// The bound mirrors findSession(): a session expiring at 100 is still found at 99, and at 100 is
// both refused and deleted.
StoreStatus SqliteStore::purgeExpired(int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!begin()) return StoreStatus::kError;
    if (!statement("DELETE FROM nonces WHERE expires_at <= ?").bind(now).run() ||
        !statement("DELETE FROM sessions WHERE expires_at <= ?").bind(now).run()) {
        rollback();
        return StoreStatus::kError;
    }
    return commit() ? StoreStatus::kOk : StoreStatus::kError;
}

// A token hash already present leaves the old row untouched and answers kConflict. The binds must
// follow the column list.
StoreStatus SqliteStore::addDevice(const DeviceRecord& d) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement(
        "INSERT INTO devices (token_hash, ch, model, os, pkg, version, build, idfa, created_at)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
    if (!s.bind(d.tokenHash)
             .bind(d.ch)
             .bind(d.model)
             .bind(d.os)
             .bind(d.pkg)
             .bind(d.version)
             .bind(d.build)
             .bind(d.idfa)
             .bind(d.createdAt)
             .run())
        return StoreStatus::kError;
    return sqlite3_changes(db_) == 1 ? StoreStatus::kOk : StoreStatus::kConflict;
}

// deviceId is written only on kOk, and read before the reset that discards the row.
StoreStatus SqliteStore::findDevice(const std::string& tokenHash, int64_t& deviceId) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement("SELECT id FROM devices WHERE token_hash = ?");
    s.bind(tokenHash);
    int rc = s.step();
    if (rc == SQLITE_ROW) deviceId = s.integer(0);
    s.reset();
    return rc == SQLITE_ROW    ? StoreStatus::kOk
           : rc == SQLITE_DONE ? StoreStatus::kNotFound
                               : StoreStatus::kError;
}

// Updates an existing ad in place, so its event counts keep their parent row. The casts are needed
// because a plain int fits the int64_t and double overloads of bind() equally well.
StoreStatus SqliteStore::putAd(const AdRecord& ad) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement(
        "INSERT INTO ads (id, img, url, weight, active) VALUES (?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET"
        " img = excluded.img, url = excluded.url, weight = excluded.weight, active = excluded.active");
    return s.bind(ad.id)
                   .bind(ad.img)
                   .bind(ad.url)
                   .bind(static_cast<int64_t>(ad.weight))
                   .bind(static_cast<int64_t>(ad.active ? 1 : 0))
                   .run()
               ? StoreStatus::kOk
               : StoreStatus::kError;
}

// Ads with weight 0 or less are left out even when active. On kError the list may hold the rows
// read before the failure.
StoreStatus SqliteStore::activeAds(std::vector<AdRecord>& ads) {
    std::lock_guard<std::mutex> lock(mutex_);
    ads.clear();
    Statement& s =
        statement("SELECT id, img, url, weight FROM ads WHERE active = 1 AND weight > 0 ORDER BY id");
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        AdRecord ad;
        ad.id = s.integer(0);
        ad.img = s.text(1);
        ad.url = s.text(2);
        ad.weight = static_cast<int>(s.integer(3));
        ads.push_back(ad);
    }
    s.reset();
    return rc == SQLITE_DONE ? StoreStatus::kOk : StoreStatus::kError;
}

StoreStatus SqliteStore::countAdEvent(int64_t adId, const std::string& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Looked up first so that an unknown ad answers kNotFound; the insert alone would fail on the
    // foreign key and look like a database error.
    Statement& known = statement("SELECT 1 FROM ads WHERE id = ?");
    known.bind(adId);
    int rc = known.step();
    known.reset();
    if (rc == SQLITE_DONE) return StoreStatus::kNotFound;
    if (rc != SQLITE_ROW) return StoreStatus::kError;
    // The first event of a kind stores 1, the next makes it 2.
    Statement& s = statement(
        "INSERT INTO ad_events (ad_id, evt, count) VALUES (?, ?, 1)"
        " ON CONFLICT (ad_id, evt) DO UPDATE SET count = count + 1");
    return s.bind(adId).bind(event).run() ? StoreStatus::kOk : StoreStatus::kError;
}

// An event not counted yet, or an unknown ad, is 0 with kOk.
StoreStatus SqliteStore::adEventCount(int64_t adId, const std::string& event, int64_t& count) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement("SELECT count FROM ad_events WHERE ad_id = ? AND evt = ?");
    s.bind(adId).bind(event);
    int rc = s.step();
    count = rc == SQLITE_ROW ? s.integer(0) : 0;
    s.reset();
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? StoreStatus::kOk : StoreStatus::kError;
}

// DO UPDATE makes RETURNING yield the id for a known openid too, where DO NOTHING would yield no
// row. created_at keeps its first value.
StoreStatus SqliteStore::upsertUser(const std::string& openId, const std::string& name,
                                    const std::string& avatar, int64_t now, int64_t& userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement(
        "INSERT INTO users (openid, name, avatar, created_at) VALUES (?, ?, ?, ?) ON CONFLICT (openid)"
        " DO UPDATE SET name = excluded.name, avatar = excluded.avatar RETURNING id");
    s.bind(openId).bind(name).bind(avatar).bind(now);
    int rc = s.step();
    if (rc == SQLITE_ROW) userId = s.integer(0);
    s.reset();
    return rc == SQLITE_ROW ? StoreStatus::kOk : StoreStatus::kError;
}

// A repeated token hash or an unknown user breaks a constraint and gives kError.
StoreStatus SqliteStore::addSession(const std::string& tokenHash, int64_t userId, int64_t expiresAt) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES (?, ?, ?)");
    return s.bind(tokenHash).bind(userId).bind(expiresAt).run() ? StoreStatus::kOk : StoreStatus::kError;
}

// An expired session answers kNotFound just like an unknown one, even before it is purged.
StoreStatus SqliteStore::findSession(const std::string& tokenHash, int64_t now, int64_t& userId) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement("SELECT user_id FROM sessions WHERE token_hash = ? AND expires_at > ?");
    s.bind(tokenHash).bind(now);
    int rc = s.step();
    if (rc == SQLITE_ROW) userId = s.integer(0);
    s.reset();
    return rc == SQLITE_ROW    ? StoreStatus::kOk
           : rc == SQLITE_DONE ? StoreStatus::kNotFound
                               : StoreStatus::kError;
}

// Each column keeps its own maximum: stored (5, 2) and given (3, 4) become (5, 4). Late or
// repeated reports therefore can't lower progress.
StoreStatus SqliteStore::raiseProgress(int64_t userId, const Progress& given, Progress& stored) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement(
        "INSERT INTO progress (user_id, last_level, last_senior) VALUES (?, ?, ?) ON CONFLICT (user_id)"
        " DO UPDATE SET last_level = MAX(last_level, excluded.last_level),"
        " last_senior = MAX(last_senior, excluded.last_senior) RETURNING last_level, last_senior");
    s.bind(userId).bind(given.lastLevel).bind(given.lastSenior);
    int rc = s.step();
    if (rc == SQLITE_ROW) {
        stored.lastLevel = s.integer(0);
        stored.lastSenior = s.integer(1);
    }
    s.reset();
    return rc == SQLITE_ROW ? StoreStatus::kOk : StoreStatus::kError;
}

// Takes no lock: the caller holds mutex_, which is not recursive, and mergeValues() calls this
// inside its transaction.
StoreStatus SqliteStore::readValues(int64_t userId, ValueMap& stored) {
    stored.clear();
    Statement& s = statement("SELECT key, value FROM user_values WHERE user_id = ?");
    s.bind(userId);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) stored[s.text(0)] = s.text(1);
    s.reset();
    return rc == SQLITE_DONE ? StoreStatus::kOk : StoreStatus::kError;
}

// Keys not given stay: {a:1, b:2} merged with {b:3, c:4} becomes {a:1, b:3, c:4}. One failed write
// undoes them all.
StoreStatus SqliteStore::mergeValues(int64_t userId, const ValueMap& values, ValueMap& stored) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!begin()) return StoreStatus::kError;
    for (const auto& [key, value] : values) {
        Statement& s = statement(
            "INSERT INTO user_values (user_id, key, value) VALUES (?, ?, ?)"
            " ON CONFLICT (user_id, key) DO UPDATE SET value = excluded.value");
        if (!s.bind(userId).bind(key).bind(value).run()) {
            rollback();
            return StoreStatus::kError;
        }
    }
    // Read before the commit, the result includes this merge and no later one. If the commit then
    // fails, stored holds values that were not kept, so use it only on kOk.
    if (readValues(userId, stored) != StoreStatus::kOk || !commit()) {
        rollback();
        return StoreStatus::kError;
    }
    return StoreStatus::kOk;
}

// A user without values gets an empty map and kOk.
StoreStatus SqliteStore::values(int64_t userId, ValueMap& stored) {
    std::lock_guard<std::mutex> lock(mutex_);
    return readValues(userId, stored);
}

// Each call adds a row, repeats included. This table has no foreign key on user_id, so the user
// isn't checked.
StoreStatus SqliteStore::addFinishTime(int64_t userId, int64_t level, double seconds, int64_t now) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement("INSERT INTO finish_times (user_id, level, seconds, at) VALUES (?, ?, ?, ?)");
    return s.bind(userId).bind(level).bind(seconds).bind(now).run() ? StoreStatus::kOk : StoreStatus::kError;
}

// COUNT(*) yields a row even for a level without times, so here a missing row is an error, unlike
// in adEventCount().
StoreStatus SqliteStore::finishTimeCount(int64_t level, int64_t& count) {
    std::lock_guard<std::mutex> lock(mutex_);
    Statement& s = statement("SELECT COUNT(*) FROM finish_times WHERE level = ?");
    s.bind(level);
    int rc = s.step();
    count = rc == SQLITE_ROW ? s.integer(0) : 0;
    s.reset();
    return rc == SQLITE_ROW ? StoreStatus::kOk : StoreStatus::kError;
}

}  // namespace lumo::server
